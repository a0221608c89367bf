#pragma once
// A length-prefixed string of fixed capacity, as the chart records store
// their texts: one length byte, then up to Capacity bytes. Trivially
// copyable, so the records that hold it are plain blocks.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace common {

template <std::size_t Capacity>
struct ShortString {
  static_assert(Capacity <= 255, "a short string's length is one byte");
  std::uint8_t len = 0;
  char chars[Capacity] = {};

  ShortString() = default;
  ShortString(std::string_view s) { Assign(s); }  // NOLINT: implicit on purpose

  // Longer texts are cut to the capacity.
  void Assign(std::string_view s) {
    len = static_cast<std::uint8_t>(std::min(s.size(), Capacity));
    if (len > 0) std::memcpy(chars, s.data(), len);
    std::memset(chars + len, 0, Capacity - len);
  }
  std::string_view View() const { return {chars, len}; }
  std::string Str() const { return std::string(chars, len); }
  bool Empty() const { return len == 0; }
  static constexpr std::size_t capacity = Capacity;

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.View() == b.View();
  }
};

}  // namespace common
