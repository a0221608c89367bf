// kestrova factors --charts FILE --model FILE.HYP [--out FILE.csv] [--json]:
// the factor vector of every chart of a chart file for a model, as a table.

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Args.h"
#include "ChartNotes.h"
#include "Command.h"
#include "Progress.h"
#include "astro/SwissBridge.h"
#include "chartdata/ChartFileLoader.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/Json.h"
#include "natal/EvList.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/NatalPerson.h"
#include "natal/PhaseTable.h"
#include "workflow/OrderedParallel.h"

namespace cli {
namespace {

using common::JsonString;

// Computes, for each chart of a chart file, the 0/1 factors of a model's events and prints them as
// a table. RunFactors checks the arguments and that --out names neither input, loads the model and
// refuses it when PhaseTableRefusal reports a problem. It then reads the chart file and builds a
// TNatalPerson for each record not marked deleted, taking the event moment from its name.
// ComputeAll fills the persons' Factors in parallel. The whole table is built in memory as CSV or
// JSON before it goes to --out or standard output, and unread records are reported only after
// that.
constexpr const char* kUsage =
    "Usage: kestrova factors --charts FILE --model FILE.HYP [--out FILE.csv] [--json]\n"
    "\n"
    "Computes the chart of every record of a chart file (.qnt, .wdd, .tsj, .ddd)\n"
    "and evaluates the events of a model file on it: one row per chart, its\n"
    "name and one column per event, 1 where the event holds and 0 where it does\n"
    "not (an event of weight 0 is always 0). A name of the form \"name|DD.MM.YYYY\"\n"
    "gives the chart an event moment (that date at 12:00 UT) for the transit\n"
    "events; without one every transit event is 0. Records marked as deleted are\n"
    "left out. The work is spread over every core; progress goes to stderr.\n"
    "\n"
    "Output is CSV (comma-separated, UTF-8, double quotes around fields that hold\n"
    "a comma, a quote or a line end): a header row \"Name\" followed by the text of\n"
    "each event (astrological symbols for the glyphs), then one row per chart.\n"
    "\n"
    "Options:\n"
    "  --charts FILE  the chart file\n"
    "  --model FILE   the model file (\"*.HYP\" or a network's \".NN2\")\n"
    "  --out FILE     write the table to FILE (replaced only once complete)\n"
    "                 instead of standard output\n"
    "  --json         an array of {\"Name\", \"factors\": [0 or 1, ...]} instead of CSV\n"
    "\n"
    "Exit code: 0 on success, 1 when writing the output failed or some\n"
    "records could not be read, 2 on bad usage, an unreadable input file,\n"
    "or an --out that cannot be written or names an input (checked first).\n";

// A field is quoted only when it holds a comma, a quote, CR or LF; each inner quote is doubled.
void CsvField(std::ostream& os, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    os << text;
    return;
  }
  os << '"';
  for (char ch : text) {
    if (ch == '"') os << '"';
    os << ch;
  }
  os << '"';
}

void WriteCsv(std::ostream& os, const natal::TEvList& model,
              const std::vector<natal::TNatalPerson>& persons) {
  os << "Name";
  // One header column per model entry, in model order; each row prints Factors in that same order.
  for (int i = 0; i < model.Count(); ++i) {
    os << ',';
    CsvField(os, natal::EventTextToUtf8(natal::EventText(model.Entry(i).Event)));
  }
  os << '\n';
  for (const auto& p : persons) {
    CsvField(os, common::Win1251ToUtf8(p.Name.View()));
    // Any nonzero factor prints as 1.
    for (std::uint8_t f : p.Factors) os << ',' << (f ? '1' : '0');
    os << '\n';
  }
}

void WriteJson(std::ostream& os, const std::vector<natal::TNatalPerson>& persons) {
  os << '[';
  for (std::size_t i = 0; i < persons.size(); ++i) {
    // Each object starts on its own line, indented by one space, with a comma before every object
    // but the first.
    os << (i ? ",\n " : "\n ") << "{\"Name\": ";
    JsonString(os, common::Win1251ToUtf8(persons[i].Name.View()));
    os << ", \"factors\": [";
    for (std::size_t k = 0; k < persons[i].Factors.size(); ++k)
      os << (k ? "," : "") << (persons[i].Factors[k] ? '1' : '0');
    os << "]}";
  }
  // No persons gives "[]" on one line; otherwise the closing bracket gets its own line.
  os << (persons.empty() ? "]\n" : "\n]\n");
}

// Every person's factors on every core (the engine's ordered runner); the
// calling thread draws the progress as the persons are handed over in order.
void ComputeAll(std::vector<natal::TNatalPerson>& persons, const natal::TEvList& model,
                CommandIo& io) {
  // The plan is made once from the model and used by every task.
  const natal::TFactorPlan plan = natal::MakeFactorPlan(model);
  const int count = static_cast<int>(persons.size());
  ProgressBar bar(io.err, io.errIsTerminal, "Computing factors");
  // Each task writes only its own person, so tasks share no output. The acceptance callback always
  // returns true. Progress is integer percent of persons handed over: person index 49 of 200 gives
  // 100*50/200 = 25.
  workflow::RunOrdered(
      count, workflow::WorkerCount(0, count),
      [&](int i) { persons[static_cast<std::size_t>(i)].ComputeFactors(model, plan); },
      [](int) { return true; }, [&](int i) { bar.Update(100 * (i + 1) / count); });
}

int RunFactors(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"charts", "model", "out"}, {"json"});
  if (!args.Ok()) {
    io.err << "kestrova factors: " << args.Error() << "\n";
    return 2;
  }
  // All inputs come through options; any positional argument is refused.
  if (!args.Positional().empty()) {
    io.err << "kestrova factors: unexpected argument \"" << args.Positional()[0] << "\"\n";
    return 2;
  }
  const auto chartsFile = args.Value("charts");
  const auto modelFile = args.Value("model");
  if (!chartsFile || chartsFile->empty() || !modelFile || modelFile->empty()) {
    io.err << "kestrova factors: --charts FILE and --model FILE.HYP are required\n";
    return 2;
  }
  // Only the model is checked up front; a bad chart file is reported later by ReadChartFile.
  if (const std::string problem = NotAFile(*modelFile); !problem.empty()) {
    io.err << "kestrova factors: model file \"" << *modelFile << "\" " << problem << "\n";
    return 2;
  }
  // --out is checked against both inputs before anything is loaded, so a bad output path fails
  // without reading.
  if (const auto out = args.Value("out")) {
    if (const std::string problem = OutputProblem(*out, {*chartsFile, *modelFile});
        !problem.empty()) {
      io.err << "kestrova factors: --out " << problem << "\n";
      return 2;
    }
  }
  natal::TEvList model;
  if (const natal::TEvFileResult r = model.LoadFromFile(*modelFile); !r) {
    io.err << "kestrova factors: " << r.Message << "\n";
    return 2;
  }
  // A non-empty refusal stops the run with exit 2 before the charts are read.
  if (const std::string refusal =
          natal::PhaseTableRefusal(model, natal::ProgramPhaseTableProblem());
      !refusal.empty()) {
    io.err << "kestrova factors: " << *modelFile << ": " << refusal << "\n";
    return 2;
  }

  chartdata::TChartFileContents contents;
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Reading charts");
    contents = chartdata::ReadChartFile(*chartsFile, [&](int percent) {
      if (io.errIsTerminal) bar.Update(percent);
    });
  }
  if (contents.Status != chartdata::ChartFileStatus::Ok) {
    io.err << "kestrova factors: " << contents.Error << "\n";
    return 2;
  }

  // The notes see every record read, deleted ones included, and whether SweAvailable reports true.
  SayChartNotes(io, "kestrova factors: " + *chartsFile + ": ", contents.Records,
                astro::SweAvailable());
  std::vector<natal::TNatalPerson> persons;
  persons.reserve(contents.Records.size());
  for (const auto& r : contents.Records) {
    // Deleted records get no row and are not counted among the unread.
    if (r.Status == chartdata::DeletedStatus) continue;
    persons.push_back(
        natal::TNatalPerson::CreateFromChart(r, natal::EventMomentFromName(r.Name.View()), 0, 0));
  }
  ComputeAll(persons, model, io);

  std::ostringstream table;
  if (args.Has("json"))
    WriteJson(table, persons);
  else
    WriteCsv(table, model, persons);

  // code becomes 1 only when some records could not be read; it is returned after the table is
  // out.
  int code = 0;
  if (const auto out = args.Value("out")) {
    if (const common::FileResult w = common::WriteFileAtomically(*out, table.str()); !w) {
      io.err << "kestrova factors: " << w.Message << "\n";
      // A failed write of --out gives exit 1, not 2, and skips the unread-records report.
      return 1;
    }
  } else {
    io.out << table.str();
  }
  if (!contents.Unread.empty()) {
    // The total is unread plus every record read, deleted ones included.
    io.err << "kestrova factors: " << contents.Unread.size() << " of "
           << contents.Unread.size() + contents.Records.size() << " records of " << *chartsFile
           << " could not be read\n";
    code = 1;
  }
  return code;
}

}  // namespace

KESTROVA_COMMAND("factors", "the 0/1 factors of a model for every chart of a chart file", kUsage,
                 RunFactors);

}  // namespace cli
