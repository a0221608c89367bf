#pragma once
// Calls the window's "process your messages" callback from a long loop, but
// at most once per BreathePeriod of wall time: a learning step takes
// microseconds, and handing every one of them to the event loop would make
// the loop the cost of the run.

#include <chrono>

#include "workflow/Study.h"

namespace workflow {

class TBreather {
 public:
  explicit TBreather(const TBreatheFn& breathe) : breathe_(breathe) {}

  // Breathes when the period has passed since the last breath (the first
  // Tick always breathes).
  void Tick() {
    if (!breathe_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!started_ || now - last_ >= BreathePeriod) {
      started_ = true;
      last_ = now;
      breathe_();
    }
  }

 private:
  const TBreatheFn& breathe_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace workflow
