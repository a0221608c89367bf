// kestrova convert INPUT [--from FORMAT] --to OUTPUT: charts of another
// program's file (or of a CSV table) written as a chart file or a Zet file.

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Args.h"
#include "Command.h"
#include "Progress.h"
#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "common/AtomicFile.h"
#include "common/CodePages.h"
#include "common/Json.h"
#include "converter/CsvCharts.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace cli {
namespace {

using common::JsonString;

constexpr const char* kUsage =
    "Usage: kestrova convert INPUT [--from FORMAT] --to OUTPUT [--json]\n"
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
    "  Names and places are stored in the Windows Cyrillic code page;\n"
    "  characters it lacks become \"?\".\n"
    "\n"
    "Options:\n"
    "  --from FORMAT   the input format (above)\n"
    "  --to OUTPUT     the file to write (required)\n"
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

enum class Reader { Foreign, ChartFile, Csv };

struct InputFormat {
  std::string_view Name;
  std::string_view Extension;  // upper case, with the dot
  Reader How;
  converter::TSourceFormat Format;
  int Kind;  // chart-file kind
};

constexpr std::array<InputFormat, 11> InputFormats{{
    {"asc", ".ASC", Reader::Foreign, converter::TSourceFormat::SolarFireText, -1},
    {"sf12", ".CHT", Reader::Foreign, converter::TSourceFormat::SolarFireV12, -1},
    {"sf34", ".CHT", Reader::Foreign, converter::TSourceFormat::SolarFireV34, -1},
    {"sf5", ".CHT", Reader::Foreign, converter::TSourceFormat::SolarFireV5, -1},
    {"qck", ".QCK", Reader::Foreign, converter::TSourceFormat::QuickChart, -1},
    {"zbs", ".ZBS", Reader::Foreign, converter::TSourceFormat::Zet, -1},
    {"qnt", ".QNT", Reader::ChartFile, converter::TSourceFormat::Quintara,
     chartdata::ChartKindQuintara},
    {"wdd", ".WDD", Reader::ChartFile, converter::TSourceFormat::VellmarWindows,
     chartdata::ChartKindVellmarWindows},
    {"tsj", ".TSJ", Reader::ChartFile, converter::TSourceFormat::Quintara,
     chartdata::ChartKindTarvex},
    {"ddd", ".DDD", Reader::ChartFile, converter::TSourceFormat::VellmarDos,
     chartdata::ChartKindVellmarDos},
    {"csv", ".CSV", Reader::Csv, converter::TSourceFormat::SolarFireText, -1},
}};

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

const InputFormat* FormatNamed(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "zet") name = "zbs";
  for (const auto& f : InputFormats)
    if (f.Name == name) return &f;
  return nullptr;
}

const InputFormat& FormatOf(converter::TSourceFormat variant) {
  for (const auto& f : InputFormats)
    if (f.How == Reader::Foreign && f.Format == variant) return f;
  return InputFormats[0];
}

// The format of INPUT from --from or its extension; an error message otherwise.
const InputFormat* ChooseFormat(const std::string& input, const std::optional<std::string>& from,
                                std::string& error) {
  if (from) {
    const InputFormat* f = FormatNamed(*from);
    if (!f) error = "unknown input format \"" + *from + "\" (see kestrova convert --help)";
    return f;
  }
  const std::string ext = UpperExtension(input);
  if (ext == ".CHT") {
    struct stat st {};
    if (::stat(input.c_str(), &st) != 0) {
      error = "cannot open \"" + input + "\"";
      return nullptr;
    }
    // A variant that the chosen one would be replaced with by the size rule
    // whatever was chosen: the size leaves no doubt.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const auto a = converter::EffectiveRecordVariant(converter::TSourceFormat::SolarFireV12, size);
    const auto b = converter::EffectiveRecordVariant(converter::TSourceFormat::SolarFireV34, size);
    if (a == b) return &FormatOf(a);
    error = "a .cht file of " + std::to_string(size) +
            " bytes could be any Solar Fire variant: give --from sf12, sf34 or sf5";
    return nullptr;
  }
  for (const auto& f : InputFormats)
    if (f.Extension == ext && f.Extension != ".CHT") return &f;
  error =
      "cannot tell the format of \"" + input + "\" from its extension: give --from (see --help)";
  return nullptr;
}

converter::TConvertResult ReadInput(const std::string& input, const InputFormat& format) {
  switch (format.How) {
    case Reader::ChartFile: {
      struct stat st {};
      if (::stat(input.c_str(), &st) != 0) {
        converter::TConvertResult r;
        r.FileError = "cannot open \"" + input + "\"";
        return r;
      }
      return converter::ReadChartFileSourceAs(input, format.Kind);
    }
    case Reader::Csv: {
      std::string content;
      bool missing = false;
      const common::FileResult read =
          common::ReadWholeFile(input, content, missing, converter::MaxSourceFileSize);
      if (!read) {
        converter::TConvertResult r;
        r.FileError = read.Message;
        return r;
      }
      return converter::ReadChartCsv(content);
    }
    case Reader::Foreign:
      break;
  }
  return converter::ReadSourceFile(input, format.Format);
}

// A text of the input for a message: UTF-8 for the Windows code page, with
// control characters as spaces.
std::string Printable(const std::string& win1251, bool inputIsUtf8) {
  std::string s = inputIsUtf8 ? win1251 : common::Win1251ToUtf8(win1251);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

std::string_view UnitName(const converter::TReadError& e) {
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
  if (UpperExtension(output) == ".ZBS") return converter::WriteZetFile(output, charts, error);
  std::vector<chartdata::TChartRecord> records;
  records.reserve(charts.size());
  for (const auto& c : charts) records.push_back(converter::ToChartRecord(c));
  ProgressBar bar(io.err, io.errIsTerminal, "Writing " + output);
  chartdata::TWriteOptions options;
  if (records.size() > 1) options.Progress = [&bar](int percent) { bar.Update(percent); };
  const chartdata::TWriteResult written = chartdata::WriteChartFile(records, output, options);
  bar.Finish();
  if (!written.Ok()) error = written.Error;
  return written.Ok();
}

int RunConvert(const std::vector<std::string>& argv, CommandIo& io) {
  Args args(argv, {"from", "to"}, {"json"});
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
  if (outExt != ".ZBS" && chartdata::GetChartFileKind(*output) == chartdata::ChartKindNone) {
    io.err << "kestrova convert: the output \"" << *output
           << "\" must end in .qnt, .wdd, .tsj, .ddd or .zbs\n";
    return 2;
  }
  const std::string& input = args.Positional()[0];
  if (const std::string problem = NotAFile(input); !problem.empty()) {
    io.err << "kestrova convert: \"" << input << "\" " << problem << "\n";
    return 2;
  }
  std::string error;
  const InputFormat* format = ChooseFormat(input, args.Value("from"), error);
  if (!format) {
    io.err << "kestrova convert: " << error << "\n";
    return 2;
  }
  if (format->How == Reader::Foreign && converter::IsSolarFireRecordFormat(format->Format)) {
    const auto used = converter::FormatUsedFor(input, format->Format);
    if (used != format->Format) {
      io.err << "kestrova convert: the size of \"" << input << "\" fits only "
             << FormatOf(used).Name << " records; reading it as " << FormatOf(used).Name << "\n";
      format = &FormatOf(used);
    }
  }

  const converter::TConvertResult read = ReadInput(input, *format);
  if (!read.FileOk()) {
    io.err << "kestrova convert: " << read.FileError << "\n";
    return 2;
  }
  std::vector<converter::TReadError> unread = read.Errors;
  unread.insert(unread.end(), read.Skipped.begin(), read.Skipped.end());
  std::sort(unread.begin(), unread.end(),
            [](const auto& a, const auto& b) { return a.Number < b.Number; });
  const bool utf8 = format->How == Reader::Csv;
  for (const auto& e : unread) {
    io.err << input << ": " << UnitName(e) << " " << e.Number << ": " << e.Reason;
    if (!e.Text.empty()) io.err << ": " << Printable(e.Text, utf8);
    io.err << "\n";
  }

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
  return unread.empty() ? 0 : 1;
}

}  // namespace

KESTROVA_COMMAND("convert", "charts of other programs' files or a CSV table to a chart or Zet file",
                 kUsage, RunConvert);

}  // namespace cli
