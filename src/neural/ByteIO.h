#pragma once
// Little-endian encoding of the network file's fields, and the byte streams
// that the neuron records are written to and read from. Every read states its
// length and is checked against what is left, so a short or damaged file can
// never make a reader go past its data.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace neural {

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutI32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF64(std::uint8_t* p, double value) {
  const auto v = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int32_t GetI32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}
inline double GetF64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return std::bit_cast<double>(v);
}

// Where records are written. Write never fails by itself; a sink that meets
// an error remembers it and Failed() tells the caller at the end.
class TByteWriter {
 public:
  virtual ~TByteWriter() = default;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  virtual bool Failed() const { return false; }
};

class TMemoryWriter final : public TByteWriter {
 public:
  void Write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Where records are read from: a known number of bytes, consumed in order.
class TByteReader {
 public:
  virtual ~TByteReader() = default;
  // Fills `into` completely and returns true, or returns false (nothing is
  // consumed when fewer bytes than asked are left).
  virtual bool Read(std::span<std::uint8_t> into) = 0;
  virtual std::uint64_t Remaining() const = 0;
  virtual std::uint64_t Offset() const = 0;
};

class TMemoryReader final : public TByteReader {
 public:
  explicit TMemoryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Read(std::span<std::uint8_t> into) override {
    if (into.size() > Remaining()) return false;
    if (!into.empty()) std::memcpy(into.data(), bytes_.data() + offset_, into.size());
    offset_ += into.size();
    return true;
  }
  std::uint64_t Remaining() const override { return bytes_.size() - offset_; }
  std::uint64_t Offset() const override { return offset_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

// An open file of known size; the caller keeps and closes the FILE.
class TFileReader final : public TByteReader {
 public:
  TFileReader(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
  bool Read(std::span<std::uint8_t> into) override {
    if (into.size() > Remaining()) return false;
    const std::size_t got = std::fread(into.data(), 1, into.size(), file_);
    offset_ += got;
    return got == into.size();
  }
  std::uint64_t Remaining() const override { return offset_ < size_ ? size_ - offset_ : 0; }
  std::uint64_t Offset() const override { return offset_; }

 private:
  std::FILE* file_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
};

}  // namespace neural
