/*
 * Replays a plain loop's random draws on several threads. The constructor records the generator
 * before each item. Answer computes an item on a borrowed network copy, starting from that item's
 * recorded generator. Finish reruns the last item on the shared network and moves the caller's
 * generator to where the loop would leave it.
 */
#include "workflow/ParallelAnswers.h"

#include <array>

#include "common/BirthData.h"

namespace workflow {

TParallelAnswers::TParallelAnswers(neural::TNeuroNet& net, common::TRandom& random, int count,
                                   int draws)
    : net_(net), random_(random) {
  starts_.reserve(static_cast<std::size_t>(count > 0 ? count + 1 : 1));
  common::TRandom r = random;
  starts_.push_back(r);
  for (int i = 0; i < count; ++i) {
    // With draws 3, starts_[2] is random stepped 6 draws on.
    r.Discard(static_cast<std::uint64_t>(draws));
    starts_.push_back(r);
  }
}

double TParallelAnswers::Answer(int i, const neural::TInputAbstract& input) {
  std::unique_ptr<neural::TNeuroNet> copy =
      copies_.Take([&] { return std::make_unique<neural::TNeuroNet>(net_.Copy()); });
  common::TRandom noise = starts_[static_cast<std::size_t>(i)];
  std::array<double, 1> out{common::NotComputed};
  copy->Compute(input, out, noise);
  copies_.Give(std::move(copy));
  return out[0];
}

void TParallelAnswers::Finish(int done, const neural::TInputAbstract* lastInput) {
  if (done <= 0 || !lastInput) return;
  common::TRandom noise = starts_[static_cast<std::size_t>(done - 1)];
  std::array<double, 1> out{common::NotComputed};
  net_.Compute(*lastInput, out, noise);
  random_ = starts_[static_cast<std::size_t>(done)];
}

}  // namespace workflow
