/*
 * Test helpers for the converter: a temporary folder whose / operator returns a file path inside
 * it through File, whole-file binary reading and writing, and RecordBuilder. RecordBuilder starts
 * as a zero-filled record of fixed size, and its chainable setters write little-endian fields at
 * given offsets. Writes outside the record throw std::out_of_range through std::string::at.
 */
#pragma once
// Small helpers of the converter tests: a temporary folder, whole-file
// reading and writing, and little-endian record building.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFolder.h"

namespace converter_test {

class TempDir : public ::testing_support::TempFolder {
 public:
  std::string operator/(const std::string& name) const { return File(name); }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  // Opening without app mode truncates any existing file, so the file ends up holding exactly
  // these bytes.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode reads the bytes as they are, with no newline translation.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record of fixed size, filled field by field in little-endian order.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::size_t size) : bytes_(size, '\0') {}
  RecordBuilder& U8(std::size_t at, int v) {
    // Only the low 8 bits of v are kept.
    bytes_.at(at) = static_cast<char>(v);
    return *this;
  }
  RecordBuilder& I16(std::size_t at, int v) {
    // The cast to uint16_t stores negative values in two's complement: -2 is written as 0xFE then
    // 0xFF.
    const auto u = static_cast<std::uint16_t>(v);
    bytes_.at(at) = static_cast<char>(u & 0xFF);
    bytes_.at(at + 1) = static_cast<char>(u >> 8);
    return *this;
  }
  RecordBuilder& F32(std::size_t at, float v) {
    // The float's IEEE bits are written low byte first, whatever the host byte order.
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_.at(at + i) = static_cast<char>(u >> (8 * i));
    return *this;
  }
  RecordBuilder& Text(std::size_t at, const std::string& s) {
    // The text is copied without a terminator. An offset past the end throws std::out_of_range.
    bytes_.replace(at, s.size(), s);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace converter_test
