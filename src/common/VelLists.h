#pragma once
// Small value lists of the research module: indices, curves and
// distributions, and named values (input weights with the names of their
// events). Each list owns its values. An index outside the list never reads
// or writes outside it: Items gives 0 (or NotComputed for doubles), Put and
// Delete do nothing, Insert clamps the position into [0, Count].

#include <cstdint>
#include <string>
#include <vector>

#include "common/PlotGeometry.h"

namespace common {

class TVelIntegerList {
 public:
  TVelIntegerList() = default;
  virtual ~TVelIntegerList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  std::int32_t Items(int index) const;
  void Insert(int index, std::int32_t value);
  virtual void Add(std::int32_t value) { Insert(Count(), value); }
  virtual void Clear() { items_.clear(); }
  virtual void Delete(int index);

  const std::vector<std::int32_t>& Values() const { return items_; }
  static constexpr int ElementSize = 4;

 private:
  std::vector<std::int32_t> items_;
};

class TVelDoubleList {
 public:
  TVelDoubleList() = default;
  virtual ~TVelDoubleList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  double Items(int index) const;
  void Insert(int index, double value);
  virtual void Add(double value) { Insert(Count(), value); }
  virtual void Clear() { items_.clear(); }
  virtual void Delete(int index);
  void Put(int index, double value);

  // -1 sorts ascending, +1 descending, any other direction changes nothing.
  // Stable: equal values keep their order. NaN values go to the end.
  void Sort(int direction);

  // The smallest and the largest value; 1e300 and -1e300 for an empty list.
  void GetMinMax(double& min, double& max) const;

  // The mean of the values from index first to last inclusive, leaving out
  // the missing-value mark 1e10. 1e10 when last < first, when last is 0
  // (so a range holding index 0 alone has no mean), or when no value counted.
  // The range is cut to the list.
  double Average(int first, int last) const;

  // The values as a polyline across the rectangle: index i of Count - 1
  // steps from Left to Right, values from min (at Bottom) to max (at Top).
  // Empty unless max > min and there are at least two values.
  Polyline DrawGraph(const RectI& rect, double max, double min) const;

  // The distribution over `bins` bins: a value v with min <= v <= max falls
  // in bin ScaleToPixels(v, min, max, 0, bins - 1); others are not counted.
  // Empty for bins < 1.
  std::vector<int> HistogramCounts(double max, double min, int bins) const;

  // The counts as a polyline across the rectangle: bin j of bins - 1 steps
  // from Left to Right, counts from 0 (at Bottom) to the largest (at Top).
  // Empty when no value falls in a bin or bins < 2.
  Polyline DrawHistogram(const RectI& rect, double max, double min, int bins) const;

  const std::vector<double>& Values() const { return items_; }
  static constexpr int ElementSize = 8;

 private:
  std::vector<double> items_;
};

struct TDoubleAndString {
  std::string Text;
  double Value = 0;
};

class TVelDoubleAndStringList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at the index; an empty item (value 0) outside the list.
  const TDoubleAndString& Items(int index) const;
  void Add(std::string text, double value);
  void Clear() { items_.clear(); }
  // By Value, with the direction codes of TVelDoubleList::Sort; stable.
  void Sort(int direction);

  const std::vector<TDoubleAndString>& Values() const { return items_; }

 private:
  std::vector<TDoubleAndString> items_;
};

}  // namespace common
