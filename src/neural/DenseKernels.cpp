// Two forms of each loop: plain loops that the compiler vectorises for the
// baseline instruction set, and, on processors with AVX2, hand-blocked loops
// that keep eight neurons' running sums in registers across all slots and
// test a whole block for overflow at once. Neither uses fused multiply-add
// (the library is built without floating-point contraction), so every sum
// and product is rounded as a double, exactly as in the per-connection loops.

#include "neural/DenseKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define KESTROVA_AVX2_KERNELS 1
#endif

namespace neural::kernels {

namespace {

static_assert(kFiniteMax == std::numeric_limits<double>::max());

// A comparison rather than std::isfinite, so that the loops vectorise.
inline bool Finite(double v) { return std::fabs(v) <= kFiniteMax; }

void PlainSums(const double* x, const double* w, int n, int m, double* sum) {
  std::fill(sum, sum + n, 0.0);
  for (int s = 0; s < m; ++s) {
    const double xs = x[s];
    const double* __restrict ws = w + static_cast<std::size_t>(s) * n;
    double* __restrict acc = sum;
    for (int j = 0; j < n; ++j) acc[j] = acc[j] + xs * ws[j];
  }
}

void PlainUpdate(const double* x, const double* rd, double momentum, int n, int m, double* w,
                 double* ch) {
  for (int s = 0; s < m; ++s) {
    const double xs = x[s];
    const std::size_t row = static_cast<std::size_t>(s) * n;
    const double* __restrict r = rd;
    double* __restrict ws = w + row;
    double* __restrict cs = ch + row;
    for (int h = 0; h < n; ++h) {
      const double change = r[h] * xs + momentum * cs[h];
      const double weight = ws[h] + change;
      cs[h] = Finite(change) ? change : cs[h];
      ws[h] = Finite(weight) ? weight : ws[h];
    }
  }
}

void PlainUpdateSums(const double* xOld, const double* rd, double momentum, const double* xNew,
                     int n, int m, double* w, double* ch, double* sum) {
  std::fill(sum, sum + n, 0.0);
  for (int s = 0; s < m; ++s) {
    const double xo = xOld[s], xn = xNew[s];
    const std::size_t row = static_cast<std::size_t>(s) * n;
    const double* __restrict r = rd;
    double* __restrict ws = w + row;
    double* __restrict cs = ch + row;
    double* __restrict acc = sum;
    for (int h = 0; h < n; ++h) {
      const double change = r[h] * xo + momentum * cs[h];
      const double weight = ws[h] + change;
      const double kept = Finite(weight) ? weight : ws[h];
      cs[h] = Finite(change) ? change : cs[h];
      ws[h] = kept;
      acc[h] = acc[h] + xn * kept;
    }
  }
}

#ifdef KESTROVA_AVX2_KERNELS

#define AVX2 __attribute__((target("avx2"), always_inline)) inline

using V4 = double __attribute__((vector_size(32)));
using M4 = long long __attribute__((vector_size(32)));

AVX2 V4 Load(const double* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
AVX2 void Store(double* p, V4 v) { std::memcpy(p, &v, sizeof v); }
AVX2 V4 Splat(double x) { return V4{x, x, x, x}; }
AVX2 bool AllFinite(V4 a, V4 b) {
  const V4 max = Splat(kFiniteMax);
  const M4 ok = (a <= max) & (a >= -max) & (b <= max) & (b >= -max);
  return __builtin_ia32_movmskpd256(reinterpret_cast<V4>(ok)) == 0xF;
}

// Eight neurons from column j0: their sums over all slots, kept in registers.
__attribute__((target("avx2"))) void SumsAvx2(const double* x, const double* w, int n, int m,
                                              double* sum) {
  int j0 = 0;
  for (; j0 + 8 <= n; j0 += 8) {
    V4 a = Splat(0), b = Splat(0);
    for (int s = 0; s < m; ++s) {
      const double* ws = w + static_cast<std::size_t>(s) * n + j0;
      const V4 xs = Splat(x[s]);
      a = a + xs * Load(ws);
      b = b + xs * Load(ws + 4);
    }
    Store(sum + j0, a);
    Store(sum + j0 + 4, b);
  }
  for (int j = j0; j < n; ++j) {
    double acc = 0;
    for (int s = 0; s < m; ++s) acc = acc + x[s] * w[static_cast<std::size_t>(s) * n + j];
    sum[j] = acc;
  }
}

// The update of eight neurons' slots, then their sums with the new weights.
// A block whose new weights are all finite (then so are its changes) is
// stored as computed; any other goes connection by connection.
__attribute__((target("avx2"))) void UpdateSumsAvx2(const double* xOld, const double* rd,
                                                    double momentum, const double* xNew, int n,
                                                    int m, double* w, double* ch, double* sum) {
  const V4 mom = Splat(momentum);
  int j0 = 0;
  for (; j0 + 8 <= n; j0 += 8) {
    const V4 ra = Load(rd + j0), rb = Load(rd + j0 + 4);
    V4 a = Splat(0), b = Splat(0);
    for (int s = 0; s < m; ++s) {
      const std::size_t at = static_cast<std::size_t>(s) * n + j0;
      double* ws = w + at;
      double* cs = ch + at;
      const V4 xo = Splat(xOld[s]);
      const V4 ca = ra * xo + mom * Load(cs), cb = rb * xo + mom * Load(cs + 4);
      V4 wa = Load(ws) + ca, wb = Load(ws + 4) + cb;
      if (AllFinite(wa, wb)) {
        Store(cs, ca);
        Store(cs + 4, cb);
        Store(ws, wa);
        Store(ws + 4, wb);
      } else {
        for (int k = 0; k < 8; ++k) UpdateOne(rd[j0 + k], xOld[s], momentum, ws[k], cs[k]);
        wa = Load(ws);
        wb = Load(ws + 4);
      }
      const V4 xn = Splat(xNew[s]);
      a = a + xn * wa;
      b = b + xn * wb;
    }
    Store(sum + j0, a);
    Store(sum + j0 + 4, b);
  }
  for (int j = j0; j < n; ++j) {
    double acc = 0;
    for (int s = 0; s < m; ++s) {
      const std::size_t at = static_cast<std::size_t>(s) * n + j;
      UpdateOne(rd[j], xOld[s], momentum, w[at], ch[at]);
      acc = acc + xNew[s] * w[at];
    }
    sum[j] = acc;
  }
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

#endif  // KESTROVA_AVX2_KERNELS

}  // namespace

void DenseSums(const double* x, const double* w, int n, int m, double* sum) {
#ifdef KESTROVA_AVX2_KERNELS
  if (HasAvx2()) return SumsAvx2(x, w, n, m, sum);
#endif
  PlainSums(x, w, n, m, sum);
}

void DenseUpdate(const double* x, const double* rd, double momentum, int n, int m, double* w,
                 double* ch) {
  PlainUpdate(x, rd, momentum, n, m, w, ch);
}

void DenseUpdateSums(const double* xOld, const double* rd, double momentum, const double* xNew,
                     int n, int m, double* w, double* ch, double* sum) {
#ifdef KESTROVA_AVX2_KERNELS
  if (HasAvx2()) return UpdateSumsAvx2(xOld, rd, momentum, xNew, n, m, w, ch, sum);
#endif
  PlainUpdateSums(xOld, rd, momentum, xNew, n, m, w, ch, sum);
}

std::vector<TDenseVariant> DenseVariants() {
  std::vector<TDenseVariant> variants{{"plain", &PlainSums, &PlainUpdateSums}};
#ifdef KESTROVA_AVX2_KERNELS
  if (HasAvx2()) variants.push_back({"avx2", &SumsAvx2, &UpdateSumsAvx2});
#endif
  return variants;
}

}  // namespace neural::kernels
