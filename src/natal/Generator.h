#pragma once
// The natal events generator: a whole model from a few choices (planets in
// signs and houses, house cusps in signs, phases, retrograde planets, natal
// aspects). Every event is natal, mode 0, weight 1, without comment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "natal/EvList.h"
#include "natal/EventRecord.h"

namespace natal {

// The 20 options, in their stored order.
enum TGeneratorOption : int {
  goHousesInZod = 0,               // "Natal Houses in Zodiac": "Use"
  goUseNoCardinalHouses = 1,       // "Use no Cardinal Houses"
  goPlanetsInHouses = 2,           // "Natal Planets in Natal Houses": "Use"
  goPlanetsInZod = 3,              // "Natal Planets in Zodiac": "Use"
  goPlanetaryPhases = 4,           // "Planetary Phases": "Use"
  goPlanetRetrograde = 5,          // "Planets are Retrograde": "Use"
  goUseAspects = 6,                // "Natal  Aspects": "Use"
  goActivePhaseSubdiv = 7,         // "Use Subdivision"
  goActiveAspects = 8,             // "Create Aspect Events"
  goActiveBackFront = 9,           // "Create Back/Front position events"
  goActiveGeo = 10,                // "Geo Aspects"
  goActiveHelio = 11,              // "Helio Aspects"
  goAspectsUseSunMoon = 12,        // "Sun,Moon"
  goAspectsUseMercSatNode = 13,    // "Mercury..Saturn"
  goAspectsUseMercUranPluto = 14,  // "Uranus..Pluto"
  goAspectsUseConj = 15,           // "Conjunction Only"
  goAspectsUsePtolem = 16,         // "Ptolemey Aspects"
  goAspectsUse72 = 17,             // "72,36,144"
  goAspectsUse30_150 = 18,         // "30,150"
  goAspectsUse45_135 = 19,         // "45,135"
};
inline constexpr int GeneratorOptionCount = 20;

// The key under which each option is stored, in option order.
inline constexpr std::array<std::string_view, GeneratorOptionCount> GeneratorOptionKeys = {
    "HousesInZod",
    "UseNoCardinalHouses",
    "PlanetsInHouses",
    "PlanetsInZod",
    "PlanetaryPhases",
    "PlanetRetrograde",
    "UseAspects",
    "ActivePhaseSubdiv",
    "ActiveAspects",
    "ActiveBackFront",
    "ActiveGeo",
    "ActiveHelio",
    "AspectsUseSunMoon",
    "AspectsUse_Merc_Sat_Node",
    "AspectsUseMerc_Uran_Pluto",
    "Aspects_Use_Conj",
    "Aspects_Use_Ptolem",
    "Aspects_Use_72",
    "Aspects_Use_30_150",
    "Aspects_Use_45_135"};

struct TGeneratorOptions {
  // The dialog's initial states.
  std::array<bool, GeneratorOptionCount> On = {true,  true,  true,  true,  true,  true, true,
                                               false, true,  false, true,  false, true, true,
                                               true,  false, true,  false, false, false};
  bool operator[](TGeneratorOption o) const { return On[static_cast<std::size_t>(o)]; }
  bool& operator[](TGeneratorOption o) { return On[static_cast<std::size_t>(o)]; }
  friend bool operator==(const TGeneratorOptions&, const TGeneratorOptions&) = default;
};

// Orbs in decimal degrees (kept in memory, not in the options files).
struct TGeneratorOrbs {
  double Main = 5;        // "Orb =": conjunctions
  double Moon = 15;       // "Orb for Moon =": any aspect with the Moon
  double Ptolemaic = 4;   // aspects 2..5
  double Quintile = 3;    // "72,36,144": aspects 10..12
  double Semi30_150 = 2;  // "30,150": aspects 6, 7
  double Semi45_135 = 2;  // "45,135": aspects 8, 9
};

// The object sets of the two planet groups (kept in memory).
struct TGeneratorSets {
  TEvSet HousePlanets = TEvSet::Range(0, 9) | TEvSet{30};  // "Natal Planets in Natal Houses"
  TEvSet ZodiacPlanets = TEvSet::Range(0, 4);              // "Natal Planets in Zodiac"
};

// The objects the two planet pickers offer: Sun..Pluto and the North Node.
inline const TEvSet GeneratorOfferedObjects = TEvSet::Range(0, 9) | TEvSet{30};

// The events of the choices, in generation order: cusps in signs, planets in
// houses, planets in signs, phases, retrograde planets, aspects (geocentric,
// then heliocentric), front-or-back positions.
std::vector<TEvRecord> GenerateEvents(const TGeneratorOptions& options, const TGeneratorOrbs& orbs,
                                      const TGeneratorSets& sets);

// Phase events: for each planet of `planets` (1..9 only) and phase 1..8,
// one event with all parts, or with `subdivide` one per part 1..3.
void AppendPhaseEvents(const TEvSet& planets, std::uint8_t chart, bool subdivide,
                       std::vector<TEvRecord>& out);

// Clears the model's events and fills it with GenerateEvents (weight 1, no
// comment). Header, style and cycle type stay.
void GenerateModel(const TGeneratorOptions& options, const TGeneratorOrbs& orbs,
                   const TGeneratorSets& sets, TEvList& model);

// The options file ("NatModel.$$$", "*.natal_events"): section Options with
// the 20 keys as booleans; a missing key reads as off.
inline constexpr std::string_view GeneratorDefaultsFileName = "NatModel.$$$";
inline constexpr std::string_view GeneratorOptionsExtension = ".natal_events";

// Reads the options of a file into `options`. A file that does not exist
// leaves `options` unchanged and gives Ok = false with Missing = true.
struct TGeneratorFileResult {
  bool Ok = true;
  bool Missing = false;
  std::string Message;
  explicit operator bool() const { return Ok; }
};
TGeneratorFileResult LoadGeneratorOptions(const std::string& fileName, TGeneratorOptions& options);
// Writes the options (section Options only), atomically.
TGeneratorFileResult SaveGeneratorOptions(const std::string& fileName,
                                          const TGeneratorOptions& options);
// The name with its extension replaced by (or, without one, extended with)
// ".natal_events".
std::string WithOptionsExtension(const std::string& fileName);

}  // namespace natal
