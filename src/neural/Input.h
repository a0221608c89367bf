#pragma once
// Input sources: what the network reads before each forward pass. A source
// tells how many inputs there are and the value of each, counted from 1. The
// caller owns the source; the network only reads it during Compute (and
// BuildNetwork, for the count) and keeps the values it read.

#include <cstdint>
#include <span>
#include <string>

namespace neural {

class TInputAbstract {
 public:
  virtual ~TInputAbstract() = default;

  virtual std::int32_t InputCount() const = 0;
  // The value of input i, 1 <= i <= InputCount(). 1e10 (common::NotComputed)
  // marks a missing value; the network feeds it as 0.5.
  virtual double InputValue(std::int32_t i) const = 0;
  // A name for input i. Nothing in the engine calls it.
  virtual std::string InputName(std::int32_t i) const = 0;

  // Sources whose values are bytes (a factor vector of 0/1 per event) may
  // show them directly: InputCount() bytes, byte i-1 being InputValue(i).
  // The network then reads the bytes instead of calling InputValue, with
  // the same result. Null when the source has no such view.
  virtual const std::uint8_t* InputBytes() const { return nullptr; }
};

// A source that only knows its count: sizes the input layer of a network
// read from a file. It has no values or names; asking for one is a
// programming error and throws std::logic_error.
class TInputSimple final : public TInputAbstract {
 public:
  explicit TInputSimple(std::int32_t count) : count_(count) {}
  std::int32_t InputCount() const override { return count_; }
  double InputValue(std::int32_t i) const override;
  std::string InputName(std::int32_t i) const override;

 private:
  std::int32_t count_;
};

// `count` inputs of which only input `index` is on (1.0), the others 0.0;
// an index of 0 or beyond the count leaves all of them off. Measures what
// one event alone does to the network's answer. No names (std::logic_error).
class TInputSingleForFindWeight final : public TInputAbstract {
 public:
  TInputSingleForFindWeight(std::int32_t count, std::int32_t index)
      : count_(count), index_(index) {}
  std::int32_t InputCount() const override { return count_; }
  double InputValue(std::int32_t i) const override { return i == index_ ? 1.0 : 0.0; }
  std::string InputName(std::int32_t i) const override;

 private:
  std::int32_t count_;
  std::int32_t index_;
};

// A source over a vector of bytes, one per input (a person's factors: 1 when
// the event holds, 0 when not). The bytes are not copied: they must outlive
// the source. Values outside 1..count read as 0. Names are empty; a source
// that has names (the natal person's) derives from this one and gives them.
class TInputBytes : public TInputAbstract {
 public:
  explicit TInputBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::int32_t InputCount() const override;
  double InputValue(std::int32_t i) const override;
  std::string InputName(std::int32_t) const override { return {}; }
  const std::uint8_t* InputBytes() const override { return bytes_.data(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace neural
