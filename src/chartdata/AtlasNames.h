#pragma once
// The towns of the whole atlas by name, for searches that ignore case and
// diacritics. Beside TOWNS.NDX and TOWNS.ND (whose names are ASCII) the atlas
// may have TOWNS.NDU, UTF-8 text that older readers never open, with the
// names as written and each country's aliases; tab-separated lines:
//
//   C <country> <alias> <alias> ...           ISO codes, usual English names
//   R <section> <region as written>
//   T <section> <k> <ASCII name> <name as written>
//
// k is the town's place (from 1) among the town lines of its section; the
// ASCII name must be the display name of that line. Lines starting with "#"
// and empty lines are ignored. Without the file every name is its ASCII one.

#include <string>
#include <string_view>
#include <vector>

#include "chartdata/Atlas.h"

namespace chartdata {

inline constexpr std::string_view AtlasNamesFile = "TOWNS.NDU";

struct TAtlasTown {
  int Country = 0;         // index into TAtlasIndex::Countries
  int Region = 0;          // index into that country's Regions
  int Ordinal = 0;         // place among the section's town lines, from 1
  std::string Line;        // the TOWNS.ND line
  std::string Written;     // the name as written (UTF-8); the ASCII name without TOWNS.NDU
  std::string Key;         // FoldName of the ASCII name
  std::string WrittenKey;  // FoldName of the written name
};

struct TAtlasNames {
  std::vector<TAtlasTown> Towns;  // in index order: countries, regions, towns
  // Per country of the index: FoldName of its name and of its aliases.
  std::vector<std::vector<std::string>> CountryKeys;
  // Per country, per region: the region as written (UTF-8).
  std::vector<std::vector<std::string>> RegionsWritten;
  // Every way the files lose or contradict towns, naming the file and line
  // (or section): index lines that are no region line, sections of TOWNS.ND
  // that the index lacks or names twice, index sections that TOWNS.ND lacks,
  // sections cut short, town lines without coordinates, TOWNS.NDU lines that
  // do not fit the towns.
  std::vector<std::string> Problems;
};

// Reads the town lines of every section of the index and, when `namesPath`
// is not empty and the file exists, TOWNS.NDU.
TAtlasNames ReadAtlasNames(const TAtlasIndex& index, common::TMultiFile& file,
                           const std::string& namesPath);

// The countries a query's country text selects: those whose name or an alias
// equals it (folded); when none does, those whose name or an alias begins
// with it; every country when it is empty.
std::vector<int> MatchCountries(const TAtlasNames& names, std::string_view countryUtf8);

}  // namespace chartdata
