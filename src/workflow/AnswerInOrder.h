#pragma once
// The network's answers for n persons made on all cores, handed over in
// person order, exactly as a one-after-another loop of "make person i,
// answer it" gives them: the study's "I don't know" level, the list
// analysis and the time span.

#include <vector>

#include "workflow/Breather.h"
#include "workflow/NatalPersonInput.h"
#include "workflow/OrderedParallel.h"
#include "workflow/ParallelAnswers.h"
#include "workflow/Study.h"

namespace workflow {

// `make(i)` makes person i with its factors (any thread); `store(i, answer)`
// gets the answers in order on the calling thread. The answers' input noise
// comes from `noise` as in the loop (TParallelAnswers). Progress and
// breathing as the callbacks ask; a break keeps the answers stored so far,
// and the network and `noise` end as after the loop over them. Returns the
// number of answers stored.
template <class Make, class Store>
int AnswerInOrder(neural::TNeuroNet& net, common::TRandom& noise, int events, int n, int threads,
                  const TStudyCallbacks& callbacks, const Make& make, const Store& store) {
  std::vector<natal::TNatalPerson> persons(static_cast<std::size_t>(n));
  std::vector<double> answers(static_cast<std::size_t>(n));
  TParallelAnswers parallel(net, noise, n,
                            neural::TNeuroNet::DrawsPerCompute(neural::TInputSimple(events)));
  int done = 0;
  TBreather breather(callbacks.Breathe);
  RunOrdered(
      n, threads,
      [&](int i) {
        auto& p = persons[static_cast<std::size_t>(i)];
        p = make(i);
        answers[static_cast<std::size_t>(i)] = parallel.Answer(i, TNatalPersonInput(p));
      },
      [&](int i) {
        breather.Tick();
        const int percent = static_cast<int>(static_cast<long long>(i) * 100 / n);
        return !(callbacks.Progress && callbacks.Progress(percent));
      },
      [&](int i) {
        store(i, answers[static_cast<std::size_t>(i)]);
        // Only the last person stays, for Finish.
        if (i > 0) persons[static_cast<std::size_t>(i - 1)] = natal::TNatalPerson{};
        done = i + 1;
      });
  if (done > 0) {
    const TNatalPersonInput last(persons[static_cast<std::size_t>(done - 1)]);
    parallel.Finish(done, &last);
  }
  return done;
}

}  // namespace workflow
