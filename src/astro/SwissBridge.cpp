#include "astro/SwissBridge.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "astro/TimeScales.h"
#include "common/BirthData.h"
#include "common/Strings.h"

namespace astro {

namespace {

// The library's C entry points (Linux build: plain names, int32 is int).
using JuldayFn = double (*)(int year, int month, int day, double hour, int gregflag);
using CalcFn = std::int32_t (*)(double tjd, int ipl, std::int32_t iflag, double* xx, char* serr);
using CloseFn = void (*)();
using SetEphePathFn = void (*)(const char* path);
using GetPlanetNameFn = char* (*)(int ipl, char* spname);
using NodApsFn = std::int32_t (*)(double tjd, std::int32_t ipl, std::int32_t iflag,
                                  std::int32_t method, double* xnasc, double* xndsc, double* xperi,
                                  double* xaphe, char* serr);

// Flags of swe_calc.
constexpr std::int32_t FlagTruePos = 16;  // geometric position, no light time
constexpr std::int32_t FlagHeliocentric = 8;

struct SweLibrary {
  void* handle = nullptr;
  std::string path;
  JuldayFn julday = nullptr;
  CalcFn calc = nullptr;
  CloseFn close = nullptr;
  SetEphePathFn setEphePath = nullptr;
  GetPlanetNameFn getPlanetName = nullptr;  // bound, not used
  NodApsFn nodAps = nullptr;                // bound, not used
  bool available = false;
};

SweLibrary& Library() {
  static SweLibrary lib;
  return lib;
}
std::once_flag loadOnce;
// The library keeps its own state between calls (open files, the ephemeris
// path); one call at a time.
std::mutex callMutex;

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  return fn != nullptr;
}

void CloseAtExit() {
  SweLibrary& lib = Library();
  std::lock_guard lock(callMutex);
  if (lib.close) lib.close();  // the library itself stays loaded
}

// A libswe.so* file beside the program, if there is one.
std::string LibraryBesideProgram() {
  std::error_code ec;
  const std::filesystem::path folder(common::ProgramFolder());
  std::filesystem::directory_iterator it(folder, ec), end;
  std::string best;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("libswe.so", 0) == 0 && it->is_regular_file(ec) && (best.empty() || name < best))
      best = name;
  }
  return best.empty() ? std::string() : (folder / best).string();
}

void Load() {
  SweLibrary& lib = Library();
  std::string candidates[2] = {LibraryBesideProgram(), "libswe.so.2"};
  for (const std::string& file : candidates) {
    if (file.empty()) continue;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) continue;
    SweLibrary bound;
    bound.handle = handle;
    bound.path = file;
    const bool all = Bind(handle, "swe_julday", bound.julday) &&
                     Bind(handle, "swe_calc", bound.calc) &&
                     Bind(handle, "swe_close", bound.close) &&
                     Bind(handle, "swe_set_ephe_path", bound.setEphePath) &&
                     Bind(handle, "swe_get_planet_name", bound.getPlanetName) &&
                     Bind(handle, "swe_nod_aps", bound.nodAps);
    if (!all) {
      dlclose(handle);
      continue;
    }
    bound.available = true;
    lib = bound;
    std::atexit(CloseAtExit);
    return;
  }
}

// The library keeps its open files and buffers per thread; a thread that
// used it closes them when it ends (the main thread at exit, above).
struct ThreadCloser {
  bool used = false;
  ~ThreadCloser() {
    if (!used) return;
    SweLibrary& lib = Library();
    std::lock_guard lock(callMutex);
    if (lib.close) lib.close();
  }
};
thread_local ThreadCloser threadCloser;

const SweLibrary& Loaded() {
  std::call_once(loadOnce, Load);
  return Library();
}

// The Julian Day the library gets for T: the calendar date of T in the
// Gregorian calendar at every date, handed back to swe_julday as Gregorian,
// with the astronomical year (0 = 1 BC) that the library counts in.
double SweJulianDay(const SweLibrary& lib, double T) {
  const double j = 36525.0 * T + 2415020.0 + 0.5;
  const double z = std::trunc(j);
  const double f = j - z;
  const double alpha = std::trunc((z - 1867216.25) / 36524.25);
  const double a = z + 1 + alpha - std::trunc(alpha / 4);
  const double b = a + 1524;
  const double c = std::trunc((b - 122.1) / 365.25);
  const double d = std::trunc(365.25 * c);
  const double e = std::trunc((b - d) / 30.6001);
  const double dayFrac = b - d - std::trunc(30.6001 * e) + f;
  const int day = static_cast<int>(std::trunc(dayFrac));
  const double hours = (dayFrac - day) * 24.0;
  const int month = static_cast<int>(e < 13.5 ? e - 1 : e - 13);
  const int year = static_cast<int>(month > 2.5 ? c - 4716 : c - 4715);
  return lib.julday(year, month, day, hours, 1);
}

}  // namespace

bool SweAvailable() { return Loaded().available; }

const char* SweLibraryPath() {
  const SweLibrary& lib = Loaded();
  return lib.available ? lib.path.c_str() : "";
}

bool SweCalcPlanet(int planet, double T, TSwePosition& r) {
  constexpr double nc = common::NotComputed;
  r = {nc, nc, nc, nc, nc, nc, nc, nc};
  const SweLibrary& lib = Loaded();
  if (!lib.available || !std::isfinite(T) || std::fabs(T) > 1000.0) return false;

  std::lock_guard lock(callMutex);
  threadCloser.used = true;
  lib.setEphePath(SweEphemerisFolder);
  const double jd = SweJulianDay(lib, T);
  double x[6] = {};
  char error[256] = {};
  if (lib.calc(jd, planet, FlagTruePos, x, error) == -1) return false;
  if (x[0] != 0) {
    r.Lon = x[0];
    r.Dist = x[2];
  }
  r.Lat = x[1];
  if (x[0] != 0) {
    const TEquatorial eq = EclipticToEquatorial(r.Lon, r.Lat, T);
    r.RA = eq.RA;
    r.Decl = eq.Decl;
  }
  double h[6] = {};
  if (lib.calc(jd, planet, FlagTruePos | FlagHeliocentric, h, error) == -1) return false;
  if (h[0] != 0) {
    r.HelioLon = h[0];
    r.HelioDist = h[2];
  }
  r.HelioLat = h[1];
  return true;
}

}  // namespace astro
