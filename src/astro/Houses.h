#pragma once
// House cusps and angles: the topocentric house system (Polich and Page),
// replaced at polar latitudes by twelve East Points spread over one day; the
// East Point and the Vertex; the house of a longitude in a computed chart.
//
// Angles in degrees; site longitude east positive, latitude north positive,
// decimal degrees; T is the Universal chart time.

#include <array>
#include <string>
#include <string_view>

#include "astro/AstroChart.h"

namespace astro {

using HouseCusps = std::array<double, 12>;  // cusp 1 .. cusp 12 at [0] .. [11]

enum class HouseSystem : int {
  Topocentric = 0,
  TwelveEastPoints = 9,  // the fallback at polar latitudes
};

// What charts above 66 degrees of latitude take: the twelve East Points
// (every program of this system; the "Asc" of such a chart is the East
// Point), or the topocentric system at every latitude short of the poles
// themselves.
enum class PolarHouses { TwelveEastPoints, Topocentric };

// The name of the first cusp of a chart whose houses are the twelve East
// Points, where other charts have "Asc".
inline constexpr std::string_view PolarAscName = "East Point";

// The name a chart shows for object `code` (ObjectName), "East Point" for
// the first cusp when `polarFallback`.
constexpr std::string_view ShownObjectName(int code, bool polarFallback) {
  return polarFallback && code == ObjAsc ? PolarAscName : ObjectName(code);
}

// What the houses of `count` charts above 66 degrees of latitude are, in
// one line: "<count> charts above 66 degrees of latitude: their houses are
// twelve East Points, and their "Asc" is the East Point".
std::string PolarChartsText(int count);

// The system ComputeHouses uses for a raw sexagesimal latitude: the twelve
// East Points when |latitude| > 66.0000 (66 degrees 00') and `polar` says
// so, else the topocentric system.
HouseSystem HouseSystemFor(double sexagesimalLatitude,
                           PolarHouses polar = PolarHouses::TwelveEastPoints);

// True when a chart's houses are the twelve East Points because of its
// latitude (the default rule above 66 degrees).
inline bool PolarFallback(const common::TBirthData& birth) {
  return HouseSystemFor(birth.Latitude) == HouseSystem::TwelveEastPoints;
}

// Right ascension of the midheaven, degrees, not reduced:
// 15 (6.6460659 + 2400.051262 T + 0.00002581 T^2 + UT hours of T) + lon.
double Ramc(double T, double siteLon);

// Topocentric cusps 1..12 for a given RAMC, obliquity and latitude
// (degrees). Cusps 1..6 from the intersection of the ecliptic with the house
// circles whose poles stand at RAMC + 30(n - 1) and declination
// atan(tan(lat) (1 - (n - 1)/3)); cusp n + 6 = cusp n + 180. The intersection
// is chosen by vector rule (Ascendant east of the meridian, cusps 2..6 below
// the horizon), which stays right between 65 and 66 degrees where the closed
// formula can take the opposite point. Cusps are not reduced to [0, 360).
HouseCusps TopocentricCusps(double ramc, double eps, double lat);

// The twelve East Points of one sidereal day beginning at the birth moment
// T0 = ChartUT(birth); eps is the obliquity at T. Cusps in [0, 360).
HouseCusps TwelveEastPointCusps(const common::TBirthData& birth, double siteLon, double eps);

// Cusps 1..12 of the chart at T for the site (decimal degrees). The birth
// data give the raw sexagesimal latitude for the polar test and, at polar
// latitudes, the birth moment. Cusps may lie outside [0, 360).
HouseCusps ComputeHouses(const common::TBirthData& birth, double T, double siteLon, double siteLat,
                         PolarHouses polar = PolarHouses::TwelveEastPoints);

// The ecliptic point with right ascension RAMC + 90 (degrees, in (-180, 180]).
double EastPoint(double T, double siteLon);

// The western intersection of the ecliptic with the prime vertical (degrees,
// in (-180, 180]); within 0.1 degree of the equator the prime vertical's
// pole formula without the latitude term.
double Vertex(double T, double siteLon, double siteLat);

// The house (1..12) of a longitude in a computed chart; 0 when any cusp
// (objects 18..29) is NotComputed. Both ends of a house belong to it and
// houses are tried from 1 to 12, so a longitude on cusp k (k = 2..12) is in
// house k - 1.
int HousePosition(const TAstroChart& chart, double lon);

// True when the Sun stands in houses 7..12 (above the horizon). A chart
// without cusps is a night chart.
bool IsDayChart(const TAstroChart& chart);

}  // namespace astro
