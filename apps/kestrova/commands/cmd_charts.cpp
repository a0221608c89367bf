// kestrova charts FILE [--json]: the charts of a chart file, as stored;
// with --category, those of one category (of the standard database when no
// FILE is given).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "Args.h"
#include "Command.h"
#include "Progress.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/StandardDatabase.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Json.h"
#include "common/NumberText.h"
#include "common/Strings.h"

namespace cli {
namespace {

using common::JsonNumber;
using common::JsonString;

// Reads one chart file and prints its charts as stored. With only --category it reads the standard
// database from the data folder instead. RunCharts checks the arguments, reads the file behind a
// progress bar and, with --category, narrows the records through OfCategory. It then prints them
// as a JSON array or as a tab-separated table. Records the loader could not read wait in
// contents.Unread and are reported only after the output, followed by a count line.
// KESTROVA_COMMAND registers the handler with its usage text.
constexpr const char* kUsage =
    "Usage: kestrova charts FILE [--json]\n"
    "       kestrova charts [FILE] --category TEXT [--json]\n"
    "\n"
    "Lists the charts of a chart file: Quintara (.qnt), Vellmar Windows (.wdd),\n"
    "Tarvex (.tsj) or Vellmar Dos (.ddd), chosen by the file name's extension.\n"
    "Values are shown as stored: times, zones and coordinates in sexagesimal\n"
    "form (12.3045 is 12 h 30 min 45 s); latitude north, longitude east and\n"
    "zones east of Greenwich are positive. Names and places are printed in UTF-8.\n"
    "\n"
    "Options:\n"
    "  --json   print an array of objects with the keys \"Name\", \"Year\", \"Month\",\n"
    "           \"Day\", \"Time\", \"Zone\", \"Place\", \"Latitude\", \"Longitude\"\n"
    "  --category TEXT\n"
    "           only the charts whose name reads person \"@\" TEXT, as in the\n"
    "           standard database Tyb_db.qnt beside the program (read when no\n"
    "           FILE is given: notable births of the Gauquelin archives). TEXT\n"
    "           is a whole category text such as \"MU,Musician\" or its code (MU);\n"
    "           the codes: MI MU PH MA X AR WS MN A KX J TR RF MO ED SE PS KR HO KP\n"
    "\n"
    "Records that cannot be read are reported on standard error with their\n"
    "position (record number; line number for Vellmar Dos) and result code:\n"
    "1 for an input/output error or a record cut short, 2 for a line that does\n"
    "not parse. Exit code: 0 when every record was read, 1 when some could not\n"
    "be (or no chart has the category asked for), 2 on bad usage or when the\n"
    "file is not a chart file or cannot be opened.\n";

// Stored times, zones and coordinates are sexagesimal, so four decimals are needed to show
// seconds: 12.3045 is 12 h 30 min 45 s, and two decimals would drop the 45 s.
std::string Fixed4(double x) { return common::Fixed(x, 4); }

// Text of a record for display: 1251 bytes to UTF-8, line ends and tabs
// (which would break the columns) as spaces.
std::string DisplayText(std::string_view win1251) {
  // The replacement runs after conversion, byte by byte, without splitting a letter, because every
  // byte of a multi-byte UTF-8 letter is 0x80 or above while \n, \r and \t are below it.
  std::string s = common::Win1251ToUtf8(win1251);
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

void PrintJson(std::ostream& out, const std::vector<chartdata::TChartRecord>& records) {
  // An empty list gives "[]" on one line instead of an opening and closing bracket on separate
  // lines.
  if (records.empty()) {
    out << "[]\n";
    return;
  }
  out << "[\n";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    out << "  {\"Name\":";
    // Unlike the table, the JSON keeps line ends and tabs in names and places; only the code page
    // is converted.
    JsonString(out, common::Win1251ToUtf8(r.Name.View()));
    out << ",\"Year\":" << r.Year << ",\"Month\":" << r.Month << ",\"Day\":" << r.Day
        << ",\"Time\":";
    JsonNumber(out, r.Time);
    out << ",\"Zone\":";
    JsonNumber(out, r.Zone);
    out << ",\"Place\":";
    JsonString(out, common::Win1251ToUtf8(r.Place.View()));
    out << ",\"Latitude\":";
    JsonNumber(out, r.Latitude);
    out << ",\"Longitude\":";
    JsonNumber(out, r.Longitude);
    // Every object but the last gets a trailing comma, so the array stays valid JSON.
    out << '}' << (i + 1 < records.size() ? "," : "") << '\n';
  }
  out << "]\n";
}

void PrintTable(std::ostream& out, const std::vector<chartdata::TChartRecord>& records) {
  out << "Name\tDate\tTime\tZone\tPlace\tLatitude\tLongitude\n";
  for (const auto& r : records) {
    char date[32];
    // Day and month are padded to two digits and the year is printed as is: 5 March 1961 gives
    // "05.03.1961", and a negative year keeps its sign.
    std::snprintf(date, sizeof date, "%02d.%02d.%d", r.Day, r.Month, r.Year);
    out << DisplayText(r.Name.View()) << '\t' << date << '\t' << Fixed4(r.Time) << '\t'
        << Fixed4(r.Zone) << '\t' << DisplayText(r.Place.View()) << '\t' << Fixed4(r.Latitude)
        << '\t' << Fixed4(r.Longitude) << '\n';
  }
}

// A category's whole text from its code (MU for "MU,Musician"); other texts
// as they are.
std::string CategoryText(const std::string& text) {
  // Only the part before the first comma is compared, ignoring case, so "mu" matches the entry
  // "MU,Musician" and returns it whole. A whole text such as "MU,Musician" matches no code and
  // falls through unchanged. An entry without a comma is compared whole, since find gives npos.
  for (std::string_view c : chartdata::StandardCategories)
    if (common::AsciiUpper(c.substr(0, c.find(','))) == common::AsciiUpper(text))
      return std::string(c);
  return text;
}

std::vector<chartdata::TChartRecord> OfCategory(const std::vector<chartdata::TChartRecord>& all,
                                                const std::string& text, CommandIo& io) {
  // The argument arrives as UTF-8, but record names are in the 1251 code page, so both the code
  // lookup and the comparison in ChartCategory work on 1251 text.
  const std::string wanted = CategoryText(common::Utf8ToWin1251(text));
  std::vector<chartdata::TChartRecord> kept;
  for (const auto& r : all)
    if (chartdata::ChartCategory(r.Name.View()) == wanted) kept.push_back(r);
  // This only informs the user; exit code 1 for an empty category is decided in RunCharts.
  if (kept.empty())
    io.err << "kestrova charts: no chart of the category \"" << common::Win1251ToUtf8(wanted)
           << "\" (see kestrova charts --help for the categories)\n";
  return kept;
}

int RunCharts(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"category"}, {"json"});
  if (!args.Ok()) {
    io.err << "kestrova charts: " << args.Error() << "\n";
    return 2;
  }
  const auto category = args.Value("category");
  // No FILE is accepted only together with --category, which then reads the standard database; two
  // or more files are always refused.
  if (args.Positional().size() > 1 || (args.Positional().empty() && !category)) {
    io.err << "kestrova charts: expected one chart file (kestrova charts FILE [--json])\n";
    return 2;
  }
  const std::string file = args.Positional().empty() ? common::DataFile(chartdata::StandardDbFile)
                                                     : args.Positional()[0];

  chartdata::TChartFileContents contents;
  {
    // The block ends the bar's lifetime before any record or error is printed.
    ProgressBar bar(io.err, io.errIsTerminal, "Reading charts");
    contents = chartdata::ReadChartFile(file, [&](int percent) {
      // The bar is updated only when standard error is a terminal.
      if (io.errIsTerminal) bar.Update(percent);
    });
  }
  if (contents.Status != chartdata::ChartFileStatus::Ok) {
    io.err << "kestrova charts: " << contents.Error << "\n";
    return 2;
  }

  // Filtering replaces Records, so the count line below adds the unread records to the kept
  // records, not to all records read.
  if (category) contents.Records = OfCategory(contents.Records, *category, io);
  if (args.Has("json"))
    PrintJson(io.out, contents.Records);
  else
    PrintTable(io.out, contents.Records);

  // A damaged file is named before an empty category, which may be its consequence.
  if (contents.Unread.empty()) return category && contents.Records.empty() ? 1 : 0;
  // Vellmar Dos positions are line numbers and the others record numbers; the same flag picks the
  // word in each error line and in the summary.
  const bool lines = contents.Kind == chartdata::ChartKindVellmarDos;
  for (const auto& u : contents.Unread) {
    io.err << "kestrova charts: " << file << ": " << (lines ? "line " : "record ") << u.Position
           << ": result " << u.Result << " (" << u.Reason << ")\n";
  }
  // The total is unread plus kept records: 3 unread and 97 read prints "3 of 100 records could not
  // be read".
  io.err << "kestrova charts: " << contents.Unread.size() << " of "
         << contents.Unread.size() + contents.Records.size() << (lines ? " lines" : " records")
         << " could not be read\n";
  return 1;
}

}  // namespace

KESTROVA_COMMAND("charts", "list the charts of a chart file (.qnt, .wdd, .tsj, .ddd)", kUsage,
                 RunCharts);

}  // namespace cli
