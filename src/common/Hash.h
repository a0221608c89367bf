#pragma once
// A 64-bit FNV-1a hash of bytes: a fingerprint that ties files together (a
// network to the model it was trained on), not a protection against forgery.

#include <cstdint>
#include <string_view>

namespace common {

constexpr std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace common
