// RunOrdered: items computed on several threads, handed over in order, and
// an exception from any of the three callbacks reaches the caller.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "workflow/OrderedParallel.h"

namespace {

using workflow::RunOrdered;

TEST(RunOrdered, CommitsInIndexOrderOnAnyNumberOfThreads) {
  for (const int threads : {1, 2, 5}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::vector<int> squares(40, -1), order;
    const int committed = RunOrdered(
        40, threads, [&](int i) { squares[static_cast<std::size_t>(i)] = i * i; },
        [&](int i) { return i < 30; }, [&](int i) { order.push_back(squares[i]); });
    EXPECT_EQ(committed, 30);
    ASSERT_EQ(order.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i * i);
  }
}

// A throwing callback, whichever of the three, stops the run: the caller
// gets the exception (never std::terminate), the helpers are joined, and
// nothing from the failing item on is committed, in index order.
TEST(RunOrdered, AnExceptionInAnyCallbackReachesTheCaller) {
  enum class Where { Work, Before, Commit };
  for (const Where where : {Where::Work, Where::Before, Where::Commit}) {
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE("callback " + std::to_string(static_cast<int>(where)) + ", threads " +
                   std::to_string(threads));
      constexpr int kFailing = 7;
      std::vector<int> committed;
      const auto fail = [&](Where at, int i) {
        if (at == where && i == kFailing) throw std::runtime_error("item 7");
      };
      try {
        RunOrdered(
            200, threads, [&](int i) { fail(Where::Work, i); },
            [&](int i) {
              fail(Where::Before, i);
              return true;
            },
            [&](int i) {
              fail(Where::Commit, i);
              committed.push_back(i);
            });
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 7");
      }
      // A failed work item stops the commits as soon as the caller sees it,
      // which may be before item 7 is reached; the two others fail there.
      if (where == Where::Work)
        EXPECT_LE(committed.size(), static_cast<std::size_t>(kFailing));
      else
        EXPECT_EQ(committed.size(), static_cast<std::size_t>(kFailing));
      for (std::size_t i = 0; i < committed.size(); ++i)
        EXPECT_EQ(committed[i], static_cast<int>(i));
    }
  }
}

}  // namespace
