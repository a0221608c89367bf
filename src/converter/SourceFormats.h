#pragma once
// The source formats the converter reads, in the order of the window's
// format list, with the file mask the file list shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace converter {

enum class TSourceFormat : int {
  SolarFireText = 0,   // text export, ".asc"
  SolarFireV12 = 1,    // 115-byte records
  SolarFireV34 = 2,    // 110-byte records after one header record
  SolarFireV5 = 3,     // 292-byte records after one header record
  QuickChart = 4,      // fixed columns, ".qck"
  Zet = 5,             // ";"-separated text, ".zbs"
  VellmarDos = 6,      // chart file ".ddd"
  VellmarWindows = 7,  // chart file ".wdd"
  Quintara = 8,        // chart file ".qnt"
};

inline constexpr int SourceFormatCount = 9;

struct TSourceFormatInfo {
  TSourceFormat Format;
  std::string_view Caption;  // as shown in the format list
  std::string_view Mask;     // file mask of the file list
  int RecordSize;            // Solar Fire record files; 0 otherwise
};

inline constexpr std::array<TSourceFormatInfo, SourceFormatCount> SourceFormats{{
    {TSourceFormat::SolarFireText, "Solar Fire Asc format (*.asc)", "*.ASC", 0},
    {TSourceFormat::SolarFireV12, "Solar Fire v. 1-2", "*.CHT", 115},
    {TSourceFormat::SolarFireV34, "Solar Fire v. 3-4", "*.CHT", 110},
    {TSourceFormat::SolarFireV5, "Solar Fire v. 5", "*.CHT", 292},
    {TSourceFormat::QuickChart, "Quick Chart Format  (*.qck)", "*.QCK", 0},
    {TSourceFormat::Zet, "Zet Format (*.zbs)", "*.ZBS", 0},
    {TSourceFormat::VellmarDos, "Vellmar Dos  (*.ddd)", "*.DDD", 0},
    {TSourceFormat::VellmarWindows, "Vellmar v6-7 (*.wwd)", "*.WDD", 0},
    {TSourceFormat::Quintara, "Vellmar Quintara (*.qnt)", "*.QNT", 0},
}};

inline const TSourceFormatInfo& FormatInfo(TSourceFormat f) {
  return SourceFormats[static_cast<int>(f)];
}

// The format of a list index; format 0 for an index outside the list (no
// choice made).
TSourceFormat FormatFromIndex(int index);

bool IsSolarFireRecordFormat(TSourceFormat f);

// The Solar Fire record variant to read a file of `fileSize` bytes with: when
// exactly one of the record sizes 115, 110 and 292 divides the size, that
// variant, whatever was chosen; otherwise the chosen one. Other formats are
// returned unchanged.
TSourceFormat EffectiveRecordVariant(TSourceFormat chosen, std::uint64_t fileSize);

}  // namespace converter
