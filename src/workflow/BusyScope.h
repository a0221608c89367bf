#pragma once
// Marks a study busy for the length of one long operation; the operations
// that must not run under another one test Busy() first.

#include "workflow/Study.h"

namespace workflow {

class TBusyScope {
 public:
  explicit TBusyScope(TStudy& study) : study_(study) { study_.busy_ = true; }
  ~TBusyScope() { study_.busy_ = false; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TStudy& study_;
};

}  // namespace workflow
