#pragma once
// The model: an ordered list of events. The index of an event is the index of
// its network input. Read and written as a sectioned key-value text file
// ("*.HYP", and ".NN2" beside a saved network): section OPTIONS with HEADER,
// STYLE, CycType and COUNT, then one section "Event<i>" per event.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/VelLists.h"
#include "natal/EventRecord.h"

namespace natal {

// One event of a model: the criterion, an optional comment ("_H") and the
// weight (WEIGHT; an event of weight 0 is never evaluated and yields 0).
struct TEvEntry {
  TEvRecord Event;
  std::optional<std::string> Comment;  // absent when empty; at most 255 bytes
  double Weight = 1.0;
};

// One hit of an evaluation: the event's index, its value (the number of
// conditions that held, or the summed strength) and a field always 0.
struct TEvInfoElementAbout {
  std::int32_t EventIndex = 0;
  float Value = 0;
  std::int32_t Reserved = 0;
};

// Outcome of reading or writing a model file. A file that does not exist
// reads as an empty model and is not an error.
struct TEvFileResult {
  bool Ok = true;
  std::string Message;  // names the file and what went wrong when !Ok
  explicit operator bool() const { return Ok; }
};

class TEvList {
 public:
  static constexpr std::size_t HeaderCapacity = 100;
  static constexpr std::size_t CommentCapacity = 255;

  // Create: an empty list, header empty, style 0, cycle type 1.
  TEvList() = default;

  std::string Header;        // HEADER, at most 100 bytes
  std::int32_t Style = 0;    // STYLE, kept and written back
  std::int32_t CycType = 1;  // CycType, kept and written back

  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

  // Appends an entry; an empty comment is stored as absent, a longer one is
  // cut to 255 bytes.
  void Add(const TEvRecord& event, std::string_view comment = {}, double weight = 1.0);

  // Copies the entry at `index` into `out`; false (and `out` untouched) when
  // the index is out of range.
  bool GetEvent(int index, TEvEntry& out) const;

  // Read access without copying, for the evaluation (index must be valid).
  const TEvEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  const std::vector<TEvEntry>& Entries() const { return entries_; }

  // Replaces `lines` by the text of every event, one line per event (the
  // engine's byte text with glyph codes, see EventText.h).
  void ListTo(std::vector<std::string>& lines) const;

  // Removes the entries at the given indices (positions before the call);
  // repeated and out-of-range indices are ignored.
  void DeleteIndices(std::span<const int> indices);
  void DeleteIndices(const common::TVelIntegerList& indices) { DeleteIndices(indices.Values()); }

  // Appends the events of a model file (without clearing) and replaces
  // header, style and cycle type. Missing keys and unreadable values take
  // their defaults; a missing file adds nothing and resets the three options.
  TEvFileResult LoadFromFile(const std::string& fileName);

  // Rewrites the file with OPTIONS and one section per event, atomically
  // (temporary file in the same folder, then rename).
  TEvFileResult SaveToFile(const std::string& fileName) const;

 private:
  std::vector<TEvEntry> entries_;
};

}  // namespace natal
