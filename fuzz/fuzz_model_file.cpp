// The model file: any bytes either are refused or give a model that is
// written and read back to the same events.

#include "FuzzSupport.h"
#include "natal/EvList.h"
#include "natal/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::InputFile(fuzz::AsText(data, size), ".HYP");
  natal::TEvList model;
  if (!model.LoadFromFile(path)) return 0;
  const std::string text = natal::ModelFileText(model);
  const std::string again = fuzz::InputFile(text, ".HYP");
  natal::TEvList back;
  FUZZ_CHECK(back.LoadFromFile(again).Ok);
  FUZZ_CHECK(back.Count() == model.Count());
  FUZZ_CHECK(natal::ModelFileText(back) == text);
  return 0;
}
