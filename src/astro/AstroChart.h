#pragma once
// The computed chart: birth data, the selection of wanted objects and every
// computed position, as one plain block that callers copy whole. Arrays are
// indexed by the object code (0..39) or, for the bodies only, 0..9.
//
// The computation is pure per chart: several threads may compute different
// charts at the same time, and the results do not depend on what any other
// thread computes.

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "common/BirthData.h"
#include "common/ShortString.h"

namespace astro {

using common::NotComputed;

inline constexpr int ObjectCount = 40;  // object codes 0..39
inline constexpr int BodyCount = 10;    // Sun..Pluto: the objects with latitude, RA, speed

// Object codes. Unscoped on purpose: they index the arrays of TAstroChart.
enum ObjectCode : int {
  ObjSun = 0,
  ObjMoon = 1,
  ObjMercury = 2,
  ObjVenus = 3,
  ObjMars = 4,
  ObjJupiter = 5,
  ObjSaturn = 6,
  ObjUranus = 7,
  ObjNeptune = 8,
  ObjPluto = 9,
  ObjChiron = 10,  // 10..14 have no theory and are never computed
  ObjCeres = 11,
  ObjJuno = 12,
  ObjPallas = 13,
  ObjVesta = 14,
  ObjEclipseBack = 15,  // the Moon at the previous solar eclipse
  ObjEclipseForw = 16,  // the Moon at the next solar eclipse
  ObjLunation = 17,     // the Moon at the prenatal new moon
  ObjAsc = 18,          // house cusp k is object 17 + k
  ObjHouse2 = 19,
  ObjHouse3 = 20,
  ObjIC = 21,
  ObjHouse5 = 22,
  ObjHouse6 = 23,
  ObjDSC = 24,
  ObjHouse8 = 25,
  ObjHouse9 = 26,
  ObjMC = 27,
  ObjHouse11 = 28,
  ObjHouse12 = 29,
  ObjNorthNode = 30,
  ObjSouthNode = 31,
  ObjWhiteMoon = 32,
  ObjBlackMoon = 33,
  ObjPicture = 34,     // Sun + Moon - Mercury
  ObjPrsFortune = 35,  // Part of Fortune
  ObjPrsSaturn = 36,   // Part of Saturn
  ObjProserpine = 37,
  ObjEp = 38,  // East Point
  ObjVx = 39,  // Vertex
};

inline constexpr int FirstCuspObject = ObjAsc;  // cusp k (1..12) is object FirstCuspObject + k - 1
inline constexpr int LastCuspObject = ObjHouse12;
constexpr int CuspObject(int house) { return FirstCuspObject + house - 1; }

// The names as the system shows them (short strings of up to 14 characters;
// note "2-H" without and "3- H" with a blank).
inline constexpr std::array<std::string_view, ObjectCount> ObjectNames = {
    "Sun",        "Moon",       "Mercury",    "Venus",       "Mars",        "Jupiter",
    "Saturn",     "Uranus",     "Neptune",    "Pluto",       "Chiron",      "Ceres",
    "Juno",       "Pallas",     "Vesta",      "EclipseBack", "EclipseForw", "Lunation",
    "Asc",        "2-H",        "3- H",       "IC",          "5- H",        "6- H",
    "DSC",        "8- H",       "9- H",       "MC",          "11- H",       "12- H",
    "North Node", "South Node", "White Moon", "Black Moon",  "Picture",     "Prs Fortune",
    "Prs Saturn", "Proserpine", "Ep",         "Vx"};
inline constexpr std::size_t ObjectNameCapacity = 14;

// The second table: the names of the ten bodies only.
inline constexpr std::array<std::string_view, BodyCount> BodyNames = {
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};

// Empty view for a code outside 0..39.
constexpr std::string_view ObjectName(int code) {
  return code >= 0 && code < ObjectCount ? ObjectNames[code] : std::string_view{};
}

// A set of elements 0..151 (object codes, aspect numbers, signs ...), the
// form in which models name what they need.
using ElementSet = std::bitset<152>;

// The default set of chart objects: every code except Chiron and the four
// asteroids (10..14). A constant of the engine.
constexpr bool InDefaultSet(int code) {
  return code >= 0 && code < ObjectCount && !(code >= ObjChiron && code <= ObjVesta);
}
ElementSet DefaultObjectSet();

using LonArray = std::array<double, ObjectCount>;
using BodyArray = std::array<double, BodyCount>;

// The computed chart. Every slot that was not computed holds NotComputed.
struct TAstroChart {
  double T = 0;              // chart time, Universal Time, Julian centuries from JD 2415020.0
  common::TBirthData Birth;  // date, local time, zone, place, latitude, longitude (sexagesimal)
  common::ShortString<255> Name;
  // Non-zero: the object is wanted (natal persons write 1 for the natal
  // chart's needs and 9 for other charts' needs; the computation tests != 0).
  std::array<std::int16_t, ObjectCount> Selected{};
  std::array<std::uint8_t, 141>
      Contact{};  // e-mail and address of the chart record; never read here

  LonArray Lon{};      // geocentric ecliptic longitude, [0, 360) for selected objects but Picture
  LonArray LonNext{};  // Lon 40 s later (with motion only)
  LonArray
      HelioLon{};  // heliocentric longitude 0..9 (0: the Earth's); cusps 18..29 hold 0, 30 .. 330
  LonArray SidLon{};       // Lon minus the ayanamsa with a sidereal reference, else a copy of Lon
  LonArray SidLonNext{};   // SidLon 40 s later (with motion only)
  LonArray NodeLon{};      // Lon measured from the North Node, [0, 360)
  LonArray NodeLonNext{};  // NodeLon 40 s later (with motion only)

  BodyArray Lat{};        // geocentric ecliptic latitude, degrees
  BodyArray RA{};         // right ascension, [0, 360) degrees
  BodyArray Decl{};       // declination, degrees
  BodyArray DeclNext{};   // Decl 40 s later (with motion only)
  BodyArray Dist{};       // geocentric distance, AU
  BodyArray HelioLat{};   // heliocentric latitude (0: the Earth's)
  BodyArray HelioDist{};  // heliocentric distance, AU
  BodyArray
      Speed{};  // daily motion in longitude, degrees per day (with motion only); < 0: retrograde

  double TopoMoonLon = NotComputed;  // the Moon corrected for parallax at the birth place
  double TopoMoonLat = NotComputed;

  bool IsSelected(int code) const { return code >= 0 && code < ObjectCount && Selected[code] != 0; }
};

// Fills Selected: for each code of the default set, 1 when it is in the
// natal set, else 9 when it is in the other set, else 0; 0 outside the
// default set.
void SelectObjects(TAstroChart& chart, const ElementSet& natal, const ElementSet& other);

// Computation modes.
inline constexpr std::uint8_t ModeFromBirth = 0;  // T = ChartUT(birth fields)
inline constexpr std::uint8_t ModeFromTime = 1;   // birth date and time rewritten from T and Zone
// Any other mode computes at the stored T and leaves the birth fields alone.

// Fills the chart at one moment (the caller sets Birth, T as the mode needs,
// and Selected). siderealRef: NotComputed for the tropical zodiac; any other
// value makes SidLon sidereal (Lon minus the ayanamsa). Clears the *Next
// fields. Never fails; what cannot be computed is NotComputed.
void ComputeChart(TAstroChart& chart, std::uint8_t mode, double siderealRef);

// As ComputeChart; with withMotion = 1 it also fills Speed (degrees per day,
// from a second computation 40 s later) and LonNext, SidLonNext,
// NodeLonNext, DeclNext.
void ComputeChartWithMotion(TAstroChart& chart, std::uint8_t mode, std::uint8_t withMotion,
                            double siderealRef);

// The position step shared by both: computes every selected object at
// chart.T, adding the objects a selected point depends on for this call only.
void ComputePositions(TAstroChart& chart, double siderealRef);

// True while the calling thread is inside ComputePositions (the re-entry
// guard; other threads' computations do not set it).
bool ChartBusy();

// Where Pluto's position comes from at chart time T: the built-in series
// within its years 1897..2050; outside them the Swiss Ephemeris when its
// library is there (swissEphemeris: SweAvailable()), else the series
// extended beyond its years: against the Swiss Ephemeris about 0.8 degree
// off at 1700, 2.5 at 1500 and 6 at 1000 (measured on 1 January at noon);
// within 0.004 degree up to 2100.
enum class PlutoSource { Series, SwissEphemeris, SeriesOutsideItsYears };
PlutoSource PlutoSourceAt(double T, bool swissEphemeris);
// "series", "swiss ephemeris", "series outside its years".
std::string_view PlutoSourceName(PlutoSource source);
// The one line that says so, for the message of a program.
inline constexpr std::string_view ApproximatePlutoText =
    "Pluto before 1897 or after 2050 is computed without the Swiss Ephemeris library, from a "
    "series made for 1897..2050 (about 0.8 degree off at 1700, 2.5 at 1500, 6 at 1000)";

// 40 seconds in chart-time units: the step of the motion computation.
inline constexpr double MotionStep = 1.2675235125e-08;

}  // namespace astro
