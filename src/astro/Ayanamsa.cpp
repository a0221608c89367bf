// The ayanamsa lookup: linear interpolation in column 0 of AyanamsaTable
// (tables/AyanamsaTable.cpp).

#include "astro/TimeScales.h"

namespace astro {

double Ayanamsa(double T) {
  const TAyanamsaRow* rows = AyanamsaTable;
  const int last = AyanamsaRowCount - 1;
  if (!(T >= rows[0].T)) return rows[0].Value[0];  // before the table, or NaN
  if (T > rows[last].T) return rows[last].Value[0];
  // The rows ascend: the first i with T_i <= T <= T_(i+1).
  int lo = 0;
  int hi = last;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (T <= rows[mid].T)
      hi = mid;
    else
      lo = mid;
  }
  const double v0 = rows[lo].Value[0];
  const double v1 = rows[lo + 1].Value[0];
  return v0 + (T - rows[lo].T) * (v1 - v0) / (rows[lo + 1].T - rows[lo].T);
}

}  // namespace astro
