#pragma once
// Runs `kestrova` in-process and keeps what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "commands/Command.h"

namespace cli_test {

struct CliRun {
  int code;
  std::string out, err;
};

inline CliRun Kestrova(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  cli::CommandIo io{out, err, false};
  const int code = cli::RunKestrova(args, io);
  return {code, out.str(), err.str()};
}

}  // namespace cli_test
