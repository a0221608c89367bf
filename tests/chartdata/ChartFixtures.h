#pragma once
// Fixtures built in the tests: a scratch folder, files of given bytes, and
// chart records with distinct values in every field.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chartdata/ChartRecord.h"
#include "support/TempFolder.h"

namespace chartdata::testing {

using TempDir = ::testing_support::TempFolder;

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

template <class Bytes>
std::string AsString(const Bytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Little-endian pieces for building foreign records by hand.
inline void PutLE(std::string& s, std::size_t offset, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) s[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::uint64_t GetLE(const std::string& s, std::size_t offset, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i)
    v |= std::uint64_t{static_cast<std::uint8_t>(s[offset + i])} << (8 * i);
  return v;
}

// A record with every field set, none equal to its neighbour.
inline TChartRecord SampleRecord(const std::string& name = "Chart 1") {
  TChartRecord r;
  r.Year = 1960;
  r.Month = 3;
  r.Day = 5;
  r.Time = 12.1500;
  r.Zone = 3.0;
  r.Place.Assign("Moscow");
  r.Latitude = 55.4500;
  r.Longitude = 37.3700;
  r.Name.Assign(name);
  r.FromFile = 1;
  r.EMail.Assign("someone@example.org");
  SetAddressText(r, "Street 1\rTown");
  return r;
}

}  // namespace chartdata::testing
