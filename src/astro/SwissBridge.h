#pragma once
// The Swiss Ephemeris, when it is installed: the chart computation asks it
// for Pluto outside the years of the built-in series. The library is loaded
// at run time (a libswe.so* in the program folder first, then the system's
// libswe.so.2); when it or one of its entry points is missing, SweAvailable()
// is false and nothing is said.

namespace astro {

// The folder of ephemeris files handed to the library (Debian's
// swe-basic-data).
inline constexpr const char* SweEphemerisFolder = "/usr/share/libswe/ephe/";

// Loads the library on the first call (once per process, thread-safe) and
// tells whether it and its six entry points were found.
bool SweAvailable();

// The library's geometric geocentric and heliocentric position of a body
// (its own planet number, 9 for Pluto) at the Universal chart time T, passed
// to the library as it stands (no Delta T). All eight results start as
// NotComputed; false when the library is missing or a call fails.
struct TSwePosition {
  double Lon, Lat, Dist, RA, Decl, HelioLon, HelioLat, HelioDist;
};
bool SweCalcPlanet(int planet, double T, TSwePosition& result);

// The file the library was loaded from, empty when it is not available.
const char* SweLibraryPath();

}  // namespace astro
