// No routine of the time scales or the planetary positions allocates: the
// global operator new of this test binary counts the allocations made while
// a thread has counting switched on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "astro/Planets.h"
#include "astro/TimeScales.h"
#include "common/BirthData.h"

namespace {
// Thread-local, so allocations made by other threads, such as the test framework's, are never
// counted.
thread_local bool counting = false;
thread_local int allocations = 0;

void* Allocate(std::size_t size) {
  if (counting) ++allocations;
  // malloc(0) may return null, so size 0 is raised to 1; a null result then always means failure
  // and throws bad_alloc.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Replacing the global operators routes every new expression in this binary through the counter.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms count too, but return null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++allocations;
  return std::malloc(size ? size : 1);
}
// Every replaced new uses malloc, so every delete form, including sized and nothrow, must release
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

TEST(NoAllocation, EveryRoutineOfAChart) {
  double sink = 0;
  common::TBirthData birth;
  birth.Year = 1971;
  birth.Time = 3.15;
  // Counting starts after birth is set up, so only the routines in the loop are measured; T from
  // −8 to 2.5 covers both sides of the 1600 switch.
  counting = true;
  allocations = 0;
  for (double T : {-8.0, -3.5, 0.3, 0.9, 2.5}) {
    const astro::TSunPosition sun = astro::SunPosition(T);
    const astro::TMoonPosition moon = astro::MoonPosition(T);
    sink += sun.Lon + moon.Lon + moon.NorthNode;
    for (int k = 2; k <= 9; ++k) sink += astro::PlanetPosition(k, T, sun.Memory).Lon;
    sink += astro::PlanetPosition(5, T).Lon;
    sink +=
        astro::PrenatalLunation(T) + astro::EclipsePoints(T).Back + astro::ProserpinePosition(T);
    sink += astro::TopocentricMoon(moon.Lon, moon.Lat, moon.Dist, T, 37.6, 55.75).Lon;
    sink += astro::SiderealTime(37.6, T) + astro::Ayanamsa(T) + astro::TrueObliquity(T);
    sink += astro::EclipticToEquatorial(10, 1, T).RA + astro::ChartTimeToDate(T).Hours;
    sink += astro::ElementsLongitude(6, T, sun.Memory);
    astro::TToLocalDate(birth, T);
    sink += astro::ChartUT(birth);
  }
  // Switched off before the assertions, which may allocate themselves.
  counting = false;
  EXPECT_EQ(allocations, 0);
  // Using sink keeps the results observable; the comparison is false only if sink is NaN.
  EXPECT_TRUE(sink == sink);
}

}  // namespace
