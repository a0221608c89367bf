// kestrova chart: the computed chart of one moment and place, or of every
// chart of a chart file.

#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Args.h"
#include "ChartNotes.h"
#include "Command.h"
#include "MomentArgs.h"
#include "Progress.h"
#include "astro/AstroChart.h"
#include "astro/BirthCheck.h"
#include "astro/Houses.h"
#include "astro/SwissBridge.h"
#include "astro/TimeScales.h"
#include "chartdata/ChartFileLoader.h"
#include "common/CodePages.h"
#include "common/NumberText.h"
#include "common/Sexagesimal.h"

namespace cli {
namespace {

// Shown for --help. It lists the single-moment and chart-file modes that RunChart keeps apart.
constexpr const char* kUsage =
    "Usage: kestrova chart --date YYYY-MM-DD --time HH:MM[:SS] --zone H[:MM]\n"
    "                      --lat DEG --lon DEG [--json]\n"
    "       kestrova chart --charts FILE [--motion] [--csv]\n"
    "\n"
    "Computes the default set of chart objects (Sun to Pluto, eclipse points,\n"
    "lunation, the twelve house cusps, nodes, White and Black Moon, Picture,\n"
    "Parts of Fortune and Saturn, Proserpine, East Point, Vertex).\n"
    "\n"
    "One moment: the local date and clock time, the zone in hours east of\n"
    "Greenwich (-5 for New York in winter, 5:30 for India), the latitude and\n"
    "longitude in decimal degrees, north and east positive. Years before 1 are\n"
    "written with a minus sign (-1 is 1 BC). The chart is computed with daily\n"
    "motions; longitudes are ecliptic of date, tropical, in degrees.\n"
    "  --json   print one object: {\"T\": chart time, \"objects\": [{\"id\", \"name\",\n"
    "           \"lon\", \"lat\", \"ra\", \"decl\", \"speed\"}, ...], \"houses\": [12 cusps],\n"
    "           \"polarFallback\": true|false, \"plutoSource\": \"series\"|\n"
    "           \"swiss ephemeris\"|\"series outside its years\"}; values that are\n"
    "           not computed are null\n"
    "\n"
    "Above 66 degrees of latitude the houses are twelve East Points over one\n"
    "day (polarFallback true): the first cusp is then the East Point, named\n"
    "\"East Point\" instead of \"Asc\", 19 to 73 degrees from the ascendant.\n"
    "Pluto comes from a series made for 1897..2050; outside those years from\n"
    "the Swiss Ephemeris library (libswe2.0) when it is installed, else from\n"
    "the series all the same, about 0.8 degree off at 1700, 2.5 at 1500 and 6\n"
    "at 1000, which standard error then says once.\n"
    "\n"
    "A chart file (.qnt, .wdd, .tsj, .ddd): one row per chart, tab-separated\n"
    "with a header: Name, T, Lon0..Lon39, Lat0..Lat9, RA0..RA9, Decl0..Decl9\n"
    "and with --motion Speed0..Speed9 (degrees per day). Values that are not\n"
    "computed are empty fields.\n"
    "  --motion  compute the daily motions too\n"
    "  --csv     comma-separated, names quoted where needed\n"
    "\n"
    "T is the chart time: Julian centuries of 36525 days from JD 2415020.0,\n"
    "Universal Time. Exit code: 0 on success, 1 when some records of the file\n"
    "could not be read, 2 on bad usage or an unreadable file.\n";

constexpr const char* kName = "kestrova chart: ";

// The shortest text that reads back as the same double.
std::string Number(double x) {
  // std::to_chars without a format gives the shortest round-trip form. 32 bytes holds any double
  // written that way, so the result is used without an error check.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::string JsonValue(double x) {
  // NotComputed and non-finite values both become JSON null here and an empty field in FieldValue,
  // so neither can print as a number.
  return x == astro::NotComputed || !std::isfinite(x) ? "null" : Number(x);
}
std::string FieldValue(double x) {
  return x == astro::NotComputed || !std::isfinite(x) ? "" : Number(x);
}

// ---------------------------------------------------------------- parsing

struct Moment {
  common::TBirthData birth;
  std::string error;
};

// Every required option must be present before parsing starts, and the first missing one is named.
// On a parse error, `birth` may be partly filled, so callers must check `error` first.
Moment ParseMoment(Args& args) {
  Moment r;
  common::TBirthData& b = r.birth;
  for (const char* name : {"date", "time", "zone", "lat", "lon"})
    if (!args.Has(name)) {
      r.error = std::string("missing --") + name + " (see kestrova chart --help)";
      return r;
    }
  // All four parsers run when the initializer list is built, and the first non-empty error in list
  // order is returned.
  for (std::string error :
       {ParseDate("date", *args.Value("date"), b), ParseClock("time", *args.Value("time"), b),
        ParseZone("zone", *args.Value("zone"), b), ParsePlace(args, b)})
    if (!error.empty()) {
      r.error = std::move(error);
      return r;
    }
  return r;
}

// ---------------------------------------------------------------- one chart

void PrintChartJson(std::ostream& out, const astro::TAstroChart& c, astro::PlutoSource pluto) {
  // Polar fallback depends only on the birth data. It decides the shown name of the first cusp and
  // the polarFallback field.
  const bool polar = astro::PolarFallback(c.Birth);
  out << "{\"T\":" << JsonValue(c.T) << ",\"objects\":[";
  bool first = true;
  for (int k = 0; k < astro::ObjectCount; ++k) {
    if (!astro::InDefaultSet(k)) continue;
    // Objects numbered below BodyCount have latitude, right ascension, declination and speed; the
    // rest have only a longitude, so those fields are null.
    const bool body = k < astro::BodyCount;
    out << (first ? "" : ",") << "\n  {\"id\":" << k << ",\"name\":\""
        << astro::ShownObjectName(k, polar) << "\",\"lon\":" << JsonValue(c.Lon[k])
        << ",\"lat\":" << (body ? JsonValue(c.Lat[k]) : "null")
        << ",\"ra\":" << (body ? JsonValue(c.RA[k]) : "null")
        << ",\"decl\":" << (body ? JsonValue(c.Decl[k]) : "null")
        << ",\"speed\":" << (body ? JsonValue(c.Speed[k]) : "null") << "}";
    first = false;
  }
  out << "\n],\"houses\":[";
  // The twelve cusps are looked up by house number through CuspObject, repeating the cusp
  // longitudes already listed among the objects.
  for (int h = 1; h <= 12; ++h) out << (h > 1 ? "," : "") << JsonValue(c.Lon[astro::CuspObject(h)]);
  out << "],\"polarFallback\":" << (polar ? "true" : "false") << ",\"plutoSource\":\""
      << astro::PlutoSourceName(pluto) << "\"}\n";
}

// Shadows common::Fixed so the table prints "-" for missing or non-finite values instead of a
// number.
std::string Fixed(double x, int decimals) {
  if (x == astro::NotComputed || !std::isfinite(x)) return "-";
  return common::Fixed(x, decimals);
}

void PrintChartTable(std::ostream& out, const astro::TAstroChart& c) {
  const bool polar = astro::PolarFallback(c.Birth);
  out << "T\t" << Number(c.T) << "\n";
  out << "Id\tName\tLon\tLat\tRA\tDecl\tSpeed\n";
  for (int k = 0; k < astro::ObjectCount; ++k) {
    if (!astro::InDefaultSet(k)) continue;
    const bool body = k < astro::BodyCount;
    out << k << '\t' << astro::ShownObjectName(k, polar) << '\t' << Fixed(c.Lon[k], 6) << '\t'
        << (body ? Fixed(c.Lat[k], 6) : "-") << '\t' << (body ? Fixed(c.RA[k], 6) : "-") << '\t'
        << (body ? Fixed(c.Decl[k], 6) : "-") << '\t' << (body ? Fixed(c.Speed[k], 6) : "-")
        << '\n';
  }
}

int RunOneChart(Args& args, CommandIo& io) {
  Moment m = ParseMoment(args);
  if (!m.error.empty()) {
    io.err << kName << m.error << "\n";
    return 2;
  }
  astro::TAstroChart chart;
  chart.Birth = m.birth;
  // Single-chart mode always computes daily motions (argument 1), which is why --motion is refused
  // there.
  astro::SelectObjects(chart, astro::DefaultObjectSet(), {});
  astro::ComputeChartWithMotion(chart, astro::ModeFromBirth, 1, astro::NotComputed);
  // The Pluto source depends on the chart time and on whether the Swiss Ephemeris is available; it
  // feeds both the JSON field and the note below.
  const astro::PlutoSource pluto = astro::PlutoSourceAt(chart.T, astro::SweAvailable());
  if (args.Has("json"))
    PrintChartJson(io.out, chart, pluto);
  else
    PrintChartTable(io.out, chart);
  // Notes go to standard error after the chart, so standard output holds only the result.
  if (astro::PolarFallback(chart.Birth)) io.err << kName << astro::PolarChartsText(1) << "\n";
  if (pluto == astro::PlutoSource::SeriesOutsideItsYears)
    io.err << kName << astro::ApproximatePlutoText << "\n";
  return 0;
}

// ---------------------------------------------------------------- chart file

// A name as a field: UTF-8; quoted for CSV when it holds a separator, a
// quote or a line end; tabs and line ends become spaces in tab-separated rows.
std::string NameField(std::string_view win1251, bool csv) {
  // Converts from Windows-1251 first. CSV quotes only when needed and doubles inner quotes: Smith,
  // "Jo" becomes "Smith, ""Jo""". Tab rows replace tabs and line ends with spaces.
  std::string s = common::Win1251ToUtf8(win1251);
  if (!csv) {
    for (char& ch : s)
      if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    return s;
  }
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += '"';
    q += ch;
  }
  return q + "\"";
}

// The column order must match PrintRow's: all ObjectCount longitudes, then Lat, RA and Decl for
// the BodyCount bodies, then speeds only with --motion.
void PrintHeader(std::ostream& out, char sep, bool motion) {
  out << "Name" << sep << "T";
  for (int k = 0; k < astro::ObjectCount; ++k) out << sep << "Lon" << k;
  for (const char* field : {"Lat", "RA", "Decl"})
    for (int k = 0; k < astro::BodyCount; ++k) out << sep << field << k;
  if (motion)
    for (int k = 0; k < astro::BodyCount; ++k) out << sep << "Speed" << k;
  out << '\n';
}

void PrintRow(std::ostream& out, char sep, bool motion, const chartdata::TChartRecord& record,
              const astro::TAstroChart& c) {
  out << NameField(record.Name.View(), sep == ',') << sep << FieldValue(c.T);
  for (double x : c.Lon) out << sep << FieldValue(x);
  // Walks the three body arrays in the same order as the header's Lat, RA, Decl groups.
  for (const astro::BodyArray* a : {&c.Lat, &c.RA, &c.Decl})
    for (double x : *a) out << sep << FieldValue(x);
  if (motion)
    for (double x : c.Speed) out << sep << FieldValue(x);
  out << '\n';
}

int RunChartFile(Args& args, CommandIo& io) {
  const std::string file = *args.Value("charts");
  chartdata::TChartFileContents contents;
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Reading charts");
    // The read callback updates the bar only on a terminal, so no progress is written into
    // redirected standard error.
    contents = chartdata::ReadChartFile(file, [&](int percent) {
      if (io.errIsTerminal) bar.Update(percent);
    });
  }
  if (contents.Status != chartdata::ChartFileStatus::Ok) {
    io.err << kName << contents.Error << "\n";
    return 2;
  }

  const bool motion = args.Has("motion");
  const char sep = args.Has("csv") ? ',' : '\t';
  const astro::ElementSet objects = astro::DefaultObjectSet();
  PrintHeader(io.out, sep, motion);
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Computing charts");
    const std::size_t n = contents.Records.size();
    for (std::size_t i = 0; i < n; ++i) {
      const chartdata::TChartRecord& record = contents.Records[i];
      astro::TAstroChart chart;
      // Each record is turned into birth data and computed with the same object set. A header with
      // zero records still prints.
      chart.Birth = chartdata::ComputableBirthData(record);
      astro::SelectObjects(chart, objects, {});
      // Daily motions are computed only with --motion, matching the Speed columns added to the
      // header.
      astro::ComputeChartWithMotion(chart, astro::ModeFromBirth, motion ? 1 : 0,
                                    astro::NotComputed);
      PrintRow(io.out, sep, motion, record, chart);
      // Inside the loop n is at least 1, so there is no division by zero. With 3 records the bar
      // moves to 33, 66 and 100.
      if (io.errIsTerminal) bar.Update(static_cast<int>((i + 1) * 100 / n));
    }
  }
  // Chart notes follow all rows, so standard output stays a clean table.
  SayChartNotes(io, std::string(kName) + file + ": ", contents.Records, astro::SweAvailable());

  if (contents.Unread.empty()) return 0;
  // Positions in DOS Vellmar files are counted in lines, in other formats in records.
  const bool lines = contents.Kind == chartdata::ChartKindVellmarDos;
  for (const auto& u : contents.Unread)
    io.err << kName << file << ": " << (lines ? "line " : "record ") << u.Position << ": result "
           << u.Result << " (" << u.Reason << "; not computed)\n";
  // The total is read plus unread: with 2 unread and 8 read the message says "2 of 10".
  io.err << kName << contents.Unread.size() << " of "
         << contents.Unread.size() + contents.Records.size() << (lines ? " lines" : " records")
         << " could not be read\n";
  return 1;
}

int RunChart(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"date", "time", "zone", "lat", "lon", "charts"}, {"json", "motion", "csv"});
  if (!args.Ok()) {
    io.err << kName << args.Error() << "\n";
    return 2;
  }
  if (!args.Positional().empty()) {
    io.err << kName << "unexpected argument \"" << args.Positional()[0]
           << "\" (see kestrova chart --help)\n";
    return 2;
  }
  if (args.Has("charts")) {
    // With --charts, the single-moment options and --json are refused by name instead of being
    // ignored.
    for (const char* name : {"date", "time", "zone", "lat", "lon", "json"})
      if (args.Has(name)) {
        io.err << kName << "--" << name << " cannot be combined with --charts\n";
        return 2;
      }
    return RunChartFile(args, io);
  }
  // --motion and --csv only make sense for a chart file, so they are refused without --charts.
  for (const char* name : {"motion", "csv"})
    if (args.Has(name)) {
      io.err << kName << "--" << name << " belongs to --charts FILE\n";
      return 2;
    }
  return RunOneChart(args, io);
}

}  // namespace

KESTROVA_COMMAND("chart", "compute the chart of a moment and place, or of every chart of a file",
                 kUsage, RunChart);

}  // namespace cli
