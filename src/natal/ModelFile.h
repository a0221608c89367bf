#pragma once
// The value syntax of model files (every value is the text after the '=' of
// its line). TEvList::LoadFromFile and SaveToFile (ModelFile.cpp) use these;
// they are public so that other files of the same syntax can share them.
//
//   byte, integer: decimal; a value beginning "0x" is hexadecimal
//   double:        fixed notation, 10 decimals, no blanks ("5.0000000000")
//   set:           ascending members, each followed by a comma ("1,5,12,");
//                  the empty set is the empty value
//   flag set:      a set of which only the flag numbers count
//   qualifier:     tokens "*n," in ascending order ("*3,*100,*150,*200,")

#include <cstdint>
#include <string>
#include <string_view>

#include "natal/EventRecord.h"

namespace natal {

class TEvList;

// The bytes TEvList::SaveToFile writes for `model`: OPTIONS and one section
// per event. A network file keeps their fingerprint to know its model by.
//
// TEvList::LoadFromFile refuses (an error, nothing added) a file that exists
// but has neither an OPTIONS section nor a single event section: any text
// reads as an INI file, and such a file is something other than a model. A
// UTF-8 byte-order mark before the first section is passed over.
std::string ModelFileText(const TEvList& model);

// Empty when every section of the model file was read: the [OPTIONS]
// section and event sections only, and as many events as its COUNT says
// (when it says). Otherwise what a rewrite would lose, naming the file and
// the section: "section [Event3] has no _H= line, so it is no event" or
// "COUNT=264 but 130 events: the file is cut short". Loading skips such
// sections; a program that rewrites the file must refuse it instead.
std::string ModelFileDamage(const std::string& fileName);

// False (and `value` untouched) when the text is not a number of the type's
// range. Surrounding blanks are ignored.
bool ReadByteValue(std::string_view text, std::uint8_t& value);
bool ReadIntegerValue(std::string_view text, std::int32_t& value);
// Finite numbers only.
bool ReadDoubleValue(std::string_view text, double& value);
std::string WriteDoubleValue(double value);

// Splits at commas, blanks and control characters; tokens that are not
// numbers of 0..151 are skipped. An empty (or all-blank) text gives
// `defaultSet`.
TEvSet ReadSetValue(std::string_view text, const TEvSet& defaultSet);
std::string WriteSetValue(const TEvSet& set);
// A set of flags 0 .. flagCount - 1; other members are dropped.
TEvSet ReadFlagsValue(std::string_view text, int flagCount, const TEvSet& defaultSet);

// Tokens in any order; unknown tokens are ignored. An empty text is the
// qualifier without filters.
TEvQualifier ReadQualifierValue(std::string_view text);
// Always holds the tokens 100 + house chart, 150 + ruled chart and
// 200 + direction.
std::string WriteQualifierValue(const TEvQualifier& q);

}  // namespace natal
