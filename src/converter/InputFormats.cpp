/*
 * A table of the command line's input formats with lookups by --from name, by foreign source
 * format and by path. ChooseInputFormat takes an explicit name first. It then settles ".cht" by
 * the Solar Fire record-size rule and otherwise matches the extension through FormatOfExtension.
 * Each lookup returns the first matching entry, so the table order decides ties, and entry 0 is
 * InputFormatOf's fallback.
 */
#include "converter/InputFormats.h"

#include <sys/stat.h>

#include <cctype>

#include "chartdata/ChartFileLoader.h"

namespace converter {

// "tsj" reads with the Tarvex chart kind while its Format is Quintara; ChartFile entries are
// matched by ChartKind, not by Format.
const std::array<TInputFormat, 11> InputFormats{{
    {"asc", TInputReader::Foreign, TSourceFormat::SolarFireText, chartdata::ChartKindNone},
    {"sf12", TInputReader::Foreign, TSourceFormat::SolarFireV12, chartdata::ChartKindNone},
    {"sf34", TInputReader::Foreign, TSourceFormat::SolarFireV34, chartdata::ChartKindNone},
    {"sf5", TInputReader::Foreign, TSourceFormat::SolarFireV5, chartdata::ChartKindNone},
    {"qck", TInputReader::Foreign, TSourceFormat::QuickChart, chartdata::ChartKindNone},
    {"zbs", TInputReader::Foreign, TSourceFormat::Zet, chartdata::ChartKindNone},
    {"qnt", TInputReader::ChartFile, TSourceFormat::Quintara, chartdata::ChartKindQuintara},
    {"wdd", TInputReader::ChartFile, TSourceFormat::VellmarWindows,
     chartdata::ChartKindVellmarWindows},
    {"tsj", TInputReader::ChartFile, TSourceFormat::Quintara, chartdata::ChartKindTarvex},
    {"ddd", TInputReader::ChartFile, TSourceFormat::VellmarDos, chartdata::ChartKindVellmarDos},
    {"csv", TInputReader::Csv, TSourceFormat::SolarFireText, chartdata::ChartKindNone},
}};

namespace {

// The format whose extension `path` has, ".cht" aside.
const TInputFormat* FormatOfExtension(const std::string& path) {
  // ChartFile entries match by the kind GetChartFileKind gives for the path. Foreign entries
  // compare FormatInfo's Mask without its first character with the upper-case extension. Record
  // formats are excluded because ".cht" is settled by size.
  const std::string ext = UpperExtension(path);
  const int kind = chartdata::GetChartFileKind(path);
  for (const auto& f : InputFormats) {
    switch (f.How) {
      case TInputReader::ChartFile:
        if (kind != chartdata::ChartKindNone && f.ChartKind == kind) return &f;
        break;
      case TInputReader::Csv:
        if (ext == ".CSV") return &f;
        break;
      case TInputReader::Foreign:
        if (!IsSolarFireRecordFormat(f.Format) && FormatInfo(f.Format).Mask.substr(1) == ext)
          return &f;
        break;
    }
  }
  return nullptr;
}

}  // namespace

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder name, so "/a.b/c" gives an empty string, while
  // "dir/x.qnt" gives ".QNT" and "x." gives ".".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

const TInputFormat* InputFormatNamed(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "zet" is accepted as another name for the "zbs" entry.
  if (name == "zet") name = "zbs";
  for (const auto& f : InputFormats)
    if (f.Name == name) return &f;
  return nullptr;
}

const TInputFormat& InputFormatOf(TSourceFormat format) {
  for (const auto& f : InputFormats)
    if (f.How == TInputReader::Foreign && f.Format == format) return f;
  // When no Foreign entry has `format`, the first entry ("asc") is returned instead of failing.
  return InputFormats[0];
}

std::optional<TSourceFormat> RecordVariantOfSize(std::uint64_t fileSize) {
  // The rule keeps the chosen variant when the size does not single one out:
  // two different choices giving the same answer leave no doubt.
  const TSourceFormat a = EffectiveRecordVariant(TSourceFormat::SolarFireV12, fileSize);
  const TSourceFormat b = EffectiveRecordVariant(TSourceFormat::SolarFireV34, fileSize);
  // For example, if the size makes both choices come out as SolarFireV34, that variant is
  // returned; if each choice is kept as it is, there is no answer.
  if (a != b) return std::nullopt;
  return a;
}

const TInputFormat* ChooseInputFormat(const std::string& path,
                                      const std::optional<std::string>& from, std::string& error) {
  if (from) {
    const TInputFormat* f = InputFormatNamed(*from);
    if (!f) error = "unknown input format \"" + *from + "\" (see kestrova convert --help)";
    return f;
  }
  // ".cht" is handled before the extension table because its variant depends on the file size,
  // which needs stat.
  if (UpperExtension(path) == ".CHT") {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      error = "cannot open \"" + path + "\"";
      return nullptr;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (const auto variant = RecordVariantOfSize(size)) return &InputFormatOf(*variant);
    // The user must name the variant with --from when the size does not settle it.
    error = "a .cht file of " + std::to_string(size) +
            " bytes could be any Solar Fire variant: give --from sf12, sf34 or sf5";
    return nullptr;
  }
  if (const TInputFormat* f = FormatOfExtension(path)) return f;
  error = "cannot tell the format of \"" + path + "\" from its extension: give --from (see --help)";
  return nullptr;
}

}  // namespace converter
