#pragma once
// Which events matter: permutation importance on the testing persons. For
// each event, its column is shuffled among the testing persons (both
// groups pooled, so the event keeps its frequency but loses its link to
// "Yes" and "No"); the drop of the ROC AUC is the event's importance.

#include <cstdint>
#include <string>
#include <vector>

#include "neural/NeuroNet.h"
#include "workflow/Replicates.h"

namespace workflow {

struct TEventImportance {
  int Event = 0;       // index in the model
  std::string Text;    // UTF-8 line of the event
  double AucDrop = 0;  // AUC with the real column minus AUC with it shuffled
};

// Largest drop first (ties: model order). The network's input noise is
// drawn from the same seed for the baseline and for every event, so a drop
// comes from the shuffled column alone. Empty when a group is empty. The
// events are measured on `threads` threads (0: one per core) with the same
// figures for any number; the network ends as after measuring them one
// after the other.
std::vector<TEventImportance> PermutationImportance(neural::TNeuroNet& net, int events,
                                                    const TRows& testYes, const TRows& testNo,
                                                    std::uint64_t seed, int threads = 0);

// The same for a study's network and testing groups, events named by the
// model's lines. Empty without a network.
class TStudy;
std::vector<TEventImportance> StudyImportance(TStudy& study, std::uint64_t seed);

}  // namespace workflow
