/*
 * Loads the reference CSV files into rows keyed by header name for the vector tests.
 * ReadReferenceCsv opens the file under the KESTROVA_ASTRO_REFERENCE directory, splits each
 * non-empty line with SplitCsvLine and stores the cells in a CsvRow with its file line number. A
 * missing column or an unparsable number is recorded as a non-fatal gtest failure, and the lookup
 * yields an empty string or 0 so the test runs on. AngleGap compares angles across the 0/360 wrap.
 */
#pragma once
// Reads the reference vectors of reference/astro: comma-separated, one
// header row, double quotes only around text fields.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/NumberText.h"

namespace astro_test {

struct CsvRow {
  std::map<std::string, std::string> Fields;
  int Line = 0;

  const std::string& Text(const std::string& name) const {
    // A static empty string lets Text return a reference even when the column is missing.
    static const std::string empty;
    const auto it = Fields.find(name);
    EXPECT_NE(it, Fields.end()) << "no column " << name;
    return it == Fields.end() ? empty : it->second;
  }
  double Num(const std::string& name) const {
    double v = 0;
    EXPECT_TRUE(common::ParseNumber(Text(name), v)) << name << " \"" << Text(name) << "\"";
    return v;
  }
  bool Has(const std::string& name) const {
    const auto it = Fields.find(name);
    return it != Fields.end() && !it->second.empty();
  }
};

// A quote toggles quoting and is dropped; commas inside quotes stay in the cell, and CR is removed
// for CRLF files, e.g. a,"b,c" gives a and b,c.
inline std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      out.emplace_back();
    else if (c != '\r')
      out.back() += c;
  }
  return out;
}

inline std::vector<CsvRow> ReadReferenceCsv(const std::string& name) {
  std::vector<CsvRow> rows;
  std::ifstream in(std::string(KESTROVA_ASTRO_REFERENCE) + "/" + name);
  EXPECT_TRUE(in.good()) << "cannot open " << name;
  std::string line;
  if (!std::getline(in, line)) return rows;
  const std::vector<std::string> header = SplitCsvLine(line);
  // Counts every file line, including the header and skipped blank lines, so Line is the line
  // number in the file.
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    const std::vector<std::string> cells = SplitCsvLine(line);
    EXPECT_EQ(cells.size(), header.size()) << name << " line " << lineNo;
    CsvRow row;
    row.Line = lineNo;
    // A short row stores only the cells it has, and extra cells beyond the header are ignored.
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
      row.Fields[header[i]] = cells[i];
    rows.push_back(std::move(row));
  }
  return rows;
}

// The difference of two angles in degrees, wrapped to (-180, 180].
inline double AngleGap(double a, double b) {
  // E.g. a 359, b 1 gives 358, folded to -2; a 1, b 359 gives -358, folded to 2.
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d <= -180.0) d += 360.0;
  return d;
}

}  // namespace astro_test
