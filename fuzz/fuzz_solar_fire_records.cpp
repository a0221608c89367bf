// The Solar Fire record files in their three variants, chosen by the first
// byte; and the file-size rule that picks the variant.

#include "FuzzSupport.h"
#include "astro/BirthCheck.h"
#include "converter/Readers.h"
#include "converter/SourceFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const converter::TSourceFormat kVariants[] = {converter::TSourceFormat::SolarFireV12,
                                                       converter::TSourceFormat::SolarFireV34,
                                                       converter::TSourceFormat::SolarFireV5};
  const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
  const auto variant = converter::EffectiveRecordVariant(kVariants[data[0] % 3], bytes.size());
  const converter::TConvertResult r = converter::ReadSolarFireRecords(bytes, variant);
  for (const auto& c : r.Charts) FUZZ_CHECK(astro::BirthDataProblem(c).empty());
  return 0;
}
