// Three forms of each loop: plain loops that the compiler vectorises for the
// baseline instruction set; on processors with AVX2, hand-blocked loops that
// keep eight neurons' running sums in registers across all slots and test a
// whole block for overflow at once; on processors with AVX-512, loops that
// take up to 32 neurons per pass over the slots. None uses fused
// multiply-add (the library is built without floating-point contraction), so
// every sum and product is rounded as a double, exactly as in the
// per-connection loops.

#include "neural/DenseKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

// AVX-512: every neuron of a chunk of up to 32 (four vectors of eight, the
// last one masked) in one pass over the slots, so that a slot's row of
// weights is read once and the chunk's running sums stay in registers. A
// small hidden layer (24 neurons: three vectors) is one chunk.
#define AVX512 __attribute__((target("avx512f,avx512dq,prfchw")))

// The rows of weights and changes are asked for this many slots ahead, for
// writing: the pass is bound by the traffic between the caches.
constexpr int kAhead = 4;

constexpr int Lanes512 = 8;
constexpr int Chunk512 = 4 * Lanes512;

// The mask of vector v of a chunk of `width` neurons.
AVX512 inline __mmask8 LaneMask(int v, int width) {
  const int left = width - v * Lanes512;
  return left >= Lanes512 ? static_cast<__mmask8>(0xFF) : static_cast<__mmask8>((1u << left) - 1);
}

// Vector v of a chunk: loads and stores under the chunk's mask when its last
// vector is partial (Tail), plain ones otherwise.
template <bool Tail>
AVX512 inline __m512d LoadLanes(const double* p, __mmask8 mask) {
  if constexpr (Tail) return _mm512_maskz_loadu_pd(mask, p);
  return _mm512_loadu_pd(p);
}
template <bool Tail>
AVX512 inline void StoreLanes(double* p, __mmask8 mask, __m512d v) {
  if constexpr (Tail)
    _mm512_mask_storeu_pd(p, mask, v);
  else
    _mm512_storeu_pd(p, v);
}

// Infinities and NaNs (quiet and signalling) for vfpclasspd.
constexpr int NotFiniteClass = 0x01 | 0x08 | 0x10 | 0x80;

// The input of slot s: read from an array, or drawn (see NoisyInput) and
// written to one, in slot order, on the first chunk's pass.
struct TReadRows {
  const double* x;
  double operator()(int s) const { return x[s]; }
};
struct TDrawRows {
  const std::uint8_t* bytes;
  const double* amplitude;  // not in the object: indexed, it would keep the object in memory
  common::TRandom random;
  double* out;
  double operator()(int s) {
    const double v = NoisyInput(bytes[s], amplitude, random);
    out[s] = v;
    return v;
  }
};

template <int V, bool Tail, class Rows>
AVX512 void SumsChunk512(Rows& rowsOut, const double* w, int n, int m, int j0, int width,
                         double* sum) {
  Rows rows = rowsOut;  // a local copy stays in registers
  __mmask8 mask[V];
  __m512d acc[V];
  for (int v = 0; v < V; ++v) {
    mask[v] = LaneMask(v, width);
    acc[v] = _mm512_setzero_pd();
  }
  for (int s = 0; s < m; ++s) {
    const double* ws = w + static_cast<std::size_t>(s) * n + j0;
    const __m512d xs = _mm512_set1_pd(rows(s));
    for (int v = 0; v < V; ++v)
      acc[v] =
          _mm512_add_pd(acc[v], _mm512_mul_pd(xs, LoadLanes<Tail>(ws + v * Lanes512, mask[v])));
  }
  for (int v = 0; v < V; ++v) StoreLanes<Tail>(sum + j0 + v * Lanes512, mask[v], acc[v]);
  rowsOut = rows;
}

// A slot of a chunk whose new weights are not all finite, connection by
// connection.
__attribute__((noinline)) void UpdateRowOneByOne(const double* rd, double x, double momentum,
                                                 int width, double* ws, double* cs) {
  for (int k = 0; k < width; ++k) UpdateOne(rd[k], x, momentum, ws[k], cs[k]);
}

// The update of a chunk's slots, then their sums with the new weights. A
// slot whose new weights are all finite (then so are its changes) is stored
// as computed; any other goes connection by connection.
template <int V, bool Tail, class Rows>
AVX512 void UpdateSumsChunk512(const double* xOld, const double* rd, double momentum, Rows& rowsOut,
                               int n, int m, int j0, int width, double* w, double* ch,
                               double* sum) {
  Rows rows = rowsOut;  // a local copy stays in registers
  __mmask8 mask[V];
  __m512d r[V], acc[V];
  const __m512d mom = _mm512_set1_pd(momentum);
  for (int v = 0; v < V; ++v) {
    mask[v] = LaneMask(v, width);
    r[v] = _mm512_maskz_loadu_pd(mask[v], rd + j0 + v * Lanes512);
    acc[v] = _mm512_setzero_pd();
  }
  for (int s = 0; s < m; ++s) {
    const std::size_t at = static_cast<std::size_t>(s) * n + j0;
    double* ws = w + at;
    double* cs = ch + at;
    const __m512d xo = _mm512_set1_pd(xOld[s]);
    if (s + kAhead < m) {
      for (int v = 0; v < V; ++v) {
        __builtin_prefetch(ws + kAhead * n + v * Lanes512, 1, 3);
        __builtin_prefetch(cs + kAhead * n + v * Lanes512, 1, 3);
      }
    }
    __m512d change[V], weight[V];
    __mmask8 bad = 0;
    for (int v = 0; v < V; ++v) {
      change[v] = _mm512_add_pd(_mm512_mul_pd(r[v], xo),
                                _mm512_mul_pd(mom, LoadLanes<Tail>(cs + v * Lanes512, mask[v])));
      weight[v] = _mm512_add_pd(LoadLanes<Tail>(ws + v * Lanes512, mask[v]), change[v]);
      bad |= _mm512_fpclass_pd_mask(weight[v], NotFiniteClass);
    }
    if (__builtin_expect(bad == 0, 1)) {
      for (int v = 0; v < V; ++v) {
        StoreLanes<Tail>(cs + v * Lanes512, mask[v], change[v]);
        StoreLanes<Tail>(ws + v * Lanes512, mask[v], weight[v]);
      }
    } else {
      UpdateRowOneByOne(rd + j0, xOld[s], momentum, width, ws, cs);
      for (int v = 0; v < V; ++v) weight[v] = LoadLanes<Tail>(ws + v * Lanes512, mask[v]);
    }
    const __m512d xn = _mm512_set1_pd(rows(s));
    for (int v = 0; v < V; ++v) acc[v] = _mm512_add_pd(acc[v], _mm512_mul_pd(xn, weight[v]));
  }
  for (int v = 0; v < V; ++v) StoreLanes<Tail>(sum + j0 + v * Lanes512, mask[v], acc[v]);
  rowsOut = rows;
}

// Runs kernel.template operator()<V, Tail>(rows, j0, width) for each chunk
// of up to 32 neurons: V vectors, the last one partial when Tail.
template <int V, class Kernel, class Rows>
void RunChunk(Kernel& kernel, Rows& rows, int j0, int width) {
  if constexpr (V < 4) {
    if (width > V * Lanes512) return RunChunk<V + 1>(kernel, rows, j0, width);
  }
  if (width % Lanes512 != 0)
    kernel.template operator()<V, true>(rows, j0, width);
  else
    kernel.template operator()<V, false>(rows, j0, width);
}

// The chunks of a pass over inputs x.
template <class Kernel>
void ChunksReading(const double* x, int n, Kernel&& kernel) {
  TReadRows read{x};
  for (int j0 = 0; j0 < n; j0 += Chunk512)
    RunChunk<1>(kernel, read, j0, std::min(Chunk512, n - j0));
}

// The chunks of a pass that draws its inputs: the first chunk draws them,
// the others read what it wrote.
template <class Kernel>
void ChunksDrawing(TNoisyInputs& in, int n, int m, Kernel&& kernel) {
  if (n == 0) return DrawInputs(in, m);
  TDrawRows draw{in.Bytes, in.Amplitude, *in.Random, in.Out};
  RunChunk<1>(kernel, draw, 0, std::min(Chunk512, n));
  *in.Random = draw.random;
  TReadRows read{in.Out};
  for (int j0 = Chunk512; j0 < n; j0 += Chunk512)
    RunChunk<1>(kernel, read, j0, std::min(Chunk512, n - j0));
}

void SumsAvx512(const double* x, const double* w, int n, int m, double* sum) {
  ChunksReading(x, n, [&]<int V, bool Tail>(auto& rows, int j0, int width) {
    SumsChunk512<V, Tail>(rows, w, n, m, j0, width, sum);
  });
}

void UpdateSumsAvx512(const double* xOld, const double* rd, double momentum, const double* xNew,
                      int n, int m, double* w, double* ch, double* sum) {
  ChunksReading(xNew, n, [&]<int V, bool Tail>(auto& rows, int j0, int width) {
    UpdateSumsChunk512<V, Tail>(xOld, rd, momentum, rows, n, m, j0, width, w, ch, sum);
  });
}

void NoisySumsAvx512(TNoisyInputs& in, const double* w, int n, int m, double* sum) {
  ChunksDrawing(in, n, m, [&]<int V, bool Tail>(auto& rows, int j0, int width) {
    SumsChunk512<V, Tail>(rows, w, n, m, j0, width, sum);
  });
}

void UpdateNoisySumsAvx512(const double* xOld, const double* rd, double momentum, TNoisyInputs& in,
                           int n, int m, double* w, double* ch, double* sum) {
  ChunksDrawing(in, n, m, [&]<int V, bool Tail>(auto& rows, int j0, int width) {
    UpdateSumsChunk512<V, Tail>(xOld, rd, momentum, rows, n, m, j0, width, w, ch, sum);
  });
}

bool HasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512dq") != 0;
  }();
  return has;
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

void DrawInputs(TNoisyInputs& in, int m) {
  // The generator works on a local copy so that its state stays in registers.
  common::TRandom random = *in.Random;
  for (int s = 0; s < m; ++s) in.Out[s] = NoisyInput(in.Bytes[s], in.Amplitude, random);
  *in.Random = random;
}

namespace {

template <auto Sums>
void DrawThenSums(TNoisyInputs& in, const double* w, int n, int m, double* sum) {
  DrawInputs(in, m);
  Sums(in.Out, w, n, m, sum);
}

template <auto UpdateSums>
void DrawThenUpdateSums(const double* xOld, const double* rd, double momentum, TNoisyInputs& in,
                        int n, int m, double* w, double* ch, double* sum) {
  DrawInputs(in, m);
  UpdateSums(xOld, rd, momentum, in.Out, n, m, w, ch, sum);
}

const std::vector<TDenseVariant>& Variants() {
  static const std::vector<TDenseVariant> variants = [] {
    std::vector<TDenseVariant> v{{"plain", &PlainSums, &PlainUpdateSums, &DrawThenSums<PlainSums>,
                                  &DrawThenUpdateSums<PlainUpdateSums>}};
#ifdef KESTROVA_AVX2_KERNELS
    if (HasAvx2())
      v.push_back({"avx2", &SumsAvx2, &UpdateSumsAvx2, &DrawThenSums<SumsAvx2>,
                   &DrawThenUpdateSums<UpdateSumsAvx2>});
    if (HasAvx512())
      v.push_back(
          {"avx512", &SumsAvx512, &UpdateSumsAvx512, &NoisySumsAvx512, &UpdateNoisySumsAvx512});
#endif
    return v;
  }();
  return variants;
}

// The fastest form: the last one.
const TDenseVariant& Best() {
  static const TDenseVariant& best = Variants().back();
  return best;
}

}  // namespace

void DenseSums(const double* x, const double* w, int n, int m, double* sum) {
  Best().Sums(x, w, n, m, sum);
}

void DenseUpdate(const double* x, const double* rd, double momentum, int n, int m, double* w,
                 double* ch) {
  PlainUpdate(x, rd, momentum, n, m, w, ch);
}

void DenseUpdateSums(const double* xOld, const double* rd, double momentum, const double* xNew,
                     int n, int m, double* w, double* ch, double* sum) {
  Best().UpdateSums(xOld, rd, momentum, xNew, n, m, w, ch, sum);
}

void DenseNoisySums(TNoisyInputs& in, const double* w, int n, int m, double* sum) {
  Best().NoisySums(in, w, n, m, sum);
}

void DenseUpdateNoisySums(const double* xOld, const double* rd, double momentum, TNoisyInputs& in,
                          int n, int m, double* w, double* ch, double* sum) {
  Best().UpdateNoisySums(xOld, rd, momentum, in, n, m, w, ch, sum);
}

std::vector<TDenseVariant> DenseVariants() { return Variants(); }

}  // namespace neural::kernels
