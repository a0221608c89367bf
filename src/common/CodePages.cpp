/*
 * Text is converted between the DOS and Windows Cyrillic pages through two 256-byte tables built
 * at compile time, and between Windows Cyrillic and UTF-8 through a table of the upper 128 code
 * points. One decoder, DecodeUtf8, drives the UTF-8 checks, the conversion to 1251 and the repair
 * of malformed text. Win1251Upper works byte by byte on the 1251 layout.
 */
#include "common/CodePages.h"

#include <array>

#include "common/Utf8.h"

namespace common {
namespace {

// The upper half of code page 1251 in Unicode (byte 128 first). Source: the
// published 1251 mapping table; byte 152 (undefined there) maps to U+0098.
constexpr std::array<char16_t, 128> kWin1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// A single byte mapping that overrides the default entry of a built table.
struct Pair {
  std::uint8_t From;
  std::uint8_t To;
};

// Signs outside the Cyrillic letters that keep a meaning across the pages.
constexpr Pair kDosToWinExtra[] = {{240, 161}, {241, 191}, {242, 171}, {243, 187},
                                   {244, 34},  {245, 34},  {248, 176}, {249, 183},
                                   {250, 183}, {253, 164}, {254, 183}};
constexpr Pair kWinToDosExtra[] = {{161, 240}, {164, 253}, {171, 242}, {176, 248},
                                   {183, 249}, {187, 243}, {191, 241}};

using Table = std::array<std::uint8_t, 256>;

// Every byte from 128 up first becomes a space. The letter ranges are then copied as blocks, and
// the extra pairs are written last, so a pair overrides both a letter and the space.
constexpr Table MakeDosToWin() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i < 128 ? i : ' ');
  // 866: A..YA and a..p at 128..175, r..ya at 224..239; 1251: all 64 at 192..255.
  for (int i = 0; i < 48; ++i) t[128 + i] = static_cast<std::uint8_t>(192 + i);
  for (int i = 0; i < 16; ++i) t[224 + i] = static_cast<std::uint8_t>(240 + i);
  for (const Pair& p : kDosToWinExtra) t[p.From] = p.To;
  return t;
}

constexpr Table MakeWinToDos() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i < 128 ? i : ' ');
  for (int i = 0; i < 48; ++i) t[192 + i] = static_cast<std::uint8_t>(128 + i);
  for (int i = 0; i < 16; ++i) t[240 + i] = static_cast<std::uint8_t>(224 + i);
  for (const Pair& p : kWinToDosExtra) t[p.From] = p.To;
  return t;
}

constexpr Table kDosToWin = MakeDosToWin();
constexpr Table kWinToDos = MakeWinToDos();

// Each byte is mapped on its own, so the output has the same length as the input.
std::string Map(std::string_view s, const Table& table) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return out;
}

// At most three bytes are written, which is enough for every value Win1251ToUnicode returns, since
// the table holds 16-bit values. U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFFFFFF for a
// malformed sequence (one byte is consumed then).
constexpr char32_t kBad = 0xFFFFFFFF;
// The lead byte sets the number of continuation bytes and the smallest code point that number may
// encode. A lead that fits no pattern, such as a continuation byte, is bad.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    minimum = 0x10000;
  } else {
    ++i;
    return kBad;
  }
  // s.size() - i counts the lead byte too, so it must exceed extra: a two-byte lead as the last
  // byte gives 1 <= 1, which is bad.
  if (s.size() - i <= static_cast<std::size_t>(extra)) {  // sequence cut short
    ++i;
    return kBad;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    // A missing continuation consumes only the lead, so the byte that follows is decoded on its
    // own and not lost.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kBad;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  // Overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF and
  // surrogate halves are bad, but here their whole sequence has already been consumed.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

}  // namespace

std::uint8_t DosToWinChar(std::uint8_t c) { return kDosToWin[c]; }
std::uint8_t WinToDosChar(std::uint8_t c) { return kWinToDos[c]; }
std::string DosToWin(std::string_view s) { return Map(s, kDosToWin); }
std::string WinToDos(std::string_view s) { return Map(s, kWinToDos); }

char32_t Win1251ToUnicode(std::uint8_t c) {
  return c < 128 ? char32_t{c} : char32_t{kWin1251Upper[c - 128]};
}

std::string Win1251ToUtf8(std::string_view s) {
  std::string out;
  // Every byte yields at most three UTF-8 bytes, so twice the size is only a starting guess.
  out.reserve(s.size() * 2);
  for (char c : s) AppendUtf8(out, Win1251ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToWin1251(std::string_view s, char replacement) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t cp = DecodeUtf8(s, i);
    // kBad is above 0x80, so a malformed sequence falls through to the search, finds no match and
    // becomes replacement.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char byte = replacement;
    // The 128 entries are searched linearly for each character, and the first entry equal to cp
    // wins.
    for (int b = 0; b < 128; ++b) {
      if (kWin1251Upper[b] == cp) {
        byte = static_cast<char>(128 + b);
        break;
      }
    }
    out.push_back(byte);
  }
  return out;
}

std::string Win1251Upper(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    const auto c = static_cast<std::uint8_t>(ch);
    std::uint8_t u = c;
    // Small letters from 0xE0 up lie 32 above their capitals, so 0xE0 becomes 0xC0.
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
      u = static_cast<std::uint8_t>(c - 32);
    else if (c == 0xB8 || c == 0xBA || c == 0xBF)
      u = static_cast<std::uint8_t>(c - 16);  // yo, ukr. ye, yi
    else if (c == 0xB3)
      u = 0xB2;  // byelorussian-ukrainian i
    else if (c == 0xBE)
      u = 0xBD;  // dze
    else if (c == 0xB4)
      u = 0xA5;  // ghe with upturn
    else if (c == 0xA2)
      u = 0xA1;  // short u
    else if (c == 0xBC)
      u = 0xA3;  // je
    else if (c >= 0x9A && c <= 0x9F && c != 0x9B)
      u = static_cast<std::uint8_t>(c - 16);  // lje, nje, kje, tshe, dzhe
    else if (c == 0x90)
      u = 0x80;  // dje
    else if (c == 0x83)
      u = 0x81;  // gje
    ch = static_cast<char>(u);
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  // DecodeUtf8 advances i on every path, so the loop ends.
  for (std::size_t i = 0; i < s.size();)
    if (DecodeUtf8(s, i) == kBad) return false;
  return true;
}

bool LooksLikeUtf8(std::string_view s) {
  bool multiByte = false;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = DecodeUtf8(s, i);
    if (cp == kBad) return false;
    if (cp >= 0x80) multiByte = true;
  }
  // Pure ASCII is valid UTF-8 but gives false; only a multi-byte character marks the text as
  // UTF-8.
  return multiByte;
}

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const char32_t cp = DecodeUtf8(s, i);
  // A malformed sequence gives U+FFFD, and i has still moved past at least one byte.
  return cp == kBad ? char32_t{0xFFFD} : cp;
}

std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    const char32_t cp = DecodeUtf8(s, i);
    // Each bad sequence becomes the three bytes of U+FFFD; a good one is copied unchanged from the
    // input.
    if (cp == kBad)
      out += "\xEF\xBF\xBD";  // U+FFFD
    else
      out.append(s.substr(start, i - start));
  }
  return out;
}

}  // namespace common
