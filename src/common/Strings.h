#pragma once
// String routines for splitting fields and parsing and writing numbers.
// Strings are bytes (Windows Cyrillic code page); positions count from 1.
// Parsing and writing of numbers never depend on the process locale.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A set of byte values, used as delimiters or as characters to filter out.
using CharSet = std::bitset<256>;
CharSet MakeCharSet(std::string_view chars);
inline bool InSet(const CharSet& set, char c) { return set.test(static_cast<unsigned char>(c)); }

// Words are maximal runs of characters that are not delimiters.
int WordCount(std::string_view s, const CharSet& delimiters);
// The n-th word (n from 1), or the empty string when there are fewer words.
std::string ExtractWord(int n, std::string_view s, const CharSet& delimiters);
// The 1-based position of the first character of the n-th word, 0 when there is none.
int WordPosition(int n, std::string_view s, const CharSet& delimiters);

// Trailing spaces are removed, then the whole text must be a number in plain
// decimal notation: an optional sign and digits (and for reals a point and an
// exponent). False, with value untouched, when it is not or when it does not
// fit the type (32-bit for StrToLong, a finite double for StrToReal).
bool StrToLong(std::string_view s, std::int32_t& value);
bool StrToReal(std::string_view s, double& value);

// Fixed notation, right-aligned in at least `width` characters.
std::string LongToStr(std::int64_t n);
std::string RealToStr(double x, int width, int decimals);

// n copies of c (empty for n <= 0).
std::string CharStr(char c, int n);
// s with copies of c in front up to the width; longer strings stay as they are.
std::string LeftPad(std::string_view s, char c, int width);
// s without the characters of the set.
std::string FilterOut(std::string_view s, const CharSet& set);
// s with the ASCII letters a to z in upper case; other bytes unchanged.
std::string AsciiUpper(std::string_view s);
// s without any c.
std::string RemoveChar(std::string_view s, char c);
// s without its last character (empty stays empty).
std::string RemoveLastChar(std::string_view s);

// The folder separator of this platform, which ProgramFolder ends with.
inline constexpr char PathSeparator = '/';
// path with the folder separator appended unless it is empty or already ends
// with a separator ('/' or '\') or a drive colon.
std::string AddBackslash(std::string_view path);
// The folder of the running program, ending with the separator; the current
// folder when the program's own path cannot be found.
std::string ProgramFolder();

// Swaps two memory blocks of the given size (they must not overlap).
void ExchangeBlocks(void* a, void* b, std::size_t size);

// The 141-byte contact block of a chart record (record offsets 228 to 368):
// the e-mail as a short string of at most 70 characters in bytes 0..70, then
// the address lines, each followed by the character 13, cut to 69 characters
// and zero-terminated, in bytes 71..140.
inline constexpr std::size_t ContactBlockSize = 141;
using ContactBlock = std::array<std::uint8_t, ContactBlockSize>;
void PackAddress(const std::vector<std::string>& lines, std::string_view email,
                 ContactBlock& block);
// The reverse: lines split at the character 13 (empty lines vanish) and the
// e-mail. Reads only inside the block whatever its bytes.
void UnpackAddress(const ContactBlock& block, std::vector<std::string>& lines, std::string& email);

}  // namespace common
