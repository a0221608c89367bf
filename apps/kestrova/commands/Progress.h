#pragma once
// Progress on standard error: a redrawn bar on a terminal, a few plain
// percent lines otherwise (so that logs stay short).

#include <ostream>
#include <string>

namespace cli {

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, bool terminal, std::string label)
      : err_(err), terminal_(terminal), label_(std::move(label)) {}
  ~ProgressBar() { Finish(); }

  void Update(int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    if (percent == last_) return;
    if (terminal_) {
      int filled = percent * 30 / 100;
      err_ << '\r' << label_ << " [" << std::string(filled, '#') << std::string(30 - filled, ' ')
           << "] " << percent << "%" << std::flush;
    } else if (percent / 25 != last_ / 25 || last_ < 0) {
      err_ << label_ << ": " << percent << "%\n";
    }
    last_ = percent;
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (terminal_ && last_ >= 0) err_ << '\n';
  }

 private:
  std::ostream& err_;
  bool terminal_;
  std::string label_;
  int last_ = -1;
  bool finished_ = false;
};

}  // namespace cli
