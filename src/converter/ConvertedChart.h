#pragma once
// One chart read from another program's file: the birth data in the form the
// astronomical engine takes (date, local time, zone, place, coordinates, the
// eight reserved bytes) followed by the name, which may be longer than a
// chart record holds. Readers fill a list of these, writers store it.

#include <string>
#include <vector>

#include "chartdata/Atlas.h"
#include "common/BirthData.h"
#include "common/ShortString.h"

namespace converter {

struct TConvertedChart : common::TBirthData {
  common::ShortString<255> Name;
};

// A line of a text file or a record of a record file that could not be
// converted. `Text` is what the window lists: the whole line, or the name
// field of an unreadable record. `Reason` says what was expected, for the
// command line.
struct TReadError {
  enum class Unit { Line, Record };
  Unit Kind = Unit::Line;
  int Number = 0;  // 1-based line or record number in the file
  std::string Text;
  std::string Reason;
};

struct TConvertResult {
  std::vector<TConvertedChart> Charts;
  std::vector<TReadError> Errors;
  // Records of a chart-file source that its loader could not read. They are
  // skipped without an entry in Errors (the window lists only the lines of
  // the other programs' formats); the command line reports them.
  std::vector<TReadError> Skipped;
  // Deleted records of a chart-file source: left out, never written as live.
  int Deleted = 0;
  // Lines whose names or places had letters that the Windows Cyrillic code
  // page lacks, written in Latin letters (common/Latin.h); the first such name
  // before and after (UTF-8, for a note).
  int Transliterated = 0;
  std::string TransliteratedFrom, TransliteratedTo;
  // Rows of a CSV table whose place was looked up in the atlas: the line and
  // what was found.
  struct TResolvedRow {
    int Line = 0;
    std::string Place, Country;  // as the row gives them (UTF-8)
    chartdata::TPlaceFix Fix;
  };
  std::vector<TResolvedRow> Resolved;
  // Empty when the file was read; otherwise why it could not be opened or
  // read at all (the charts read before the failure are kept).
  std::string FileError;

  bool FileOk() const { return FileError.empty(); }
};

}  // namespace converter
