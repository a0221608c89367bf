// kestrova convert INPUT [--from FORMAT] --to OUTPUT: charts of another
// program's file (or of a CSV table) written as a chart file or a Zet file.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Args.h"
#include "Command.h"
#include "Progress.h"
#include "chartdata/Atlas.h"
#include "chartdata/AtlasNames.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ZoneHistory.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Json.h"
#include "common/NumberText.h"
#include "common/Sexagesimal.h"
#include "common/Strings.h"
#include "converter/CsvCharts.h"
#include "converter/InputFormats.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace cli {
namespace {

using common::JsonString;

// Reads charts from another program's file or a CSV table and writes them as a chart file or a Zet
// file. RunConvert first checks everything that can refuse the run: the output extension, the
// input file, the output paths and the input format. ReadInput then gathers one TConvertResult.
// CSV rows without zone or coordinates get them from a resolver built by AtlasResolver, which
// loads the town atlas at most once per read. Errors, skipped rows, atlas resolutions,
// transliterations and deleted records are reported on standard error before WriteOutput writes
// the charts. An empty read stops before OUTPUT is touched.
constexpr const char* kUsage =
    "Usage: kestrova convert INPUT [--from FORMAT] --to OUTPUT [--resolved FILE.csv] [--json]\n"
    "\n"
    "Reads the charts of INPUT and writes them to OUTPUT.\n"
    "\n"
    "Input formats (--from; without it the extension of INPUT decides):\n"
    "  asc    Solar Fire text export (.asc)\n"
    "  sf12   Solar Fire chart records, versions 1-2, 115 bytes each (.cht)\n"
    "  sf34   Solar Fire chart records, versions 3-4, 110 bytes each (.cht)\n"
    "  sf5    Solar Fire chart records, version 5, 292 bytes each (.cht)\n"
    "  qck    Quick Chart (.qck)\n"
    "  zbs    Zet (.zbs)\n"
    "  qnt    Quintara (.qnt)          wdd  Vellmar Windows (.wdd)\n"
    "  tsj    Tarvex (.tsj)            ddd  Vellmar Dos (.ddd)\n"
    "  csv    a CSV table of charts (.csv), see below\n"
    "  A .cht file is read in the variant whose record size alone divides the\n"
    "  file size, whatever --from says; when none or several do, --from decides\n"
    "  and is required.\n"
    "\n"
    "Output formats, by the extension of OUTPUT: .qnt, .wdd, .tsj, .ddd (chart\n"
    "files; Tarvex computes every chart) or .zbs (Zet). An existing OUTPUT is\n"
    "replaced only once the new file is complete.\n"
    "\n"
    "CSV input:\n"
    "  - UTF-8 text; the first non-empty line is a header naming the columns\n"
    "    name, date, time, zone, place, latitude, longitude in any order and\n"
    "    case (name and place may be left out; other columns are ignored).\n"
    "  - Fields are separated by \",\". A field in double quotes may hold commas;\n"
    "    \"\" inside it is one double quote; a quoted field ends on its line.\n"
    "    Spaces around a field are dropped.\n"
    "  - date YYYY-MM-DD (years before 1 with a leading \"-\", -1 the year before 1)\n"
    "  - time H:MM or H:MM:SS, local clock time, 24-hour\n"
    "  - zone decimal hours east of Greenwich (-5 for New York, 5.5 for India),\n"
    "    from -14 to 14\n"
    "  - latitude decimal degrees, north positive, from -90 to 90\n"
    "  - longitude decimal degrees, east positive, from -180 to 180\n"
    "  Names and places are stored in the Windows Cyrillic code page; letters\n"
    "  it lacks are written in Latin letters (ä ö ü as ae oe ue, é as e, ø as o,\n"
    "  ß as ss; in the Zet, Solar Fire text and Quick Chart files one letter for\n"
    "  one, ü as u), and standard error says how many names were changed.\n"
    "  Zone, latitude and longitude may be left out (or left empty in a row)\n"
    "  when the table has a place column: they come from the town atlas beside\n"
    "  the program, the zone being the one in force at the local birth moment\n"
    "  (summer time included). An optional country column picks the country\n"
    "  (its name, ISO code or usual English name: Netherlands, NL). The town's\n"
    "  name is compared without case and diacritics (Zurich finds Zürich) and\n"
    "  must equal a town's whole name: a row is resolved only when exactly one\n"
    "  town has it worldwide, or in the country given. A town the atlas lacks\n"
    "  or holds more than once (the candidates are listed), a damaged atlas,\n"
    "  and a local time that a summer-time change skipped or repeated, are\n"
    "  listed and the row skipped. Every row resolved this way is printed on\n"
    "  standard error with the town, region, country, coordinates and zone it\n"
    "  got, or written to --resolved FILE.csv.\n"
    "\n"
    "Options:\n"
    "  --from FORMAT   the input format (above)\n"
    "  --to OUTPUT     the file to write (required)\n"
    "  --resolved FILE.csv  write the rows resolved from the atlas there (columns\n"
    "                  line,place,country,town,region,atlas_country,latitude,\n"
    "                  longitude,zone,zone_id) instead of on standard error\n"
    "  --json          print {\"input\", \"from\", \"output\", \"written\", \"deleted\",\n"
    "                  \"unread\"}\n"
    "\n"
    "Lines and records that cannot be read, or whose fields cannot be a chart\n"
    "(month 13, day 31 of February, time 30:99, latitude beyond 90, longitude\n"
    "beyond 180, zone beyond 14 hours, year beyond -9999..9999), are listed on\n"
    "standard error with their line or record number and skipped. Deleted\n"
    "records of a Quintara or Vellmar Windows file are left out and counted.\n"
    "Zet, Solar Fire text and Quick Chart files in UTF-8 are recognised and\n"
    "decoded; otherwise they are read in the Windows Cyrillic code page.\n"
    "Standard output gets the number of charts written. Exit code: 0 when\n"
    "everything was read, 1 when some lines or records were skipped (the rest is\n"
    "written), 2 on bad usage, when INPUT cannot be read or holds no chart (OUTPUT\n"
    "is then left as it was) or when OUTPUT cannot be written.\n";

using converter::TInputFormat;
using converter::TInputReader;

using converter::UpperExtension;

// The town atlas among the shipped data files, read on the first row that
// needs it.
converter::TPlaceResolver AtlasResolver() {
  // State shared by all calls of one resolver; Tried makes the atlas load happen at most once, so
  // a missing atlas is looked for only on the first row that needs it.
  struct Atlas {
    bool Tried = false;
    chartdata::TAtlasIndex Index;
    std::unique_ptr<common::TMultiFile> File;
    chartdata::TAtlasNames Names;
  };
  // Held through shared_ptr so every copy of the returned callable works on the same loaded atlas.
  auto atlas = std::make_shared<Atlas>();
  return [atlas](std::string_view place, std::string_view country, int y, int m, int d,
                 double time) {
    // The folder is needed on every call, at least for the message when the atlas cannot be used.
    const std::string folder = common::DataFolder();
    if (!atlas->Tried) {
      atlas->Tried = true;
      if (chartdata::AtlasPresent(folder)) {
        atlas->Index = chartdata::ReadAtlasIndex(folder + std::string(chartdata::AtlasIndexFile));
        atlas->File =
            std::make_unique<common::TMultiFile>(folder + std::string(chartdata::AtlasTownFile));
        atlas->Names = chartdata::ReadAtlasNames(atlas->Index, *atlas->File,
                                                 folder + std::string(chartdata::AtlasNamesFile));
      }
    }
    // No atlas files, an index that did not read, or a town file that did not open all lead here;
    // the returned TPlaceFix carries only a Reason, which names the folder searched.
    if (!atlas->File || !atlas->Index.Result || !atlas->File->OpenResult()) {
      chartdata::TPlaceFix none;
      none.Reason = "no zone or coordinates, and no town atlas in " + folder +
                    " (TOWNS.NDX, TOWNS.ND) to look them up";
      return none;
    }
    return chartdata::LocatePlace(atlas->Index, *atlas->File, atlas->Names, place, country, y, m, d,
                                  time);
  };
}

converter::TConvertResult ReadInput(const std::string& input, const TInputFormat& format) {
  switch (format.How) {
    case TInputReader::ChartFile: {
      // A path that does not exist yields "cannot open" with the input's name before the chart
      // reader is tried.
      struct stat st {};
      if (::stat(input.c_str(), &st) != 0) {
        converter::TConvertResult r;
        r.FileError = "cannot open \"" + input + "\"";
        return r;
      }
      return converter::ReadChartFileSourceAs(input, format.ChartKind);
    }
    case TInputReader::Csv: {
      std::string content;
      bool missing = false;
      // The whole CSV is read into memory up to MaxSourceFileSize; on failure the reader's message
      // becomes FileError, which RunConvert reports with exit 2.
      const common::FileResult read =
          common::ReadWholeFile(input, content, missing, converter::MaxSourceFileSize);
      if (!read) {
        converter::TConvertResult r;
        r.FileError = read.Message;
        return r;
      }
      // A new resolver for each CSV read, so the atlas is opened lazily and at most once for this
      // input.
      return converter::ReadChartCsv(content, AtlasResolver());
    }
    case TInputReader::Foreign:
      break;
  }
  // Foreign formats leave the switch and go to the generic reader with their format.
  return converter::ReadSourceFile(input, format.Format);
}

// A text of the input for a message: UTF-8 for the Windows code page, with
// control characters as spaces.
std::string Printable(const std::string& win1251, bool inputIsUtf8) {
  // CSV text is already UTF-8 and passes unchanged, and other input is converted from the 1251
  // code page. Every byte below 0x20, tabs and line ends included, then becomes a space so a
  // message stays on one line.
  std::string s = inputIsUtf8 ? win1251 : common::Win1251ToUtf8(win1251);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

std::string_view UnitName(const converter::TReadError& e) {
  // The unit names both the JSON key and the word in the error line.
  return e.Kind == converter::TReadError::Unit::Line ? "line" : "record";
}

void PrintJson(std::ostream& out, const std::string& input, std::string_view from,
               const std::string& output, std::size_t written, int deleted,
               const std::vector<converter::TReadError>& unread, bool utf8) {
  out << "{\"input\":";
  JsonString(out, input);
  out << ",\"from\":\"" << from << "\",\"output\":";
  JsonString(out, output);
  out << ",\"written\":" << written << ",\"deleted\":" << deleted << ",\"unread\":[";
  for (std::size_t i = 0; i < unread.size(); ++i) {
    const auto& e = unread[i];
    // The key is the unit itself, giving {"line":12,...} or {"record":3,...}.
    out << (i ? "," : "") << "{\"" << UnitName(e) << "\":" << e.Number << ",\"reason\":";
    JsonString(out, e.Reason);
    out << ",\"text\":";
    JsonString(out, Printable(e.Text, utf8));
    out << "}";
  }
  out << "]}\n";
}

bool WriteOutput(const std::string& output, const std::vector<converter::TConvertedChart>& charts,
                 CommandIo& io, std::string& error) {
  // Zet output takes the converted charts directly; every other accepted extension goes through
  // chart records and the chart file writer.
  if (UpperExtension(output) == ".ZBS") return converter::WriteZetFile(output, charts, error);
  std::vector<chartdata::TChartRecord> records;
  records.reserve(charts.size());
  for (const auto& c : charts) records.push_back(converter::ToChartRecord(c));
  ProgressBar bar(io.err, io.errIsTerminal, "Writing " + output);
  chartdata::TWriteOptions options;
  // The progress callback is set only for more than one record, and it refers to the bar, which
  // outlives WriteChartFile; Finish is called in either case.
  if (records.size() > 1) options.Progress = [&bar](int percent) { bar.Update(percent); };
  const chartdata::TWriteResult written = chartdata::WriteChartFile(records, output, options);
  bar.Finish();
  // error is set only on failure, for the caller to print.
  if (!written.Ok()) error = written.Error;
  return written.Ok();
}

std::string CsvField(const std::string& text) {
  // Only a field holding a comma, a quote or a line end is quoted, with inner quotes doubled:
  // Paris, France becomes "Paris, France" and a"b becomes "a""b".
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Values from the atlas fix are sexagesimal; they are turned into decimals before rounding, so
// 12.3045 (12°30'45") gives 12.5125 with four decimals.
std::string Decimal(double sexagesimal, int decimals) {
  return common::Fixed(common::SexToDec(sexagesimal), decimals);
}

// The rows resolved from the atlas: a CSV table, or lines for standard error.
std::string ResolvedText(const std::vector<converter::TConvertResult::TResolvedRow>& rows, bool csv,
                         const std::string& input) {
  std::string text =
      csv ? "line,place,country,town,region,atlas_country,latitude,longitude,zone,zone_id\n" : "";
  for (const auto& r : rows) {
    const chartdata::TPlaceFix& f = r.Fix;
    // A zone is shown only when the fix is Ok; coordinates are printed in both cases.
    const std::string zone = f.Ok ? Decimal(f.Zone, 4) : "";
    if (csv) {
      for (const std::string& field :
           {std::to_string(r.Line), r.Place, r.Country, f.Town, f.Region, f.Country,
            Decimal(f.Latitude, 5), Decimal(f.Longitude, 5), zone, f.ZoneId})
        text += CsvField(field) + ",";
      // Each field is followed by a comma, and the last comma is overwritten with the line end.
      text.back() = '\n';
    } else {
      text += input + ": line " + std::to_string(r.Line) + ": \"" + r.Place + "\" resolved to " +
              f.Town + ", " + f.Region + ", " + f.Country + " (" + Decimal(f.Latitude, 5) + ", " +
              Decimal(f.Longitude, 5) +
              (f.Ok ? ", zone " + chartdata::ZoneClockText(f.Zone) : std::string()) +
              (f.ZoneId.empty() ? "" : " " + f.ZoneId) + ")\n";
    }
  }
  return text;
}

int RunConvert(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"from", "to", "resolved"}, {"json"});
  if (!args.Ok()) {
    io.err << "kestrova convert: " << args.Error() << "\n";
    return 2;
  }
  if (args.Positional().size() != 1) {
    io.err << "kestrova convert: expected one INPUT file (see kestrova convert --help)\n";
    return 2;
  }
  const auto output = args.Value("to");
  if (!output || output->empty()) {
    io.err << "kestrova convert: --to OUTPUT is required\n";
    return 2;
  }
  const std::string outExt = UpperExtension(*output);
  // Zet is recognised by extension alone and chart files by GetChartFileKind, so an unsupported
  // output is refused before the input is read.
  if (outExt != ".ZBS" && chartdata::GetChartFileKind(*output) == chartdata::ChartKindNone) {
    io.err << "kestrova convert: the output \"" << *output
           << "\" must end in .qnt, .wdd, .tsj, .ddd or .zbs\n";
    return 2;
  }
  const std::string& input = args.Positional()[0];
  // A non-empty text from NotAFile describes why INPUT cannot be used.
  if (const std::string problem = NotAFile(input); !problem.empty()) {
    io.err << "kestrova convert: \"" << input << "\" " << problem << "\n";
    return 2;
  }
  // Both output paths go to OutputProblem with INPUT in its list, before anything is read; the
  // first problem found ends the run.
  for (const auto& [option, file] :
       {std::pair{"--to", args.Value("to")}, std::pair{"--resolved", args.Value("resolved")}}) {
    if (!file) continue;
    if (const std::string problem = OutputProblem(*file, {input}); !problem.empty()) {
      io.err << "kestrova convert: " << option << " " << problem << "\n";
      return 2;
    }
  }
  std::string error;
  const TInputFormat* format = converter::ChooseInputFormat(input, args.Value("from"), error);
  if (!format) {
    io.err << "kestrova convert: " << error << "\n";
    return 2;
  }
  // For Solar Fire record files the file size can select a variant other than the one asked for;
  // the user is told, and the chosen variant is read.
  if (format->How == TInputReader::Foreign && converter::IsSolarFireRecordFormat(format->Format)) {
    const auto used = converter::FormatUsedFor(input, format->Format);
    if (used != format->Format) {
      io.err << "kestrova convert: the size of \"" << input << "\" fits only "
             << converter::InputFormatOf(used).Name << " records; reading it as "
             << converter::InputFormatOf(used).Name << "\n";
      // format now points at the entry for the variant actually used, so its Name also appears in
      // the JSON "from".
      format = &converter::InputFormatOf(used);
    }
  }

  const converter::TConvertResult read = ReadInput(input, *format);
  if (!read.FileOk()) {
    io.err << "kestrova convert: " << read.FileError << "\n";
    return 2;
  }
  // Read errors and skipped rows are reported together, sorted by their line or record number.
  std::vector<converter::TReadError> unread = read.Errors;
  unread.insert(unread.end(), read.Skipped.begin(), read.Skipped.end());
  std::sort(unread.begin(), unread.end(),
            [](const auto& a, const auto& b) { return a.Number < b.Number; });
  // utf8 is true only for CSV input; it decides how Printable treats texts in messages and JSON.
  const bool utf8 = format->How == TInputReader::Csv;
  for (const auto& e : unread) {
    io.err << input << ": " << UnitName(e) << " " << e.Number << ": " << e.Reason;
    if (!e.Text.empty()) io.err << ": " << Printable(e.Text, utf8);
    io.err << "\n";
  }

  // This runs when any row was resolved or --resolved was given; with the option the file is
  // written even with no rows, holding only the header.
  if (!read.Resolved.empty() || args.Has("resolved")) {
    if (const auto resolved = args.Value("resolved")) {
      const common::FileResult written =
          common::WriteFileAtomically(*resolved, ResolvedText(read.Resolved, true, input));
      if (!written) {
        io.err << "kestrova convert: " << written.Message << "\n";
        return 2;
      }
    } else {
      // Without --resolved the lines go to standard error, where nothing appears when no row was
      // resolved.
      io.err << ResolvedText(read.Resolved, false, input);
    }
  }
  // The count is of lines, with a singular form for one; the example pair is shown only when the
  // reader recorded one.
  if (read.Transliterated > 0)
    io.err << input << ": " << read.Transliterated
           << (read.Transliterated == 1 ? " line had" : " lines had")
           << " letters that the chart record's code page lacks, written in Latin letters"
           << (read.TransliteratedFrom.empty()
                   ? std::string()
                   : " (\"" + read.TransliteratedFrom + "\" as \"" + read.TransliteratedTo + "\")")
           << "\n";
  if (read.Deleted > 0)
    io.err << input << ": " << read.Deleted
           << (read.Deleted == 1 ? " deleted record" : " deleted records")
           << " left out (a deleted record is never written)\n";
  if (read.Charts.empty()) {
    // Writing would replace OUTPUT with an empty file.
    io.err << "kestrova convert: no chart was read from \"" << input << "\"; \"" << *output
           << "\" was not written\n";
    return 2;
  }
  // OUTPUT is written only after every report; on a write failure nothing goes to standard output
  // and the exit code is 2.
  if (!WriteOutput(*output, read.Charts, io, error)) {
    io.err << "kestrova convert: " << error << "\n";
    return 2;
  }
  if (args.Has("json")) {
    PrintJson(io.out, input, format->Name, *output, read.Charts.size(), read.Deleted, unread, utf8);
  } else {
    io.out << read.Charts.size() << (read.Charts.size() == 1 ? " chart" : " charts")
           << " written to " << *output << "\n";
  }
  // unread holds both errors and skipped rows; any of them gives exit 1 even though OUTPUT was
  // written.
  return unread.empty() ? 0 : 1;
}

}  // namespace

KESTROVA_COMMAND("convert", "charts of other programs' files or a CSV table to a chart or Zet file",
                 kUsage, RunConvert);

}  // namespace cli
