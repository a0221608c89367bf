#include "common/Random.h"

#include <array>

namespace common {

namespace {

// Polynomials over GF(2) of degree below 256, bit i the coefficient of x^i;
// Wide has room for one more bit (degree 256).
using Poly = std::array<std::uint64_t, 4>;

bool Bit(const Poly& p, int i) { return (p[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1; }
void Flip(Poly& p, int i) { p[static_cast<std::size_t>(i / 64)] ^= std::uint64_t{1} << (i % 64); }

// The minimal polynomial of the state transition: degree 256 (the
// generator's period is 2^256 - 1, so its characteristic polynomial is
// primitive and is the minimal polynomial of any non-zero output bit
// sequence). Found by Berlekamp-Massey from 512 successive values of one
// bit of the state (`stateBit` steps the generator and gives that bit; the
// output bits are not linear in the state). Returned without its leading
// x^256 term: x^256 = low(x) modulo it.
template <class StateBit>
Poly TransitionPolynomial(StateBit&& stateBit) {
  constexpr int N = 512;
  std::array<std::uint8_t, N> s{};
  for (auto& b : s) b = stateBit();
  // Connection polynomials as bit vectors of N + 1 coefficients.
  std::array<std::uint8_t, N + 1> c{}, b{};
  c[0] = b[0] = 1;
  int l = 0, m = -1;
  for (int n = 0; n < N; ++n) {
    std::uint8_t d = s[static_cast<std::size_t>(n)];
    for (int i = 1; i <= l; ++i)
      d ^= c[static_cast<std::size_t>(i)] & s[static_cast<std::size_t>(n - i)];
    if (!d) continue;
    const auto t = c;
    for (int i = 0; i + n - m <= N; ++i)
      c[static_cast<std::size_t>(i + n - m)] ^= b[static_cast<std::size_t>(i)];
    if (2 * l <= n) {
      l = n + 1 - l;
      m = n;
      b = t;
    }
  }
  // c(x) = 1 + c1 x + ... + c256 x^256 is the reciprocal of the minimal
  // polynomial: P(x) = x^256 + c1 x^255 + ... + c256.
  Poly low{};
  for (int i = 0; i < 256; ++i)
    if (c[static_cast<std::size_t>(256 - i)]) Flip(low, i);
  return low;
}

// a x modulo P.
Poly TimesX(Poly a, const Poly& low) {
  const bool carry = Bit(a, 255);
  for (int w = 3; w > 0; --w) a[w] = (a[w] << 1) | (a[w - 1] >> 63);
  a[0] <<= 1;
  if (carry)
    for (int w = 0; w < 4; ++w) a[w] ^= low[w];
  return a;
}

// a b modulo P.
Poly Times(const Poly& a, const Poly& b, const Poly& low) {
  Poly r{};
  for (int i = 255; i >= 0; --i) {
    r = TimesX(r, low);
    if (Bit(b, i))
      for (int w = 0; w < 4; ++w) r[w] ^= a[w];
  }
  return r;
}

}  // namespace

void TRandom::Discard(std::uint64_t n) {
  // Below this many steps, stepping is as quick as the jump.
  constexpr std::uint64_t StepLimit = 4096;
  if (n < StepLimit) {
    for (std::uint64_t i = 0; i < n; ++i) Next();
    return;
  }
  static const Poly low = TransitionPolynomial([g = TRandom(1)]() mutable {
    g.Next();
    return static_cast<std::uint8_t>(g.s_[0] & 1);
  });
  // J(x) = x^n modulo P; then the state after n steps is J(T) applied to
  // the state, T the transition: the sum of T^j state over J's terms.
  Poly j{}, x{};
  Flip(j, 0);
  Flip(x, 1);
  for (std::uint64_t k = n; k > 0; k >>= 1) {
    if (k & 1) j = Times(j, x, low);
    x = Times(x, x, low);
  }
  std::uint64_t sum[4] = {0, 0, 0, 0};
  for (int i = 0; i < 256; ++i) {
    if (Bit(j, i))
      for (int w = 0; w < 4; ++w) sum[w] ^= s_[w];
    Next();
  }
  for (int w = 0; w < 4; ++w) s_[w] = sum[w];
}

}  // namespace common
