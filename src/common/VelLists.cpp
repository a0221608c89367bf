/*
 * Implements the three value lists over std::vector: integers, doubles with sorting, averaging and
 * plotting, and text-value pairs. Every indexed access goes through ValidIndex first, so an index
 * outside the list yields a default result or no action. DrawGraph and DrawHistogram map values to
 * polylines through ScaleToPixels, the histogram binning its values with HistogramCounts first;
 * both sorts share SortBy, which keys each element to a double.
 */
#include "common/VelLists.h"

#include <algorithm>
#include <cmath>

#include "common/BirthData.h"

namespace common {
namespace {

template <typename T>
bool ValidIndex(const std::vector<T>& v, int index) {
  // The sign test comes first, so a negative index is rejected before the cast to size_t could
  // turn it into a huge value.
  return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

template <typename T>
void InsertClamped(std::vector<T>& v, int index, T value) {
  // Out-of-range positions are pulled to the nearest end: on a list of 2, index -3 inserts at 0
  // and index 9 appends at 2.
  const int at = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + at, std::move(value));
}

// The order of a stable sort by value; NaN values, which have no place in
// either order, go last.
template <typename T, typename Key>
void SortBy(std::vector<T>& v, int direction, Key key) {
  if (direction == -1) {
    std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) {
      const double x = key(a), y = key(b);
      // A strict weak order with NaN greatest: a goes first only when it is a number and b is NaN
      // or larger; two NaNs compare equal and so keep their order.
      return !std::isnan(x) && (std::isnan(y) || x < y);
    });
  } else if (direction == 1) {
    std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) {
      const double x = key(a), y = key(b);
      return !std::isnan(x) && (std::isnan(y) || x > y);
    });
  }
}

}  // namespace

std::int32_t TVelIntegerList::Items(int index) const {
  return ValidIndex(items_, index) ? items_[static_cast<std::size_t>(index)] : 0;
}

void TVelIntegerList::Insert(int index, std::int32_t value) { InsertClamped(items_, index, value); }

void TVelIntegerList::Delete(int index) {
  if (ValidIndex(items_, index)) items_.erase(items_.begin() + index);
}

double TVelDoubleList::Items(int index) const {
  return ValidIndex(items_, index) ? items_[static_cast<std::size_t>(index)] : NotComputed;
}

void TVelDoubleList::Insert(int index, double value) { InsertClamped(items_, index, value); }

void TVelDoubleList::Delete(int index) {
  if (ValidIndex(items_, index)) items_.erase(items_.begin() + index);
}

void TVelDoubleList::Put(int index, double value) {
  if (ValidIndex(items_, index)) items_[static_cast<std::size_t>(index)] = value;
}

void TVelDoubleList::Sort(int direction) {
  SortBy(items_, direction, [](double x) { return x; });
}

void TVelDoubleList::GetMinMax(double& min, double& max) const {
  min = 1e300;
  max = -1e300;
  for (double v : items_) {
    // A NaN fails both comparisons, so it never becomes the min or the max.
    if (v < min) min = v;
    if (v > max) max = v;
  }
}

double TVelDoubleList::Average(int first, int last) const {
  if (last < first || last == 0) return NotComputed;
  first = std::max(first, 0);
  // On an empty list last becomes -1 and the loop does not run. Example: values {2, 1e10, 4} with
  // Average(0, 2) skip the mark and give (2 + 4) / 2 = 3.
  last = std::min(last, Count() - 1);
  double sum = 0;
  int counted = 0;
  for (int i = first; i <= last; ++i) {
    const double v = items_[static_cast<std::size_t>(i)];
    if (v == NotComputed) continue;
    sum += v;
    ++counted;
  }
  return counted > 0 ? sum / counted : NotComputed;
}

Polyline TVelDoubleList::DrawGraph(const RectI& rect, double max, double min) const {
  Polyline points;
  if (!(max > min) || Count() < 2) return points;
  const int steps = Count() - 1;
  points.reserve(items_.size());
  for (int i = 0; i < Count(); ++i) {
    points.push_back(
        {ScaleToPixels(i, 0, steps, rect.Left, rect.Right),
         ScaleToPixels(items_[static_cast<std::size_t>(i)], min, max, rect.Bottom, rect.Top)});
  }
  return points;
}

std::vector<int> TVelDoubleList::HistogramCounts(double max, double min, int bins) const {
  std::vector<int> counts;
  if (bins < 1) return counts;
  counts.assign(static_cast<std::size_t>(bins), 0);
  for (double v : items_) {
    // Written as a negated range test so that NaN values, for which every comparison is false, are
    // dropped too.
    if (!(min <= v && v <= max)) continue;
    const int bin = std::clamp(ScaleToPixels(v, min, max, 0, bins - 1), 0, bins - 1);
    ++counts[static_cast<std::size_t>(bin)];
  }
  return counts;
}

Polyline TVelDoubleList::DrawHistogram(const RectI& rect, double max, double min, int bins) const {
  Polyline points;
  // At least 2 bins keep the step count bins - 1 above zero and the counts non-empty for
  // max_element.
  if (bins < 2) return points;
  const std::vector<int> counts = HistogramCounts(max, min, bins);
  const int largest = *std::max_element(counts.begin(), counts.end());
  // With no value counted, the vertical scale from 0 to 0 would be empty, so nothing is drawn.
  if (largest == 0) return points;
  points.reserve(counts.size());
  for (int j = 0; j < bins; ++j) {
    points.push_back(
        {ScaleToPixels(j, 0, bins - 1, rect.Left, rect.Right),
         ScaleToPixels(counts[static_cast<std::size_t>(j)], 0, largest, rect.Bottom, rect.Top)});
  }
  return points;
}

const TDoubleAndString& TVelDoubleAndStringList::Items(int index) const {
  static const TDoubleAndString empty;
  return ValidIndex(items_, index) ? items_[static_cast<std::size_t>(index)] : empty;
}

void TVelDoubleAndStringList::Add(std::string text, double value) {
  items_.push_back({std::move(text), value});
}

void TVelDoubleAndStringList::Sort(int direction) {
  SortBy(items_, direction, [](const TDoubleAndString& item) { return item.Value; });
}

}  // namespace common
