/*
 * Keeps events in insertion order, each with a weight and an optional comment cut to
 * CommentCapacity characters. Reads are bounds-checked copies, ListTo renders each entry through
 * EventText, and DeleteIndices removes any set of positions in one pass.
 */
#include "natal/EvList.h"

#include <algorithm>

#include "natal/EventText.h"

namespace natal {

void TEvList::Add(const TEvRecord& event, std::string_view comment, double weight) {
  TEvEntry e;
  e.Event = event;
  if (!comment.empty()) e.Comment = std::string(comment.substr(0, CommentCapacity));
  e.Weight = weight;
  entries_.push_back(std::move(e));
}

bool TEvList::GetEvent(int index, TEvEntry& out) const {
  if (index < 0 || index >= Count()) return false;
  out = entries_[static_cast<std::size_t>(index)];
  return true;
}

void TEvList::ListTo(std::vector<std::string>& lines) const {
  lines.clear();
  lines.reserve(entries_.size());
  for (const TEvEntry& e : entries_) lines.push_back(EventText(e.Event));
}

void TEvList::DeleteIndices(std::span<const int> indices) {
  std::vector<bool> doomed(entries_.size(), false);
  for (int i : indices)
    if (i >= 0 && i < Count()) doomed[static_cast<std::size_t>(i)] = true;
  std::size_t k = 0;
  // remove_if tests each element once, front to back, so k follows each entry's original index;
  // out-of-range and repeated indices do no harm.
  std::erase_if(entries_, [&](const TEvEntry&) { return doomed[k++]; });
}

}  // namespace natal
