#include <unistd.h>

#include <iostream>

#include "commands/Command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::CommandIo io{std::cout, std::cerr, isatty(STDERR_FILENO) != 0};
  int code = cli::RunKestrova(args, io);
  std::cout.flush();
  return code;
}
