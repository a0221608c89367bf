#pragma once
// The subcommands of `kestrova`. Each lives in its own file and registers
// itself with KESTROVA_COMMAND; `--help` and the dispatcher read the registry,
// so the help text cannot drift from what exists.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

struct CommandIo {
  std::ostream& out;   // results
  std::ostream& err;   // progress and messages
  bool errIsTerminal;  // draw a progress bar only on a terminal
};

using CommandFn = std::function<int(const std::vector<std::string>& args, CommandIo& io)>;

struct Command {
  std::string name;
  std::string summary;  // one line for `kestrova --help`
  std::string usage;    // the whole `kestrova NAME --help` text
  CommandFn run;
};

std::vector<Command>& Registry();
const Command* FindCommand(const std::string& name);

struct Registrar {
  explicit Registrar(Command c);
};

// Runs `kestrova` with argv[1..] as args: dispatch, `--help`, exit code.
// The exit code is 2 or more whenever standard output could not be written.
int RunKestrova(const std::vector<std::string>& args, CommandIo& io);

// `code`, or 2 with a message when io.out is in a failed state after a flush.
int CheckedOutput(const std::string& command, int code, CommandIo& io);

}  // namespace cli

#define KESTROVA_CONCAT2(a, b) a##b
#define KESTROVA_CONCAT(a, b) KESTROVA_CONCAT2(a, b)
#define KESTROVA_COMMAND(...)                                           \
  static ::cli::Registrar KESTROVA_CONCAT(kestrovaCommand_, __LINE__) { \
    ::cli::Command { __VA_ARGS__ }                                      \
  }
