// kestrova analyze: the answers of a saved network for further charts, or
// for a span of birth moments at one place.

#include <ostream>
#include <string>

#include "Args.h"
#include "ChartNotes.h"
#include "Command.h"
#include "MomentArgs.h"
#include "Progress.h"
#include "astro/TimeScales.h"
#include "workflow/Report.h"
#include "workflow/Study.h"

namespace cli {
namespace {

// Printed both by the registry (for --help after the command name) and by RunAnalyze itself when
// Args reports help.
constexpr const char* kUsage =
    "Usage: kestrova analyze --net BASE --charts FILE [--json]\n"
    "       kestrova analyze --net BASE --span --from 'YYYY-MM-DD HH:MM' --to 'YYYY-MM-DD HH:MM'\n"
    "                        --zone H[:MM] --lat DEG --lon DEG [--points N] [--csv|--json]\n"
    "\n"
    "Reads the network BASE.NN1 with its model BASE.NN2 (as written by\n"
    "kestrova study --save BASE or \"Write NN\") and gives its answer in points:\n"
    "100 means \"Yes\", 0 \"No\". .NN1 and .NN2 are appended to BASE unless it\n"
    "already ends in one of them (run.2024-05 reads run.2024-05.NN1).\n"
    "\n"
    "A chart file (.qnt, .wdd, .tsj, .ddd): every chart's answer, one line each,\n"
    "\"<name>  WEIGHT=<points> points\".\n"
    "  --json    print an array of {\"Name\", \"points\"}, one per chart, in file\n"
    "            order (a missing answer is null)\n"
    "\n"
    "A span of birth moments (--span), as the window's \"Analyze Natal Time Span\":\n"
    "the answer for N moments evenly spaced from --from to --to (local clock\n"
    "times, seconds optional), both ends included, at one place: the zone in\n"
    "hours east of Greenwich (-5 for New York in winter, 5:30 for India), the\n"
    "latitude and longitude in decimal degrees, north and east positive. Ends\n"
    "given in the wrong order are exchanged. One line per moment:\n"
    "\"YYYY-MM-DD HH:MM:SS  <points> points\", the moment in the zone given.\n"
    "  --points N  the number of moments, 10 to 50000 (default 1000)\n"
    "  --csv       a header \"moment,T,points\", then one row per moment (T is the\n"
    "              chart time: Julian centuries from JD 2415020.0, UT)\n"
    "  --json      an array of {\"moment\", \"T\", \"points\"}\n"
    "\n"
    "The network's input noise is drawn from a fixed seed at the start of every\n"
    "analysis, so the same files always give the same answers, here and in the\n"
    "window. Exit code: 0 done, 1 done without the records of the chart file that\n"
    "could not be read, 2 bad usage or input.\n";

// Both modes construct their TStudy with this same value, so chart-file and span analyses start
// from one seed.
constexpr std::uint64_t kAnalyzeSeed = 1;
constexpr const char* kName = "kestrova analyze: ";

// Reads the network pair into the study; false (with the message said) when it cannot.
bool ReadNetwork(workflow::TStudy& study, const std::string& base, CommandIo& io) {
  // A failed read prints its message and makes the caller exit 2. A successful read can still
  // carry a message, which is printed only as a note.
  if (const workflow::TNetFileResult r = study.ReadNN(base); !r) {
    io.err << kName << r.Message << "\n";
    return false;
  } else if (!r.Message.empty()) {
    io.err << kName << "note: " << r.Message << "\n";
  }
  return true;
}

int AnalyzeCharts(Args& args, CommandIo& io) {
  // Only the span outputs have a CSV form, so --csv is refused here rather than silently ignored.
  if (args.Has("csv")) {
    io.err << kName << "--csv is for --span; a chart file's answers are text or --json\n";
    return 2;
  }
  workflow::TStudy study(kAnalyzeSeed);
  // RunAnalyze has already required --net and --charts in this mode, so both dereferences hold
  // values.
  if (!ReadNetwork(study, *args.Value("net"), io)) return 2;
  const workflow::TChartLoadResult loaded = study.LoadAnalysisCharts(*args.Value("charts"));
  if (loaded.Status != chartdata::ChartFileStatus::Ok) {
    io.err << kName << loaded.Error << "\n";
    return 2;
  }
  // Unreadable records do not stop the analysis; they are reported here and make the exit code 1
  // at the end.
  if (loaded.Unread > 0)
    io.err << kName << *args.Value("charts") << ": " << loaded.Unread
           << " records could not be read\n";
  SayChartNotes(io, kName + *args.Value("charts") + ": ", study.FAnalysisCharts,
                study.FSwissEphemeris);
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Analysing");
    // The callback forwards each percentage to the bar and always returns false. After Analyze
    // returns, the bar is set to 100 whatever the last reported value was.
    study.Analyze({[&](int percent) {
                     bar.Update(percent);
                     return false;
                   },
                   {}});
    bar.Update(100);
  }
  io.out << (args.Has("json") ? workflow::AnalysisJson(study) : workflow::AnalysisText(study));
  // The results have already been printed, so exit 1 means a complete answer for the records read,
  // not a failure.
  return loaded.Unread > 0 ? 1 : 0;
}

int AnalyzeSpan(Args& args, CommandIo& io) {
  // Options are checked in this order, and only the first missing one is reported.
  for (const char* name : {"from", "to", "zone", "lat", "lon"})
    if (!args.Has(name)) {
      io.err << kName << "--span needs --" << name << " (see kestrova analyze --help)\n";
      return 2;
    }
  if (args.Has("csv") && args.Has("json")) {
    io.err << kName << "--csv and --json exclude each other\n";
    return 2;
  }
  common::TBirthData from, to;
  // The initializer list evaluates all four parsers before the loop starts, so every one runs.
  // Only the first non-empty error, in the order from, to, zone, place, is printed. Zone and place
  // are parsed into `from` only.
  for (std::string error : {ParseDateTime("from", *args.Value("from"), from),
                            ParseDateTime("to", *args.Value("to"), to),
                            ParseZone("zone", *args.Value("zone"), from), ParsePlace(args, from)})
    if (!error.empty()) {
      io.err << kName << error << "\n";
      return 2;
    }
  // Default 1000 and the range 10 to 50000 are enforced by Args. A bad value shows up through
  // args.Ok() just below.
  const long long points = args.Int("points", 1000, 10, 50000);
  if (!args.Ok()) {
    io.err << kName << args.Error() << "\n";
    return 2;
  }
  workflow::TStudy study(kAnalyzeSeed);
  if (!ReadNetwork(study, *args.Value("net"), io)) return 2;
  // Both ends at the place and in the zone given.
  common::TBirthData end = from;
  // `end` is a copy of `from`, so it keeps the zone and place parsed only into `from`; it takes
  // just the date and clock time from `to`.
  end.Year = to.Year, end.Month = to.Month, end.Day = to.Day, end.Time = to.Time;
  study.FSpanStart = from;
  study.FSpanEnd = end;
  // The ends are compared as chart times (UT), not as text. For example, --from '2000-01-02 00:00'
  // and --to '2000-01-01 12:00' in one zone are exchanged, with a note.
  if (astro::ChartUT(end) < astro::ChartUT(from)) {
    std::swap(study.FSpanStart, study.FSpanEnd);
    io.err << kName << "note: --from is later than --to; the two were exchanged\n";
  }
  // The narrowing cast cannot overflow because Int limited the value to at most 50000.
  study.FOptions.SpanPoints = static_cast<int>(points);
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Calculating");
    study.CalculateSpan({[&](int percent) {
                           bar.Update(percent);
                           return false;
                         },
                         {}});
    bar.Update(100);
  }
  // The json-before-csv order does not matter, since AnalyzeSpan already refused the two together.
  io.out << (args.Has("json")  ? workflow::SpanJson(study)
             : args.Has("csv") ? workflow::SpanCsv(study)
                               : workflow::SpanText(study));
  return 0;
}

int RunAnalyze(const std::vector<std::string>& argv, CommandIo& io) {
  // The first list names options that take a value; the second names bare flags.
  Args args(argv, {"net", "charts", "from", "to", "zone", "lat", "lon", "points"},
            {"json", "span", "csv"});
  if (!args.Ok()) {
    io.err << kName << args.Error() << "\n";
    return 2;
  }
  if (args.Help()) {
    io.out << kUsage;
    return 0;
  }
  if (!args.Positional().empty()) {
    io.err << kName << "unexpected argument \"" << args.Positional()[0] << "\"\n";
    return 2;
  }
  const bool span = args.Has("span");
  // Comparing the flag with the presence of --charts rejects both "both given" and "neither
  // given". With --span and --charts, true == true fails; with neither, false == false fails.
  if (!args.Value("net") || span == args.Value("charts").has_value()) {
    io.err << kName << "--net BASE and either --charts FILE or --span are required\n";
    return 2;
  }
  // In chart-file mode the span-only options are refused by name. --csv is left to AnalyzeCharts,
  // which gives its own message.
  if (!span)
    for (const char* name : {"from", "to", "zone", "lat", "lon", "points"})
      if (args.Has(name)) {
        io.err << kName << "--" << name << " belongs to --span\n";
        return 2;
      }
  return span ? AnalyzeSpan(args, io) : AnalyzeCharts(args, io);
}

}  // namespace

KESTROVA_COMMAND(
    "analyze",
    "judge further charts, or a span of birth moments, with a saved network (BASE.NN1 + .NN2)",
    kUsage, RunAnalyze);

}  // namespace cli
