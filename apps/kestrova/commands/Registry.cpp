/*
 * Keeps one process-wide list of commands in name order and sends a command line to the matching
 * one. Each Registrar adds its Command to the list. The list is a function-local static, so it is
 * built on first use, whatever order the files' static objects are created in. RunKestrova answers
 * help and version itself, looks up the first argument, and either prints the command's usage or
 * runs it with the remaining arguments. Every path that writes to standard output ends in
 * CheckedOutput, which turns a failed write into exit code 2 or more.
 */
#include <algorithm>
#include <ostream>

#include "Command.h"
#include "common/Version.h"

namespace cli {

std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

Registrar::Registrar(Command c) {
  auto& r = Registry();
  r.push_back(std::move(c));
  // Sorting after every insertion keeps the list in name order whatever order the files register
  // in. std::sort is not stable, so if two commands share a name, which one FindCommand returns is
  // not fixed.
  std::sort(r.begin(), r.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
}

// Linear search returning a pointer into the registry; a later registration can reallocate or
// reorder the vector and invalidate it.
const Command* FindCommand(const std::string& name) {
  for (const auto& c : Registry())
    if (c.name == name) return &c;
  return nullptr;
}

static void PrintHelp(std::ostream& os) {
  os << "Kestrova Analyser, command line: studies, charts and models in batch.\n\n"
        "Usage: kestrova COMMAND [OPTIONS]\n"
        "       kestrova COMMAND --help   (the options of one command)\n"
        "       kestrova --version        (the version, and the commit it was built from)\n\n"
        "Commands:\n";
  for (const auto& c : Registry()) {
    os << "  " << c.name;
    // Pads names shorter than 10 characters so summaries line up: "analyze" (7) gets 3 spaces. A
    // name of 10 or more gets none.
    for (size_t i = c.name.size(); i < 10; ++i) os << ' ';
    os << c.summary << "\n";
  }
  os << "\nResults go to standard output, progress and messages to standard error.\n"
        "The exit code is 0 on success and non-zero on bad input or failure.\n";
}

int RunKestrova(const std::vector<std::string>& args, CommandIo& io) {
  if (args.empty()) {
    PrintHelp(io.err);
    // A bare invocation counts as bad usage: help goes to standard error with exit 2, unlike an
    // explicit --help, which goes to standard output with 0.
    return 2;
  }
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp(io.out);
    return CheckedOutput("--help", 0, io);
  }
  if (first == "--version") {
    io.out << common::VersionLine("kestrova") << "\n";
    return CheckedOutput("--version", 0, io);
  }
  const Command* c = FindCommand(first);
  if (!c) {
    io.err << "kestrova: unknown command \"" << first << "\" (try kestrova --help)\n";
    return 2;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  int code = 0;
  // --help or -h anywhere after the command name wins, even where an option would have taken it as
  // its value. The command is then not run, and the code stays 0.
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
      std::find(rest.begin(), rest.end(), "-h") != rest.end())
    io.out << c->usage;
  else
    code = c->run(rest, io);
  return CheckedOutput(c->name, code, io);
}

int CheckedOutput(const std::string& command, int code, CommandIo& io) {
  // A full disk or a closed pipe must not pass for a complete result.
  io.out.flush();
  if (io.out) return code;
  io.err << "kestrova " << command << ": cannot write the results to standard output\n";
  // A write failure never leaves a success or partial-success code. For example, 0 and 1 become 2,
  // while a code of 3 or more is kept.
  return code > 2 ? code : 2;
}

}  // namespace cli
