// The multi-file: an index of sections, then scrambled lines. Every section
// of the index opens or is refused, and reading stops at its end.

#include <algorithm>

#include "FuzzSupport.h"
#include "common/MultiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::InputFile(fuzz::AsText(data, size), ".ND");
  common::TMultiFile file(path);
  const int sections = std::min(file.SectionCount(), 64);
  for (int i = 0; i < sections; ++i) {
    if (!file.OpenSection(file.SectionName(i))) continue;
    for (int lines = 0; !file.EndOfSection() && lines < 10000; ++lines) file.ReadLine();
  }
  return 0;
}
