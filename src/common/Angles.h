#pragma once
// Arithmetic on the circle of 360 degrees and on intervals. Angles are
// decimal degrees unless said otherwise.

#include <cstdint>

namespace common {

// The whole part of x toward minus infinity, saturated to the 64-bit range
// (0 for NaN).
std::int64_t FloorInt(double x);

// x - FloorInt(x), in [0, 1).
double FracPart(double x);

// x modulo n, in [0, n) for n > 0 (ModReal(360, -30) = 330). n <= 0 or a
// value that is not finite gives 0.
double ModReal(double n, double x);

// True when b lies at most half a circle ahead of a: ModReal(360, b - a) <= 180.
bool IsAhead(double a, double b);

// The distance between two directions that differ by x, in [0, 180].
double ArcDistance(double x);

// The signed shorter difference a - b, in [-180, 180]: AngleDiff(10, 350) = 20,
// AngleDiff(350, 10) = -20.
double AngleDiff(double a, double b);

// True when b lies on the shorter arc between a and c, ends included.
bool OnShorterArc(double a, double b, double c);

// Linear interpolation: the value at a of the line through (c, e) and (b, d);
// e when b equals c.
double Interpolate(double a, double b, double c, double d, double e);

// The same for an angular result: the difference d - e is taken the short
// way round and the result is in [0, 360); e (normalised) when b equals c.
double InterpolateAngle(double a, double b, double c, double d, double e);

// The same with an angular parameter too: a, b, c are directions, the
// fraction is AngleDiff(a, c) / AngleDiff(b, c); e (normalised) when b and c
// are the same direction.
double InterpolateAngleByAngle(double a, double b, double c, double d, double e);

// The direction of the vector (x, y) in radians, in [0, 2 pi); pi/2 for
// x = 0 and y >= 0, 3 pi/2 for x = 0 and y < 0.
double FullAtan(double x, double y);

// Within 1..n: direction -1 gives the previous value (1 goes to n), +1 the
// next (n goes to 1), any other direction gives a unchanged.
int CyclicStep(int a, int n, int direction);

// The zodiac sign of an ecliptic longitude, 1 (Aries) to 12 (Pisces). A
// longitude of 360 is in sign 1; longitudes outside [0, 360) are taken modulo
// 360, and a value that is not finite gives 1.
int SignNumber(double longitude);

}  // namespace common
