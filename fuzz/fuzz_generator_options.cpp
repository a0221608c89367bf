// The natal events generator's options file.

#include "FuzzSupport.h"
#include "natal/Generator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::InputFile(fuzz::AsText(data, size), ".natal_events");
  natal::TGeneratorOptions options;
  const natal::TGeneratorOptions before = options;
  const natal::TGeneratorFileResult r = natal::LoadGeneratorOptions(path, options);
  // A failed load must leave the options exactly as they were; the copy taken before the call is
  // what the result is compared against.
  if (!r) FUZZ_CHECK(options == before);
  return 0;
}
