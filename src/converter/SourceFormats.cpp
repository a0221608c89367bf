/*
 * Maps list indices to formats and picks the Solar Fire record variant that a file size points to,
 * using the record sizes in the SourceFormats table.
 */
#include "converter/SourceFormats.h"

namespace converter {

TSourceFormat FormatFromIndex(int index) {
  // A negative or too large index falls back to the first format, the Solar Fire text export,
  // rather than failing.
  if (index < 0 || index >= SourceFormatCount) return TSourceFormat::SolarFireText;
  return static_cast<TSourceFormat>(index);
}

bool IsSolarFireRecordFormat(TSourceFormat f) {
  return f == TSourceFormat::SolarFireV12 || f == TSourceFormat::SolarFireV34 ||
         f == TSourceFormat::SolarFireV5;
}

TSourceFormat EffectiveRecordVariant(TSourceFormat chosen, std::uint64_t fileSize) {
  if (!IsSolarFireRecordFormat(chosen)) return chosen;
  int dividing = 0;
  TSourceFormat only = chosen;
  for (TSourceFormat v :
       {TSourceFormat::SolarFireV12, TSourceFormat::SolarFireV34, TSourceFormat::SolarFireV5}) {
    if (fileSize % static_cast<std::uint64_t>(FormatInfo(v).RecordSize) == 0) {
      ++dividing;
      only = v;
    }
  }
  // The chosen variant is overridden only when the size is unambiguous: 230 bytes divides by 115
  // alone and gives V12, 25300 divides by both 115 and 110 and keeps the choice, and 0 bytes
  // divides by all three and keeps it too.
  return dividing == 1 ? only : chosen;
}

}  // namespace converter
