#pragma once
// The connections into the hidden and the output layers of a network, kept
// aside and put back: the best network of an early-stopped learning run.

#include <vector>

#include "neural/Connection.h"
#include "neural/NeuroNet.h"

namespace workflow {

class TWeightSnapshot {
 public:
  void Take(const neural::TNeuroNet& net) {
    saved_.clear();
    for (int layer = 2; layer <= net.LayerCount(); ++layer)
      for (int i = 1; i <= net.LayerSize(layer); ++i)
        for (int s = 1; s <= net.ConnectionCount(layer, i); ++s)
          saved_.push_back(net.GetConnection(layer, i, s));
  }
  // Back into the same network (same shape) it was taken from.
  void Restore(neural::TNeuroNet& net) const {
    std::size_t k = 0;
    for (int layer = 2; layer <= net.LayerCount(); ++layer)
      for (int i = 1; i <= net.LayerSize(layer); ++i)
        for (int s = 1; s <= net.ConnectionCount(layer, i) && k < saved_.size(); ++s)
          (void)net.SetConnection(layer, i, s, saved_[k++]);
  }
  bool Empty() const { return saved_.empty(); }

 private:
  std::vector<neural::TConnection> saved_;
};

}  // namespace workflow
