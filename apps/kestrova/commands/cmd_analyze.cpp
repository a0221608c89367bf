// kestrova analyze: the answers of a saved network for further charts.

#include <ostream>
#include <string>

#include "Args.h"
#include "ChartNotes.h"
#include "Command.h"
#include "Progress.h"
#include "workflow/Report.h"
#include "workflow/Study.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "Usage: kestrova analyze --net BASE --charts FILE [--json]\n"
    "\n"
    "Reads the network BASE.NN1 with its model BASE.NN2 (as written by\n"
    "kestrova study --save BASE) and gives every chart of FILE (.qnt, .wdd,\n"
    ".tsj, .ddd) the network's answer in points: 100 means \"Yes\", 0 \"No\".\n"
    "BASE may carry an extension; it is replaced by .NN1 and .NN2.\n"
    "\n"
    "Options:\n"
    "  --json   print an array of {\"Name\", \"points\"}, one per chart, in file\n"
    "           order (a missing answer is null)\n"
    "\n"
    "The network's input noise is drawn from a fixed seed, so the same files\n"
    "always give the same answers. Exit code: 0 done, 1 done without the records\n"
    "of the chart file that could not be read, 2 bad usage or input.\n";

constexpr std::uint64_t kAnalyzeSeed = 1;

int RunAnalyze(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"net", "charts"}, {"json"});
  if (!args.Ok()) {
    io.err << "kestrova analyze: " << args.Error() << "\n";
    return 2;
  }
  if (args.Help()) {
    io.out << kUsage;
    return 0;
  }
  if (!args.Positional().empty()) {
    io.err << "kestrova analyze: unexpected argument \"" << args.Positional()[0] << "\"\n";
    return 2;
  }
  if (!args.Value("net") || !args.Value("charts")) {
    io.err << "kestrova analyze: --net BASE and --charts FILE are required\n";
    return 2;
  }
  workflow::TStudy study(kAnalyzeSeed);
  if (const workflow::TNetFileResult r = study.ReadNN(*args.Value("net")); !r) {
    io.err << "kestrova analyze: " << r.Message << "\n";
    return 2;
  } else if (!r.Message.empty()) {
    io.err << "kestrova analyze: note: " << r.Message << "\n";
  }
  const workflow::TChartLoadResult loaded = study.LoadAnalysisCharts(*args.Value("charts"));
  if (loaded.Status != chartdata::ChartFileStatus::Ok) {
    io.err << "kestrova analyze: " << loaded.Error << "\n";
    return 2;
  }
  if (loaded.Unread > 0)
    io.err << "kestrova analyze: " << *args.Value("charts") << ": " << loaded.Unread
           << " records could not be read\n";
  SayChartNotes(io, "kestrova analyze: " + *args.Value("charts") + ": ", study.FAnalysisCharts,
                study.FSwissEphemeris);
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Analysing");
    study.Analyze({[&](int percent) {
                     bar.Update(percent);
                     return false;
                   },
                   {}});
    bar.Update(100);
  }
  io.out << (args.Has("json") ? workflow::AnalysisJson(study) : workflow::AnalysisText(study));
  return loaded.Unread > 0 ? 1 : 0;
}

}  // namespace

KESTROVA_COMMAND("analyze", "judge further charts with a saved network (BASE.NN1 + BASE.NN2)",
                 kUsage, RunAnalyze);

}  // namespace cli
