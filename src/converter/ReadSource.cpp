// Reading a clicked file: the format chosen in the list, corrected by the
// file size for the Solar Fire record variants.

#include <sys/stat.h>

#include "common/AtomicFile.h"
#include "converter/Readers.h"

namespace converter {

TSourceFormat FormatUsedFor(const std::string& path, TSourceFormat chosen) {
  struct stat st {};
  // A failed stat or a format that is not a record format leaves the choice as it is; otherwise
  // the same size rule that ReadSourceFile applies to the bytes it reads is used here.
  if (!IsSolarFireRecordFormat(chosen) || ::stat(path.c_str(), &st) != 0) return chosen;
  return EffectiveRecordVariant(chosen, static_cast<std::uint64_t>(st.st_size));
}

TConvertResult ReadSourceFile(const std::string& path, TSourceFormat chosen) {
  switch (chosen) {
    case TSourceFormat::VellmarDos:
    case TSourceFormat::VellmarWindows:
    case TSourceFormat::Quintara:
      // The chart-file formats are opened by path through the chart-file loader, so they skip the
      // whole-file read and its size limit.
      return ReadChartFileSource(path);
    default:
      break;
  }
  TConvertResult result;
  std::string content;
  bool missing = false;
  const common::FileResult read = common::ReadWholeFile(path, content, missing, MaxSourceFileSize);
  if (!read) {
    result.FileError = read.Message;
    return result;
  }
  switch (chosen) {
    case TSourceFormat::SolarFireText:
      return ReadSolarFireText(content);
    case TSourceFormat::SolarFireV12:
    case TSourceFormat::SolarFireV34:
    case TSourceFormat::SolarFireV5:
      // The variant is picked from the size of the bytes actually read, so it matches what
      // FormatUsedFor reported as long as the file has not changed.
      return ReadSolarFireRecords(content, EffectiveRecordVariant(chosen, content.size()));
    case TSourceFormat::QuickChart:
      return ReadQuickChart(content);
    case TSourceFormat::Zet:
      return ReadZet(content);
    default:
      // An unknown format returns a result with nothing read and no FileError.
      return result;
  }
}

}  // namespace converter
