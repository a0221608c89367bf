/*
 * Turns an earthquake catalogue in CSV form into chart records and builds a fixed event model for
 * the demonstration study. ParseQuakes walks the text line by line, drops the header and blank
 * lines, splits each line with SplitCsvLine and keeps only rows whose date, time and coordinates
 * read cleanly, counting the others as skipped. Strongest picks the largest magnitudes and
 * restores catalogue order, and QuakeChart converts each chosen quake, naming it through Region
 * and QuakeName. PlanetsInSignsAndHouses uses no quake data; it only runs the generator with two
 * option groups switched on.
 */
#include "DemoData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/CodePages.h"
#include "common/Sexagesimal.h"
#include "natal/Generator.h"

namespace demo {

namespace {

// Byte size of the chart's name field; QuakeName cuts every name to it.
constexpr std::size_t kTarvexNameLength = 24;

// Reads exactly len decimal digits starting at pos, leaving out untouched on failure:
// ReadInt("2024-03-07", 5, 2, m) sets m to 3, while a sign, space or short string fails.
bool ReadInt(const std::string& s, std::size_t pos, std::size_t len, int& out) {
  if (pos + len > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// Succeeds only if strtod consumed the whole string, so "12.5" passes and "12.5x" fails.
bool ReadDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// At the back a carriage return is trimmed as well, since lines split at '\n' keep the '\r' of
// CRLF files.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::vector<std::string> SplitCsvLine(std::string_view line) {
  // Starts with one empty field, so an empty line gives one empty field and "a," gives two fields.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes is one literal quote and the extra ++i skips its second
      // half; a single quote ends the quoted part, and later characters still append to the same
      // field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<TQuake> ParseQuakes(std::string_view csv, int& skipped) {
  std::vector<TQuake> quakes;
  skipped = 0;
  std::size_t row = 0;
  // The first line is always taken as the header, even when it is blank.
  bool header = true;
  while (!csv.empty()) {
    const std::size_t eol = csv.find('\n');
    const std::string_view line = csv.substr(0, eol);
    csv = eol == std::string_view::npos ? std::string_view{} : csv.substr(eol + 1);
    if (header) {
      header = false;
      continue;
    }
    // Blank lines are skipped before row is raised, so Row numbers data rows only.
    if (Trim(line).empty()) continue;
    ++row;
    // utc_date, utc_time, latitude, longitude, magnitude, place, ...
    const std::vector<std::string> f = SplitCsvLine(line);
    TQuake q;
    q.Row = row;
    // The date must be 10 characters with digits at the YYYY-MM-DD positions and the time 8
    // characters as HH:MM:SS; the separator characters themselves are not read. Latitude and
    // longitude must lie in their degree ranges.
    const bool ok = f.size() >= 6 && f[0].size() == 10 && ReadInt(f[0], 0, 4, q.Year) &&
                    ReadInt(f[0], 5, 2, q.Month) && ReadInt(f[0], 8, 2, q.Day) &&
                    f[1].size() == 8 && ReadInt(f[1], 0, 2, q.Hour) &&
                    ReadInt(f[1], 3, 2, q.Minute) && ReadInt(f[1], 6, 2, q.Second) &&
                    ReadDouble(f[2], q.Latitude) && ReadDouble(f[3], q.Longitude) &&
                    ReadDouble(f[4], q.Magnitude) && q.Latitude >= -90 && q.Latitude <= 90 &&
                    q.Longitude >= -180 && q.Longitude <= 180;
    if (!ok) {
      ++skipped;
      continue;
    }
    // Safe to index f[5] here, because ok already required at least six fields.
    q.Place = Trim(f[5]);
    quakes.push_back(std::move(q));
  }
  return quakes;
}

std::vector<TQuake> Strongest(std::vector<TQuake> quakes, std::size_t count) {
  // stable_sort keeps rows of equal magnitude in input order, so a tie at the cut goes to the
  // earlier row; Row values are distinct, so the second sort restores catalogue order exactly.
  std::stable_sort(quakes.begin(), quakes.end(),
                   [](const TQuake& a, const TQuake& b) { return a.Magnitude > b.Magnitude; });
  if (quakes.size() > count) quakes.resize(count);
  std::sort(quakes.begin(), quakes.end(),
            [](const TQuake& a, const TQuake& b) { return a.Row < b.Row; });
  return quakes;
}

std::string Region(std::string_view place) {
  // With no comma the whole text is the region, so "Fiji region" stays "Fiji region".
  const std::size_t comma = place.rfind(',');
  return Trim(comma == std::string_view::npos ? place : place.substr(comma + 1));
}

std::string QuakeName(const TQuake& q) {
  char magnitude[32];
  // One decimal: a magnitude of 7 becomes "M7.0".
  std::snprintf(magnitude, sizeof magnitude, "M%.1f", q.Magnitude);
  std::string name = magnitude;
  // The region is converted before the cut so that the 24-byte limit counts bytes of the stored
  // encoding.
  const std::string region = common::Utf8ToWin1251(Region(q.Place));
  if (!region.empty()) name += " " + region;
  if (name.size() > kTarvexNameLength) name.resize(kTarvexNameLength);
  // Trim removes a space left at the end when the cut falls just after one.
  return Trim(name);
}

chartdata::TChartRecord QuakeChart(const TQuake& q) {
  chartdata::TChartRecord r;
  r.Year = static_cast<std::int16_t>(q.Year);
  r.Month = static_cast<std::int16_t>(q.Month);
  r.Day = static_cast<std::int16_t>(q.Day);
  r.Time = common::MakeSex(q.Hour, q.Minute, q.Second);
  // Zone 0 because the catalogue times are UTC.
  r.Zone = 0;
  r.Latitude = common::DecToSex(q.Latitude);
  r.Longitude = common::DecToSex(q.Longitude);
  r.Name.Assign(QuakeName(q));
  return r;
}

natal::TEvList PlanetsInSignsAndHouses() {
  natal::TGeneratorOptions options;
  // Every generator group is switched off first, so only the two enabled below produce events.
  options.On.fill(false);
  options[natal::goPlanetsInHouses] = true;
  options[natal::goPlanetsInZod] = true;
  natal::TGeneratorSets sets;
  sets.HousePlanets = natal::GeneratorOfferedObjects;
  sets.ZodiacPlanets = natal::GeneratorOfferedObjects;
  natal::TEvList model;
  model.Header = "Planets in signs and houses";
  natal::GenerateModel(options, natal::TGeneratorOrbs{}, sets, model);
  return model;
}

}  // namespace demo
