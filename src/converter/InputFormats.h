#pragma once
// The input formats of the command-line converter: a short name for each
// reader (--from), and the choice of a format from that name or from the
// input's extension, with the Solar Fire record-size rule for ".cht" files.
// Extensions come from the converter's format list (SourceFormats) and from
// the chart-file kinds, so that the window and the command line agree.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "converter/SourceFormats.h"

namespace converter {

enum class TInputReader { Foreign, ChartFile, Csv };

struct TInputFormat {
  std::string_view Name;  // the --from name
  TInputReader How;
  TSourceFormat Format;  // Foreign: the reader's format
  int ChartKind;         // ChartFile: the chart-file kind (chartdata's ChartKind...)
};

extern const std::array<TInputFormat, 11> InputFormats;

// The extension of the last component of `path` in upper case with its dot
// (".CHT"); empty without one.
std::string UpperExtension(const std::string& path);

// The format of a --from name in any case ("zet" is "zbs"); null when unknown.
const TInputFormat* InputFormatNamed(std::string name);

// The entry of a Solar Fire text or record format, or of another foreign one.
const TInputFormat& InputFormatOf(TSourceFormat format);

// The Solar Fire record variant that a ".cht" file of `fileSize` bytes must be
// read as whatever was chosen; none when the size allows several or none.
std::optional<TSourceFormat> RecordVariantOfSize(std::uint64_t fileSize);

// The format to read `path` with: the --from name when given, otherwise the
// extension (".cht" by the size rule). Null with a message in `error` when
// there is none.
const TInputFormat* ChooseInputFormat(const std::string& path,
                                      const std::optional<std::string>& from, std::string& error);

}  // namespace converter
