#pragma once
// The aspect table and the angle tests that the evaluation of events asks of
// chart positions. All functions are pure; longitudes in degrees, any range
// unless a function says otherwise; NotComputed inputs make a test false.

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "astro/AstroChart.h"

namespace astro {

struct TAspect {
  std::string_view Name;  // shown unchanged (up to 10 characters)
  double Angle;           // degrees, or a special code >= 1000 (see below)
  std::uint8_t Class;
  double Factor;  // weight
};

// Special aspect codes (in place of an angle).
inline constexpr double AspectAntiscion = 1000;        // b mirrored at 0 Cancer/Capricorn
inline constexpr double AspectContraAntiscion = 2000;  // b mirrored at 0 Aries/Libra
inline constexpr double AspectParallel = 3000;         // a and b are declinations
inline constexpr double AspectContraParallel = 4000;

inline constexpr int AspectCount = 24;  // aspects are numbered 1..24

// AspectTable[n - 1] is aspect number n.
inline constexpr std::array<TAspect, AspectCount> AspectTable = {{
    {"  0\xB0", 0, 1, 1.0},          // 1
    {" 60\xB0", 60, 2, 1.0},         // 2
    {" 90\xB0", 90, 3, 1.0},         // 3
    {"120\xB0", 120, 4, 1.0},        // 4
    {"180\xB0", 180, 5, 1.0},        // 5
    {" 30\xB0", 30, 2, 0.3},         // 6
    {"150\xB0", 150, 6, 1.0},        // 7
    {" 45\xB0", 45, 3, 0.3},         // 8
    {"135\xB0", 135, 3, 0.5},        // 9
    {" 72\xB0", 72, 7, 1.0},         // 10
    {" 36\xB0", 36, 7, 0.5},         // 11
    {"144\xB0", 144, 7, 0.5},        // 12
    {"108\xB0", 108, 7, 0.3},        // 13
    {" 51\xB0", 51.428571, 1, 0.1},  // 14
    {" 40\xB0", 40, 1, 0.2},         // 15
    {" 80\xB0", 80, 1, 0.2},         // 16
    {" 20\xB0", 20, 1, 0.1},         // 17
    {"100\xB0", 100, 1, 0.2},        // 18
    {"Antis", 1000, 1, 0.2},         // 19
    {"CtrlAntis", 2000, 1, 0.2},     // 20
    {" 18\xB0", 18, 7, 0.3},         // 21
    {"Parall", 3000, 1, 0.2},        // 22
    {"CtrlParall", 4000, 1, 0.2},    // 23
    {"22.5\xB0", 22.5, 3, 0.3},      // 24
}};
// The names are bytes of the Windows-1251 code page, as every engine text:
// "\xB0" is the degree sign.

// Aspect number n (1..24); nullptr outside.
constexpr const TAspect* AspectByNumber(int n) {
  return n >= 1 && n <= AspectCount ? &AspectTable[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Orb of the parallel and contraparallel, degrees (10').
inline constexpr double ParallelOrb = 0.1666666666666667;

// A set of aspect numbers: bit n stands for aspect n.
using AspectSet = ElementSet;

// True when b stands in the aspect `angle` (degrees, or a special code) to a
// within the orb (strict), measured both ways round the circle. Antiscion and
// contra-antiscion use a fixed orb of 1 degree; parallels take declinations
// and the fixed ParallelOrb. False for NotComputed inputs and unknown codes.
bool AspectWithin(double a, double b, double orb, double angle);

// True when some aspect of the set (numbers 1..24, in order) holds.
bool AnyAspect(const AspectSet& aspects, double a, double b, double orb);

// The first aspect number of the set that holds, else 0. Never 22 or 23
// (parallels are skipped: a and b are longitudes here).
int FirstAspect(const AspectSet& aspects, double a, double b, double orb);

// The longitude that stands in aspect n to d; of the two candidates the one
// nearer to c (the second, d - angle, on a tie). Result in [0, 360).
double AspectPoint(int n, double d, double c);

// Signed distance of b from AspectPoint(n, a, b): positive when the aspect
// point lies ahead of b. For the parallels (22, 23) b - a and a + b.
double AspectOrbSigned(int n, double a, double b);

// b + alpha or b - alpha, reduced, whichever is nearer to c (the second on a tie).
double AnglePoint(double alpha, double b, double c);
// Signed distance of c from AnglePoint(alpha, b, c), positive when the point lies ahead of c.
double AnglePointSigned(double alpha, double b, double c);

// The midpoint of a and b on the shorter arc, [0, 360).
double Midpoint(double a, double b);

// Angular separation of two bodies from their latitude difference d1 and
// longitude difference d2 (degrees): acos(cos d1 cos d2), in [0, 180].
double Separation(double d1, double d2);

// Whether a conjunction comes closer than `limit` between the moments T0 and
// T1, given at each moment the latitude difference d and the longitude
// difference e of the two bodies. False when either end is farther than the
// orb. Samples 50 points of the linear interpolation; *best (if given)
// receives the smallest separation found (starting from the orb).
bool ConjunctionWithin(double orb, double limit, double T1, double d1, double e1, double T0,
                       double d0, double e0, double* best = nullptr);

// The same for an opposition; the four angles at each moment are the two
// latitudes (p1, p2) and the two longitudes (p3, p4). *best receives the
// smallest distance from 180 degrees.
struct OppositionAngles {
  double Lat1, Lat2, Lon1, Lon2;
};
bool OppositionWithin(double orb, double limit, double T1, const OppositionAngles& at1, double T0,
                      const OppositionAngles& at0, double* best = nullptr);

}  // namespace astro
