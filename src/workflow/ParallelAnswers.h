#pragma once
// The network's answers for independent items (charts, persons, rows) on
// several threads, exactly as a plain loop on one network gives them:
//
//   for i in 0 .. count-1:  net.Compute(input(i), out, random)
//
// Each Compute draws one random number per input, so item i's noise starts
// where the loop's would: `random` stepped over the draws of the items
// before it (the starts are worked out first, on the calling thread). Each
// thread answers on its own copy of the network. Finish then leaves the
// network and the generator as the loop leaves them after its first `done`
// items.

#include <vector>

#include "common/Random.h"
#include "neural/NeuroNet.h"
#include "workflow/OrderedParallel.h"

namespace workflow {

class TParallelAnswers {
 public:
  // `draws`: the random numbers of one item's Compute (the same for all;
  // neural::TNeuroNet::DrawsPerCompute of its input). Neither `net` nor
  // `random` may change until Finish.
  TParallelAnswers(neural::TNeuroNet& net, common::TRandom& random, int count, int draws);

  // The answer (first output) for item i's input. Any thread, any order;
  // each call uses a copy of the network that no other call uses meanwhile.
  double Answer(int i, const neural::TInputAbstract& input);

  // The loop stopped after items 0 .. done-1: the generator goes where it
  // would be, and the network computes item done-1 once more (`lastInput`)
  // so that its neurons hold that pass, as after the loop. done == 0:
  // nothing changes.
  void Finish(int done, const neural::TInputAbstract* lastInput);

 private:
  neural::TNeuroNet& net_;
  common::TRandom& random_;
  std::vector<common::TRandom> starts_;  // count + 1: the generator before item i
  TWorkingCopies<neural::TNeuroNet> copies_;
};

}  // namespace workflow
