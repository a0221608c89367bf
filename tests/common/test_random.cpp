// The generator's jump: Discard(n) leaves it as n calls of Next() would,
// for counts stepped over and counts jumped over.

#include <gtest/gtest.h>

#include "common/Random.h"

namespace common {
namespace {

TEST(Random, DiscardGoesWhereTheDrawsGo) {
  for (const std::uint64_t n :
       {0ull, 1ull, 255ull, 4095ull, 4096ull, 4097ull, 100000ull, 1234567ull}) {
    SCOPED_TRACE(n);
    for (const std::uint64_t seed : {1ull, 99ull}) {
      TRandom stepped(seed), jumped(seed);
      for (std::uint64_t i = 0; i < n; ++i) stepped.Next();
      jumped.Discard(n);
      EXPECT_TRUE(jumped == stepped);
      EXPECT_EQ(jumped.Next(), stepped.Next());
    }
  }
}

TEST(Random, JumpsAddUp) {
  TRandom once(5), twice(5);
  once.Discard(3000000);
  twice.Discard(1000000);
  twice.Discard(2000000);
  EXPECT_TRUE(once == twice);
}

}  // namespace
}  // namespace common
