/*
 * Implements the byte-string helpers. One word scanner, ForEachWord, drives word counting,
 * extraction and positions, and it also splits the address lines of a contact block. Number
 * parsing checks the text's shape by hand before calling std::from_chars. Number writing goes
 * through NumberText, and contact blocks are packed at fixed offsets.
 */
#include "common/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/NumberText.h"

namespace common {

CharSet MakeCharSet(std::string_view chars) {
  CharSet set;
  // The cast to unsigned char maps bytes above 127 to 128..255, so the index is never negative.
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

namespace {

// Calls visit(start, end) for each word in order until it returns false.
template <typename Visit>
void ForEachWord(std::string_view s, const CharSet& delimiters, Visit visit) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && InSet(delimiters, s[i])) ++i;
    // Trailing delimiters end the scan without a visit, so "a,b," has two words.
    if (i >= s.size()) return;
    const std::size_t start = i;
    while (i < s.size() && !InSet(delimiters, s[i])) ++i;
    if (!visit(start, i)) return;
  }
}

std::string_view TrimTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; the count of digits skipped.
std::size_t SkipDigits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i - start;
}

// [sign] digits [. digits] [e [sign] digits], or [sign] . digits ...: at
// least one digit in the mantissa.
bool IsDecimalReal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = SkipDigits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += SkipDigits(s, i);
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (SkipDigits(s, i) == 0) return false;
  }
  return i == s.size();
}

}  // namespace

int WordCount(std::string_view s, const CharSet& delimiters) {
  int count = 0;
  ForEachWord(s, delimiters, [&](std::size_t, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string ExtractWord(int n, std::string_view s, const CharSet& delimiters) {
  std::string word;
  int k = 0;
  ForEachWord(s, delimiters, [&](std::size_t start, std::size_t end) {
    // An n below 1 is never reached by k, which starts at 1, so the first visit stops the scan and
    // the word stays empty.
    if (++k < n) return true;
    if (k == n) word.assign(s.substr(start, end - start));
    return false;
  });
  return word;
}

int WordPosition(int n, std::string_view s, const CharSet& delimiters) {
  int position = 0;
  int k = 0;
  ForEachWord(s, delimiters, [&](std::size_t start, std::size_t) {
    if (++k < n) return true;
    // start counts from 0, so 1 is added: word 2 of "ab cd" starts at index 3 and gives 4.
    if (k == n) position = static_cast<int>(start) + 1;
    return false;
  });
  return position;
}

bool StrToLong(std::string_view s, std::int32_t& value) {
  s = TrimTrailingSpaces(s);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string_view digits = s.substr(i);
  // Only trailing spaces were trimmed, so a leading space, an inner space or a bare sign is
  // rejected.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
  std::int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    // The bound is the magnitude of the most negative int32, and stopping there also keeps long
    // digit runs from overflowing v.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  // 2147483648 is rejected here, while -2147483648 passes.
  if (v > 2147483647LL) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool StrToReal(std::string_view s, double& value) {
  s = TrimTrailingSpaces(s);
  // The shape check rejects forms that from_chars would accept, such as "inf" or "nan", and allows
  // the leading '+' that is stripped next.
  if (!IsDecimalReal(s)) return false;
  // from_chars takes no leading '+'.
  std::string_view body = s;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  double v = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string LongToStr(std::int64_t n) { return std::to_string(n); }

std::string RealToStr(double x, int width, int decimals) { return Fixed(x, decimals, width); }

std::string CharStr(char c, int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

std::string LeftPad(std::string_view s, char c, int width) {
  std::string out;
  // A width no larger than the text, or a negative width, leaves s unchanged, and the check comes
  // before the size_t cast.
  if (width > 0 && s.size() < static_cast<std::size_t>(width)) {
    out.assign(static_cast<std::size_t>(width) - s.size(), c);
  }
  out.append(s);
  return out;
}

std::string FilterOut(std::string_view s, const CharSet& set) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (!InSet(set, c)) out.push_back(c);
  }
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string RemoveChar(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch != c) out.push_back(ch);
  }
  return out;
}

std::string RemoveLastChar(std::string_view s) {
  if (!s.empty()) s.remove_suffix(1);
  return std::string(s);
}

std::string AddBackslash(std::string_view path) {
  std::string out(path);
  if (out.empty()) return out;
  const char last = out.back();
  // A trailing ':' counts as a drive prefix, so "C:" stays "C:".
  if (last != '/' && last != '\\' && last != ':') out.push_back(PathSeparator);
  return out;
}

std::string ProgramFolder() {
  std::error_code ec;
  // /proc/self/exe is the Linux link to the running program; on failure the current folder is
  // used, then "./".
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return AddBackslash(exe.parent_path().string());
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) return AddBackslash(cwd.string());
  return std::string(".") + PathSeparator;
}

void ExchangeBlocks(void* a, void* b, std::size_t size) {
  if (a == b || size == 0) return;
  auto* pa = static_cast<unsigned char*>(a);
  auto* pb = static_cast<unsigned char*>(b);
  std::swap_ranges(pa, pa + size, pb);
}

namespace {
constexpr std::size_t kEmailCapacity = 70;
constexpr std::size_t kAddressOffset = 71;
constexpr std::size_t kAddressArea = ContactBlockSize - kAddressOffset;  // 70
constexpr std::size_t kAddressMax = kAddressArea - 1;                    // 69, plus the zero
constexpr char kLineEnd = '\r';
}  // namespace

void PackAddress(const std::vector<std::string>& lines, std::string_view email,
                 ContactBlock& block) {
  block.fill(0);
  // The e-mail is cut to 70 bytes, and its length is stored in byte 0 as in a short string.
  const std::size_t emailLength = std::min(email.size(), kEmailCapacity);
  block[0] = static_cast<std::uint8_t>(emailLength);
  std::memcpy(block.data() + 1, email.data(), emailLength);
  std::string joined;
  for (const std::string& line : lines) {
    joined += line;
    joined += kLineEnd;
  }
  // Cutting at 69 leaves byte 140 zero from the fill, so the area always ends in a terminator; the
  // cut can drop a line's final 13.
  if (joined.size() > kAddressMax) joined.resize(kAddressMax);
  std::memcpy(block.data() + kAddressOffset, joined.data(), joined.size());
}

void UnpackAddress(const ContactBlock& block, std::vector<std::string>& lines, std::string& email) {
  // A length byte above 70 is capped, so the copy stays inside bytes 1..70.
  const std::size_t emailLength = std::min<std::size_t>(block[0], kEmailCapacity);
  email.assign(reinterpret_cast<const char*>(block.data()) + 1, emailLength);
  const char* area = reinterpret_cast<const char*>(block.data()) + kAddressOffset;
  // strnlen stops at the zero or at the area's end, so a block with no zero still reads only 70
  // bytes.
  const std::size_t length = strnlen(area, kAddressArea);
  lines.clear();
  // With 13 as the only delimiter, consecutive 13s form no word, which is why empty lines vanish.
  ForEachWord(std::string_view(area, length), MakeCharSet(std::string(1, kLineEnd)),
              [&](std::size_t start, std::size_t end) {
                lines.emplace_back(area + start, end - start);
                return true;
              });
}

}  // namespace common
