#pragma once
// Positions of the Sun, the Moon and the planets Mercury to Pluto from the
// analytical theories of Montenbruck & Pfleger, Astronomy on the Personal
// Computer (SUN200, MOON, MER200 ... PLU200, GEOCEN), and the points derived
// from them: lunar node and apogee, Proserpine, the prenatal new moon, the
// Moon at the nearest solar eclipses, the topocentric Moon.
//
// Every operation takes the Universal chart time T (TimeScales.h) and adds
// Delta T itself; the series run at t = T_ET - 1. Positions are geometric
// (no light time, no aberration), ecliptic and equator true of date.
//
// No hidden state: what a planet needs of the Sun (the "Sun memory") is
// returned by SunPosition and passed in by the caller, so charts may be
// computed on several threads at once. No routine allocates memory.

#include "astro/TimeScales.h"

namespace astro {

// Earth's equatorial radius in AU (MOON gives its distance in Earth radii).
inline constexpr double EarthRadiusAU = 4.26346e-5;
// Kilometres per AU as the eclipse test uses it.
inline constexpr double EclipseKmPerAU = 149587870.0;

// Geocentric position of one body, degrees and AU.
struct TPosition {
  double Lon = 0;        // ecliptic longitude, [0, 360), true equinox of date
  double Lat = 0;        // ecliptic latitude
  double RA = 0;         // right ascension, [0, 360), true equator of date
  double Decl = 0;       // declination
  double Dist = 0;       // distance from the Earth's centre, AU
  double HelioLon = 0;   // heliocentric ecliptic longitude of date, [0, 360)
  double HelioLat = 0;   // heliocentric ecliptic latitude
  double HelioDist = 0;  // distance from the Sun, AU
};

// What the planets take from the Sun of the same chart time.
struct TSunMemory {
  double L = 0;    // SUN200 geocentric longitude, mean equinox and ecliptic of date, deg
  double B = 0;    // SUN200 latitude, deg
  double R = 0;    // radius vector, AU
  double Lon = 0;  // the Sun's final longitude (true equinox of date), deg
};

// The Sun. HelioLon = L, HelioLat = -B, HelioDist = Dist = R (the chart
// driver turns HelioLon into the Earth's by adding 180).
struct TSunPosition : TPosition {
  TSunMemory Memory;
};

// The Moon. HelioLon, HelioLat, HelioDist are NotComputed (no heliocentric Moon).
struct TMoonPosition : TPosition {
  double NorthNode = 0;  // mean node with one periodic term (Meeus), [0, 360)
  double BlackMoon = 0;  // mean lunar apogee (Meeus), [0, 360)
};

// ---------------------------------------------------------------- series
// The raw theories, t in Julian centuries of ephemeris time from J2000.0.
// Results are spherical ecliptic coordinates of the mean equinox and ecliptic
// of date: Lon in [0, 360) and Lat in degrees, Dist in the unit given.

struct TSpherical {
  double Lon = 0;
  double Lat = 0;
  double Dist = 0;
};

// SUN200: the Sun's geocentric L, B (deg) and R (AU).
TSpherical Sun200(double t);

// MOON: the Moon's geocentric longitude, latitude (deg) and distance in
// Earth radii.
TSpherical MoonSeries(double t);

// MER200 ... PLU200 by planet number 1 Mercury, 2 Venus, 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto: heliocentric l, b (deg), r (AU).
// Any other number gives all three NotComputed. PLU200 is the book's
// B1950 series turned to the equinox of date; valid about 1890-2100 only.
TSpherical PlanetSeries(int planetNumber, double t);

// ---------------------------------------------------------------- bodies

// The Sun at Universal chart time T (SUN200 + GEOCEN + equatorial tail).
TSunPosition SunPosition(double T);

// The Moon at Universal chart time T (MOON + equatorial tail), with the
// North Node (mean node - 1.6 sin(2D - 2F)) and the Black Moon.
TMoonPosition MoonPosition(double T);

// The planet of chart object index 2 (Mercury) .. 9 (Pluto) at Universal
// chart time T. `sun` is the Sun memory of SunPosition at the same T.
// Before 1600 (T_ET < -3) Uranus and Neptune take Lon from
// ElementsLongitude; their other results stay those of the series. Any other
// index gives every field NotComputed.
TPosition PlanetPosition(int objectIndex, double T, const TSunMemory& sun);

// The same, computing the Sun at T first (one SUN200 more per call).
TPosition PlanetPosition(int objectIndex, double T);

// GEOCEN without light time: rectangular ecliptic vectors of date.
struct TGeocentricVectors {
  TVector3 Helio;  // the planet from the Sun (zero for planet 0)
  TVector3 Geo;    // the planet from the Earth (the Sun for planet 0, zero for planet 3)
  TVector3 Sun;    // the Sun from the Earth
};
// planetNumber 0 Sun, 1 Mercury, 2 Venus, 3 Earth, 4 Mars ... 9 Pluto; the
// Sun's L, B (deg), R (AU); the planet's heliocentric l, b (deg), r (AU).
TGeocentricVectors GeocentricVector(int planetNumber, double L, double B, double R, double l,
                                    double b, double r);

// Uranus or Neptune from Meeus' mean elements with periodic perturbations
// (Astronomical Formulae for Calculators, ch. 18-19), T_ET in ephemeris
// centuries from 1900 January 0.5. planet: 6 Uranus, 7 Neptune.
// Heliocentric l, b (deg, mean equinox of date, not reduced) and r (AU);
// any other planet gives NotComputed.
TSpherical ElementsHeliocentric(int planet, double T_ET);

// Geocentric longitude (deg, not reduced) of ElementsHeliocentric seen from
// the Earth, with the Sun's longitude sunLon (deg) and radius vector sunR (AU).
double ElementsLongitude(int planet, double T_ET, double sunLon, double sunR);
// The same with the Sun memory's Lon and R.
double ElementsLongitude(int planet, double T_ET, const TSunMemory& sun);

// The hypothetical planet Proserpine at T, degrees, not reduced:
// 180 - 8.64 + 0.0384 m + 0.35 sin(0.523 a) with m and a from the date of T.
double ProserpinePosition(double T);

// ---------------------------------------------------------------- lunations

// Chart time of a new moon (Meeus, ch. 32): the (n + 1)-th after the lunation
// count k0 of T; n is signed (n = 0 is usually the first new moon after T,
// n = -1 the one before).
double NewMoonTime(int n, double T);

// A new-moon time refined by two secant steps on the Moon-Sun elongation,
// over t0 +- 1 h and then +- 12 min.
double ExactNewMoon(double t0);

// True when the Sun and the Moon at chart time t are closer than the sum of
// their semi-diameters plus one degree.
bool IsSolarEclipse(double t);

// The Moon's longitude at the prenatal new moon of T (or at a new moon
// within two hours after T; at T itself when none of the four candidate new
// moons brackets it).
double PrenatalLunation(double T);

// The Moon's longitude at the previous (n = 0, -1, ... -25) and the next
// (n = 1 ... 25) new moon that is a solar eclipse. NotComputed when none of
// the candidates qualifies.
struct TEclipsePoints {
  double Back = 0;
  double Forw = 0;
};
TEclipsePoints EclipsePoints(double T);

// The Moon seen from a site at sea level on a spherical Earth (Meeus, ch. 39,
// ecliptic form): the geocentric Moon's Lon, Lat (deg) and Dist (AU), T,
// the site's east longitude and north latitude (decimal degrees). Lon in
// [0, 360).
TEcliptic TopocentricMoon(double lon, double lat, double dist, double T, double siteLongitude,
                          double siteLatitude);

}  // namespace astro
