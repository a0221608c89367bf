// kestrova merge: the shares of a sharded study put back together.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Args.h"
#include "Command.h"
#include "common/AtomicFile.h"
#include "workflow/RefereeFigures.h"

namespace cli {
namespace {

// Puts the shares of a sharded study back together. RunMerge reads each share file named on the
// command line fully into memory, pairs it with its name in command-line order, and hands the list
// to MergeShards, which checks and combines them. Only the merged JSON goes to standard output.
// Any read or merge failure ends with exit 2 before anything is printed.
constexpr const char* kUsage =
    "Usage: kestrova merge FILE...\n"
    "\n"
    "Combines the shares of one study run with --shard I/N (each written by\n"
    "`kestrova study ... --shard I/N > FILE`) and prints the study's JSON as one\n"
    "whole run with --json prints it: the same figures to the last bit, since\n"
    "every null, placebo and fold run has its own seed. Every share 1..N must\n"
    "be given once; shares of different runs (other files, options or seed)\n"
    "are refused.\n"
    "\n"
    "Exit code: 0 merged, 2 bad usage or a share missing, unreadable or foreign.\n";

int RunMerge(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {}, {});
  // Help is answered before the argument check, so --help prints the usage with exit 0.
  if (args.Help()) {
    io.out << kUsage;
    return 0;
  }
  if (!args.Ok()) {
    io.err << "kestrova merge: " << args.Error() << "\n";
    return 2;
  }
  if (args.Positional().empty()) {
    io.err << "kestrova merge: give the share files (FILE...)\n";
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : args.Positional()) {
    std::string text;
    bool missing = false;
    // missing tells a file that does not exist apart from other read failures, so it gets the
    // shorter "no such file" message.
    if (const common::FileResult r = common::ReadWholeFile(name, text, missing); !r) {
      io.err << "kestrova merge: " << (missing ? name + ": no such file" : r.Message) << "\n";
      return 2;
    }
    // The text is moved into the list, so each share is held in memory only once.
    files.emplace_back(name, std::move(text));
  }
  // Every check and the combining itself are left to MergeShards; this command only passes on its
  // error or JSON.
  const workflow::TMergeResult merged = workflow::MergeShards(files);
  if (!merged.Ok) {
    io.err << "kestrova merge: " << merged.Error << "\n";
    return 2;
  }
  io.out << merged.Json;
  return 0;
}

}  // namespace

KESTROVA_COMMAND("merge", "combine the shares of a sharded study (--shard I/N) into one result",
                 kUsage, RunMerge);

}  // namespace cli
