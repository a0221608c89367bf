// The INI reader: any text reads, writes back as it was read, and every
// section it names is found again with its first key.

#include "FuzzSupport.h"
#include "common/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  common::TIniFile ini;
  const std::string_view text = fuzz::AsText(data, size);
  ini.SetText(text);
  for (const std::string& section : ini.ReadSections()) {
    FUZZ_CHECK(ini.SectionExists(section));
    for (const std::string& key : ini.ReadSection(section))
      FUZZ_CHECK(ini.ValueExists(section, key));
  }
  const std::string written = ini.Text();
  common::TIniFile again;
  again.SetText(written);
  FUZZ_CHECK(again.Text() == written);
  if (ini.WriteString("Fuzz", "Key", text.substr(0, 64))) {
    FUZZ_CHECK(ini.ValueExists("fuzz", "key"));
  }
  return 0;
}
