#pragma once
// The one source of random numbers: a seeded generator object that callers
// pass in. Windows seed it from the clock, the command line and tests from a
// fixed seed, so a study is reproducible from its seed. (xoshiro256**, seeded
// through splitmix64; the same sequence on every platform.)

#include <cstdint>

namespace common {

class TRandom {
 public:
  explicit TRandom(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) {
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      s = z ^ (z >> 31);
    }
  }
  std::uint64_t SeedUsed() const { return seed_; }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // The generator as n calls of Next() would leave it, without making the
  // numbers: a few steps are stepped over, many jumped over in about as
  // much time as 256 steps (the state's transition is linear over GF(2),
  // so n steps are a polynomial of degree below 256 in it). For handing a
  // stream's later parts to other threads.
  void Discard(std::uint64_t n);

  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  // Uniform whole number in [0, n); 0 when n <= 0.
  std::int64_t Below(std::int64_t n) {
    if (n <= 0) return 0;
    // Lemire's multiply-shift with rejection: no modulo bias.
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    unsigned __int128 m = static_cast<unsigned __int128>(Next()) * range;
    std::uint64_t low = static_cast<std::uint64_t>(m);
    if (low < range) {
      const std::uint64_t threshold = -range % range;
      while (low < threshold) {
        m = static_cast<unsigned __int128>(Next()) * range;
        low = static_cast<std::uint64_t>(m);
      }
    }
    return static_cast<std::int64_t>(m >> 64);
  }

 public:
  // Same state: the same numbers from here on (the seed is not compared).
  friend bool operator==(const TRandom& a, const TRandom& b) {
    return a.s_[0] == b.s_[0] && a.s_[1] == b.s_[1] && a.s_[2] == b.s_[2] && a.s_[3] == b.s_[3];
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
  std::uint64_t seed_ = 1;
};

}  // namespace common
