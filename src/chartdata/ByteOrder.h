#pragma once
// Little-endian reading and writing of the fixed-size records of the chart
// files, field by field, independent of the host's byte order and of the
// compiler's struct layout. Every access is bounds-checked against the
// block it works on: a reader past the end yields zeros and remembers it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace chartdata {

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> block) : block_(block) {}

  void U8(std::uint8_t v) { Put(v, 1); }
  void I16(std::int16_t v) { Put(static_cast<std::uint16_t>(v), 2); }
  void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
  void F64(double v) { Put(std::bit_cast<std::uint64_t>(v), 8); }
  void Bytes(const void* data, std::size_t n) {
    if (!Fits(n)) return;
    std::memcpy(block_.data() + pos_, data, n);
    pos_ += n;
  }
  void Fill(std::uint8_t value, std::size_t n) {
    if (!Fits(n)) return;
    std::memset(block_.data() + pos_, value, n);
    pos_ += n;
  }
  // Moves to an absolute offset inside the block.
  void Seek(std::size_t pos) {
    if (pos <= block_.size())
      pos_ = pos;
    else
      overrun_ = true;
  }

  std::size_t Position() const { return pos_; }
  bool Overrun() const { return overrun_; }

 private:
  bool Fits(std::size_t n) {
    if (n > block_.size() - pos_) {
      overrun_ = true;
      return false;
    }
    return true;
  }
  void Put(std::uint64_t v, std::size_t n) {
    if (!Fits(n)) return;
    for (std::size_t i = 0; i < n; ++i) block_[pos_ + i] = static_cast<std::uint8_t>(v >> (8 * i));
    pos_ += n;
  }

  std::span<std::uint8_t> block_;
  std::size_t pos_ = 0;
  bool overrun_ = false;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> block) : block_(block) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
  std::int16_t I16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Get(2))); }
  std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(4))); }
  double F64() { return std::bit_cast<double>(Get(8)); }
  void Bytes(void* data, std::size_t n) {
    if (!Fits(n)) {
      std::memset(data, 0, n);
      return;
    }
    std::memcpy(data, block_.data() + pos_, n);
    pos_ += n;
  }
  void Skip(std::size_t n) {
    if (Fits(n)) pos_ += n;
  }
  void Seek(std::size_t pos) {
    if (pos <= block_.size())
      pos_ = pos;
    else
      overrun_ = true;
  }

  std::size_t Position() const { return pos_; }
  bool Overrun() const { return overrun_; }

 private:
  bool Fits(std::size_t n) {
    if (n > block_.size() - pos_) {
      overrun_ = true;
      return false;
    }
    return true;
  }
  std::uint64_t Get(std::size_t n) {
    if (!Fits(n)) return 0;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
      v |= static_cast<std::uint64_t>(block_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }

  std::span<const std::uint8_t> block_;
  std::size_t pos_ = 0;
  bool overrun_ = false;
};

}  // namespace chartdata
