/*
 * Reads and writes the generator's on/off choices as booleans in the Options section of an INI
 * file, with one key per entry of GeneratorOptionKeys. Loading checks four things in order: that
 * the file exists, that it parses, that it has the section, and that the section holds at least
 * one known key. It touches `options` only after all four pass, so a refused file leaves the
 * choices as they were.
 */
#include <filesystem>
#include <system_error>

#include "common/IniFile.h"
#include "natal/Generator.h"

namespace natal {

namespace {
constexpr std::string_view kSection = "Options";
}

TGeneratorFileResult LoadGeneratorOptions(const std::string& fileName, TGeneratorOptions& options) {
  std::error_code ec;
  // The middle field of the result is true only on this path, which sets a missing file apart from
  // a file that exists but is refused.
  if (!std::filesystem::exists(fileName, ec))
    return {false, true, "\"" + fileName + "\" does not exist"};
  const common::TIniFile ini(fileName);
  if (!ini.LoadResult()) return {false, false, ini.LoadResult().Message};
  if (!ini.SectionExists(kSection))
    return {false, false,
            "\"" + fileName + "\" is not a generator options file: it has no [Options] section"};
  // A model file has an [OPTIONS] section too (names are compared without
  // case), but none of the generator's choices in it: it would generate an
  // empty model.
  bool anyChoice = false;
  // Keys are looked up without regard to case, so this test is what tells a generator file from a
  // model file's [OPTIONS] section.
  for (const std::string_view key : GeneratorOptionKeys)
    anyChoice = anyChoice || ini.ValueExists(kSection, key);
  if (!anyChoice)
    return {false, false,
            "\"" + fileName +
                "\" is not a generator options file: its [Options] section holds none of the "
                "generator's choices (" +
                std::string(GeneratorOptionKeys[0]) + "=, " + std::string(GeneratorOptionKeys[1]) +
                "= ...); a model file is no options file"};
  // A key missing from the file reads as false, so a file that names only one choice turns every
  // other choice off.
  for (int i = 0; i < GeneratorOptionCount; ++i)
    options.On[static_cast<std::size_t>(i)] =
        ini.ReadBool(kSection, GeneratorOptionKeys[static_cast<std::size_t>(i)], false);
  return {};
}

TGeneratorFileResult SaveGeneratorOptions(const std::string& fileName,
                                          const TGeneratorOptions& options) {
  common::TIniFile ini;
  for (int i = 0; i < GeneratorOptionCount; ++i)
    ini.WriteBool(kSection, GeneratorOptionKeys[static_cast<std::size_t>(i)],
                  options.On[static_cast<std::size_t>(i)]);
  const common::FileResult r = ini.SaveTo(fileName);
  // A save failure always reports the middle field as false.
  return {r.Ok, false, r.Message};
}

}  // namespace natal
