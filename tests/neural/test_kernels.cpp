// The dense loops, in every form this processor runs, against the
// connection-by-connection arithmetic: the same bits, overflow included.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "common/Random.h"
#include "neural/DenseKernels.h"

namespace neural::kernels {
namespace {

constexpr double Big = std::numeric_limits<double>::max();

// memcmp compares bit patterns, so a NaN matches only an identical NaN and -0 differs from 0. The
// empty test keeps memcmp away from the data of empty vectors.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// A layer has n neurons and m slots. w and ch hold one entry per slot and neuron at s x n + j,
// xOld feeds the update, xNew feeds the sums, and rd holds one value per neuron.
struct Layer {
  int n, m;
  std::vector<double> xOld, xNew, rd, w, ch;
};

Layer RandomLayer(int n, int m, std::uint64_t seed) {
  common::TRandom random(seed);
  // u(scale) gives a value in [-scale/2, scale/2).
  const auto u = [&](double scale) { return (random.Uniform() - 0.5) * scale; };
  Layer l{n, m, {}, {}, {}, {}, {}};
  for (int s = 0; s < m; ++s) {
    // About 30% of the inputs are 1, and the rest are small values below 0.01.
    l.xOld.push_back(random.Uniform() < 0.3 ? 1.0 : 0.01 * random.Uniform());
    l.xNew.push_back(random.Uniform() < 0.3 ? 1.0 : 0.01 * random.Uniform());
  }
  for (int j = 0; j < n; ++j) l.rd.push_back(u(0.02));
  for (int k = 0; k < n * m; ++k) {
    l.w.push_back(u(0.8));
    l.ch.push_back(u(0.01));
  }
  return l;
}

// Slot by slot for each neuron, as the per-connection loops do.
void ReferenceUpdateSums(Layer& l, double momentum, std::vector<double>& sum) {
  sum.assign(static_cast<std::size_t>(l.n), 0.0);
  // The loop goes neuron by neuron, with slots in ascending order. Each weight is updated first
  // and the new weight enters the sum, and this summing order fixes the rounding the dense forms
  // must reproduce.
  for (int j = 0; j < l.n; ++j) {
    double acc = 0;
    for (int s = 0; s < l.m; ++s) {
      const std::size_t at = static_cast<std::size_t>(s) * l.n + j;
      UpdateOne(l.rd[j], l.xOld[s], momentum, l.w[at], l.ch[at]);
      acc = acc + l.xNew[s] * l.w[at];
    }
    sum[j] = acc;
  }
}

TEST(DenseKernels, EveryFormGivesTheConnectionByConnectionBits) {
  struct Shape {
    int n, m;
  };
  // The neuron counts fall below, at and beyond multiples of eight, and one shape has no slots,
  // whose sums must come out 0.
  const Shape shapes[] = {{1, 5},  {3, 0},  {8, 7},   {13, 40}, {24, 669},
                          {21, 3}, {32, 9}, {45, 17}, {70, 6}};
  for (const TDenseVariant& variant : DenseVariants()) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(testing::Message()
                   << variant.Name << ", " << shape.n << " neurons, " << shape.m << " slots");
      Layer expected = RandomLayer(shape.n, shape.m, 5);
      // n x m > 20 makes index 9 and its neighbour 8 exist. The last index, n x m - 1, is the last
      // neuron's last slot.
      if (shape.n * shape.m > 20) {
        // A change that overflows, and a weight that overflows after a
        // finite change, inside an eight-neuron block and in the tail.
        for (const int k : {9, shape.n * shape.m - 1}) {
          expected.ch[k] = Big;
          expected.w[k - 1] = Big / 2;
          // With momentum 2, the change at k becomes rd x + 2 x Big, which overflows and is not
          // stored. At k - 1 the change comes out finite and is stored, but Big / 2 plus that
          // change overflows, so the weight keeps its value.
          expected.ch[k - 1] = 0.6e308;
        }
      }
      Layer got = expected;
      // The sums are filled with -1 so that a sum the form never writes shows up.
      std::vector<double> expectedSum, gotSum(static_cast<std::size_t>(shape.n), -1.0);
      ReferenceUpdateSums(expected, 2.0, expectedSum);
      variant.UpdateSums(got.xOld.data(), got.rd.data(), 2.0, got.xNew.data(), shape.n, shape.m,
                         got.w.data(), got.ch.data(), gotSum.data());
      EXPECT_TRUE(SameBits(got.w, expected.w));
      EXPECT_TRUE(SameBits(got.ch, expected.ch));
      EXPECT_TRUE(SameBits(gotSum, expectedSum));

      // The sums alone, over the updated weights.
      std::vector<double> sums(static_cast<std::size_t>(shape.n), -1.0);
      // The fused pass sums over the weights it has just updated, so summing the updated weights
      // again must give the same bits.
      variant.Sums(got.xNew.data(), got.w.data(), shape.n, shape.m, sums.data());
      EXPECT_TRUE(SameBits(sums, expectedSum));
    }
  }
}

// The forms that draw the inputs inside the pass: the same draws, in the same
// order, as drawing first and summing after, and the generator left where
// the draws end.
TEST(DenseKernels, DrawingInsideThePassGivesTheSameInputsAndSums) {
  for (const TDenseVariant& variant : DenseVariants()) {
    for (const int n : {0, 1, 8, 24, 37, 70}) {
      SCOPED_TRACE(testing::Message() << variant.Name << ", " << n << " neurons");
      const int m = 53;
      const Layer start = RandomLayer(n, m, 11);
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(m));
      common::TRandom pick(3);
      // About a fifth of the inputs are 1, and the rest are 0.
      for (auto& b : bytes) b = pick.Uniform() < 0.2 ? 1 : 0;
      const double amplitude[2] = {0.01, 0.25};

      // Expected: draw first, then the connection-by-connection loops.
      Layer expected = start;
      common::TRandom expectedRandom(21);
      for (int s = 0; s < m; ++s)
        expected.xNew[s] = NoisyInput(bytes[s], amplitude, expectedRandom);
      std::vector<double> expectedSum;
      ReferenceUpdateSums(expected, 0.9, expectedSum);

      Layer got = start;
      common::TRandom gotRandom(21);
      std::vector<double> drawn(static_cast<std::size_t>(m), -1.0);
      // The form writes the inputs it draws to drawn, which must then equal the inputs drawn in
      // advance.
      TNoisyInputs in{bytes.data(), {amplitude[0], amplitude[1]}, &gotRandom, drawn.data()};
      std::vector<double> gotSum(static_cast<std::size_t>(n), -1.0);
      variant.UpdateNoisySums(got.xOld.data(), got.rd.data(), 0.9, in, n, m, got.w.data(),
                              got.ch.data(), gotSum.data());
      EXPECT_TRUE(SameBits(drawn, expected.xNew));
      EXPECT_TRUE(SameBits(got.w, expected.w));
      EXPECT_TRUE(SameBits(got.ch, expected.ch));
      EXPECT_TRUE(SameBits(gotSum, expectedSum));
      // Equal next values show that both generators took the same number of draws.
      EXPECT_EQ(gotRandom.Next(), expectedRandom.Next());

      // Sums alone over the updated weights, with the next draws.
      common::TRandom sumsRandom(22), drawRandom(22);
      std::vector<double> xs(static_cast<std::size_t>(m));
      for (int s = 0; s < m; ++s) xs[s] = NoisyInput(bytes[s], amplitude, drawRandom);
      std::vector<double> reference(static_cast<std::size_t>(n), -1.0), sums(reference);
      variant.Sums(xs.data(), got.w.data(), n, m, reference.data());
      TNoisyInputs next{bytes.data(), {amplitude[0], amplitude[1]}, &sumsRandom, drawn.data()};
      variant.NoisySums(next, got.w.data(), n, m, sums.data());
      EXPECT_TRUE(SameBits(drawn, xs));
      EXPECT_TRUE(SameBits(sums, reference));
      EXPECT_EQ(sumsRandom.Next(), drawRandom.Next());
    }
  }
}

TEST(DenseKernels, OverflowCasesBehaveAsDocumented) {
  double w = 1, ch = Big;
  UpdateOne(0.5, 1.0, 2.0, w, ch);
  EXPECT_EQ(w, 1.0);
  // 0.5 x 1 + 2 x Big overflows, so neither the weight nor the change is touched.
  EXPECT_EQ(ch, Big) << "a change that overflows is not stored";

  w = Big / 2;
  ch = 0.6e308;
  UpdateOne(0.5, 1.0, 2.0, w, ch);
  EXPECT_EQ(w, Big / 2) << "nor a weight that overflows";
  // The change is rd x x + momentum x ch = 0.5 x 1 + 2 x 0.6e308 = 0.5 + 1.2e308. It is finite and
  // stored, but adding it to Big / 2 (about 0.9e308) passes the maximum of about 1.8e308, so the
  // weight keeps its value.
  EXPECT_EQ(ch, 0.5 + 1.2e308);
}

}  // namespace
}  // namespace neural::kernels
