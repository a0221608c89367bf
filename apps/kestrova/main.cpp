#include <unistd.h>

#include <csignal>
#include <iostream>

#include "commands/Command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Past a file size limit (ulimit -f) a write then fails with EFBIG, which
  // the writers report and clean up after, instead of killing the program
  // with a half-written temporary left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::CommandIo io{std::cout, std::cerr, isatty(STDERR_FILENO) != 0};
  int code = cli::RunKestrova(args, io);
  std::cout.flush();
  return code;
}
