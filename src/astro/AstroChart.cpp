/*
 * Computes a chart's positions for its moment T and, on request, the motion of its bodies.
 * ComputePositions clears every array to NotComputed and temporarily widens the selection with the
 * inputs that derived points need. It then fills the Sun, the Moon and its points, the selected
 * planets, the houses, the parts and other points, reduces the longitudes, and derives sidereal
 * and node-relative copies before restoring the selection. ComputeChart first converts between
 * birth fields and T according to the mode, then computes once and clears the Next arrays.
 * ComputeChartWithMotion computes a later moment first and the moment itself second, taking speeds
 * from the difference. A per-thread flag, readable through ChartBusy, is set for the duration of
 * each computation.
 */
#include "astro/AstroChart.h"

#include <cmath>

#include "astro/Houses.h"
#include "astro/Planets.h"
#include "astro/SwissBridge.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "common/Sexagesimal.h"

namespace astro {

namespace {

// The re-entry guard of the computation. Per thread: a computation on one
// thread never waits for another's, and the results cannot depend on it.
thread_local bool chartBusy = false;

class BusyGuard {
 public:
  // The previous value is kept so that a nested guard restores the outer one's true state instead
  // of clearing the flag early.
  BusyGuard() : previous_(chartBusy) { chartBusy = true; }
  ~BusyGuard() { chartBusy = previous_; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool previous_;
};

// The span of the built-in Pluto series; outside it the Swiss Ephemeris
// gives Pluto when it is installed.
bool PlutoOutsideSeries(double T) {
  // These bounds are computed once, on first use; T exactly at either bound is still inside the
  // series.
  static const double from = DateToChartTime(1897, 1, 1, 0);
  static const double to = DateToChartTime(2050, 1, 1, 0);
  return T < from || T > to;
}

double Reduced(double x) { return common::ModReal(360.0, x); }

// Chart times the theories and the calendar take (about +-100 000 years);
// anything else, and a site that is not a number, computes nothing.
bool Computable(double T) { return std::isfinite(T) && std::fabs(T) <= 1000.0; }

void ClearPositions(TAstroChart& c) {
  // This also clears Speed. The topocentric Moon is not cleared here; ComputePositions sets it
  // separately.
  for (BodyArray* a : {&c.Lat, &c.RA, &c.Decl, &c.Dist, &c.HelioLat, &c.HelioDist, &c.Speed})
    a->fill(NotComputed);
  for (LonArray* a : {&c.Lon, &c.HelioLon, &c.SidLon, &c.NodeLon}) a->fill(NotComputed);
}

void SelectDependencies(TAstroChart& c) {
  auto select = [&c](int code) {
    // Only unmarked codes are raised to 1, so an existing mark such as 9 is kept.
    if (c.Selected[code] == 0) c.Selected[code] = 1;
  };
  if (c.IsSelected(ObjPrsFortune)) {
    select(ObjAsc);
    select(ObjMoon);
  }
  if (c.IsSelected(ObjPrsSaturn)) {
    select(ObjMars);
    select(ObjSaturn);
    select(ObjAsc);
  }
  if (c.IsSelected(ObjPicture)) {
    select(ObjSun);
    select(ObjMoon);
    select(ObjMercury);
  }
}

void StoreBody(TAstroChart& c, int i, const TPosition& p) {
  c.Lon[i] = p.Lon;
  c.Lat[i] = p.Lat;
  c.Dist[i] = p.Dist;
  c.RA[i] = p.RA;
  c.Decl[i] = p.Decl;
  c.HelioLon[i] = p.HelioLon;
  c.HelioLat[i] = p.HelioLat;
  c.HelioDist[i] = p.HelioDist;
}

void PlutoFromSwissEphemeris(TAstroChart& c) {
  TSwePosition s;
  // If the Swiss Ephemeris is absent or the call fails, the series values stay; take also skips
  // fields the library left NotComputed.
  if (!SweAvailable() || !SweCalcPlanet(9, c.T, s)) return;
  auto take = [](double& slot, double v) {
    if (v != NotComputed) slot = v;
  };
  const int p = ObjPluto;
  take(c.Lon[p], s.Lon);
  take(c.Lat[p], s.Lat);
  take(c.Dist[p], s.Dist);
  take(c.RA[p], s.RA);
  take(c.Decl[p], s.Decl);
  take(c.HelioLon[p], s.HelioLon);
  take(c.HelioLat[p], s.HelioLat);
  take(c.HelioDist[p], s.HelioDist);
}

bool AnyHouseObjectSelected(const TAstroChart& c) {
  for (int k = FirstCuspObject; k <= LastCuspObject; ++k)
    if (c.Selected[k] != 0) return true;
  // The parts, points and Vertex need the Ascendant, so this range also triggers the house
  // computation.
  for (int k = ObjPrsFortune; k <= ObjVx; ++k)
    if (c.Selected[k] != 0) return true;
  return false;
}

// Arabic parts: Asc + a - b by day, Asc - a + b by night.
double ArabicPart(const TAstroChart& c, bool day, int a, int b) {
  // Example: Asc 100, Moon 50, Sun 20 gives 130 by day and 70 by night. The result is unreduced;
  // ComputePositions reduces it afterwards.
  return day ? c.Lon[ObjAsc] + c.Lon[a] - c.Lon[b] : c.Lon[ObjAsc] - c.Lon[a] + c.Lon[b];
}

// Birth fields from T, when T is a moment the calendar can write.
void FieldsFromTime(TAstroChart& c) {
  // With a bad T or zone the birth fields are left untouched.
  if (Computable(c.T) && std::isfinite(common::SexToDec(c.Birth.Zone))) TToLocalDate(c.Birth, c.T);
}

void ConvertByMode(TAstroChart& c, std::uint8_t mode) {
  // Any other mode leaves both T and the birth fields as they are.
  if (mode == ModeFromBirth)
    c.T = ChartUT(c.Birth);
  else if (mode == ModeFromTime)
    FieldsFromTime(c);
}

}  // namespace

ElementSet DefaultObjectSet() {
  ElementSet s;
  for (int code = 0; code < ObjectCount; ++code)
    if (InDefaultSet(code)) s.set(static_cast<std::size_t>(code));
  return s;
}

void SelectObjects(TAstroChart& chart, const ElementSet& natal, const ElementSet& other) {
  for (int code = 0; code < ObjectCount; ++code) {
    const auto bit = static_cast<std::size_t>(code);
    std::int16_t mark = 0;
    // Codes outside the default set are always 0; inside it, natal wins over other, and neither
    // gives 0.
    if (InDefaultSet(code)) mark = natal.test(bit) ? 1 : other.test(bit) ? 9 : 0;
    chart.Selected[code] = mark;
  }
}

bool ChartBusy() { return chartBusy; }

void ComputePositions(TAstroChart& c, double siderealRef) {
  BusyGuard busy;
  const double T = c.T;
  const double siteLon = common::SexToDec(c.Birth.Longitude);
  const double siteLat = common::SexToDec(c.Birth.Latitude);
  // This copy lets the selection be restored after SelectDependencies widens it.
  const auto selected = c.Selected;

  ClearPositions(c);
  // This returns before the selection is widened, leaving every position NotComputed.
  if (!Computable(T) || !std::isfinite(siteLon) || !std::isfinite(siteLat)) {
    c.TopoMoonLon = NotComputed;
    c.TopoMoonLat = NotComputed;
    return;
  }
  SelectDependencies(c);

  // The Sun: HelioLon turns into the Earth's.
  const TSunPosition sun = SunPosition(T);
  StoreBody(c, ObjSun, sun);
  // The geocentric distance is taken from the returned heliocentric one before HelioLon is turned.
  c.Dist[ObjSun] = c.HelioDist[ObjSun];
  c.HelioLon[ObjSun] = Reduced(c.HelioLon[ObjSun] + 180.0);

  // The Moon and its nodes and apogee; no heliocentric Moon.
  const TMoonPosition moon = MoonPosition(T);
  c.Lon[ObjMoon] = moon.Lon;
  c.Lat[ObjMoon] = moon.Lat;
  c.Dist[ObjMoon] = moon.Dist;
  c.RA[ObjMoon] = moon.RA;
  c.Decl[ObjMoon] = moon.Decl;
  c.Lon[ObjNorthNode] = moon.NorthNode;
  c.Lon[ObjBlackMoon] = moon.BlackMoon;
  c.Lon[ObjWhiteMoon] = c.Lon[ObjBlackMoon] + 180.0;  // reduced below when selected
  c.Lon[ObjSouthNode] = c.Lon[ObjNorthNode] + 180.0;

  for (int k = ObjMercury; k <= ObjPluto; ++k)
    if (c.Selected[k] != 0) StoreBody(c, k, PlanetPosition(k, T, sun.Memory));
  if (c.Selected[ObjPluto] != 0 && PlutoOutsideSeries(T)) PlutoFromSwissEphemeris(c);

  c.TopoMoonLon = NotComputed;
  c.TopoMoonLat = NotComputed;
  // The topocentric Moon uses the geocentric Moon just stored together with the site.
  if (c.Selected[ObjMoon] != 0) {
    const TEcliptic topo =
        TopocentricMoon(c.Lon[ObjMoon], c.Lat[ObjMoon], c.Dist[ObjMoon], T, siteLon, siteLat);
    c.TopoMoonLon = topo.Lon;
    c.TopoMoonLat = topo.Lat;
  }

  if (c.Selected[ObjProserpine] != 0) c.Lon[ObjProserpine] = ProserpinePosition(T);

  if (AnyHouseObjectSelected(c)) {
    const HouseCusps cusps = ComputeHouses(c.Birth, T, siteLon, siteLat);
    for (int k = 1; k <= 12; ++k) c.Lon[CuspObject(k)] = Reduced(cusps[k - 1]);
  }
  if (c.Selected[ObjPrsFortune] != 0)
    c.Lon[ObjPrsFortune] = ArabicPart(c, IsDayChart(c), ObjMoon, ObjSun);
  if (c.Selected[ObjPrsSaturn] != 0)
    c.Lon[ObjPrsSaturn] = ArabicPart(c, IsDayChart(c), ObjMars, ObjSaturn);
  if (c.Selected[ObjEp] != 0) c.Lon[ObjEp] = EastPoint(T, siteLon);
  if (c.Selected[ObjVx] != 0) c.Lon[ObjVx] = Vertex(T, siteLon, siteLat);
  if (c.Selected[ObjLunation] != 0) c.Lon[ObjLunation] = PrenatalLunation(T);
  // Both eclipse points are stored whenever either one is selected.
  if (c.Selected[ObjEclipseBack] != 0 || c.Selected[ObjEclipseForw] != 0) {
    const TEclipsePoints e = EclipsePoints(T);
    c.Lon[ObjEclipseBack] = e.Back;
    c.Lon[ObjEclipseForw] = e.Forw;
  }

  // Only selected, computed longitudes are reduced. The Picture point is skipped because it is
  // built next from reduced values.
  for (int k = 0; k < ObjectCount; ++k)
    if (k != ObjPicture && c.Selected[k] != 0 && c.Lon[k] != NotComputed)
      c.Lon[k] = Reduced(c.Lon[k]);
  // Cusp k gets a fixed 30(k - 1): cusp 4 is 90, whatever the chart.
  for (int k = 1; k <= 12; ++k) c.HelioLon[CuspObject(k)] = 30.0 * (k - 1);

  if (c.Selected[ObjPicture] != 0) {
    const double s = c.Lon[ObjSun], m = c.Lon[ObjMoon], me = c.Lon[ObjMercury];
    // The point is Sun + Moon - Mercury, and NotComputed if any of the three is missing.
    c.Lon[ObjPicture] = s == NotComputed || m == NotComputed || me == NotComputed
                            ? NotComputed
                            : Reduced(s + m - me);
  }

  // Dependencies added by SelectDependencies keep their positions but lose their selection marks.
  c.Selected = selected;

  c.SidLon = c.Lon;
  if (siderealRef != NotComputed) {
    const double ayanamsa = Ayanamsa(T);
    for (double& x : c.SidLon)
      if (x != NotComputed) x -= ayanamsa;
  }
  c.NodeLon = c.Lon;
  const double node = c.Lon[ObjNorthNode];
  for (double& x : c.NodeLon)
    if (x != NotComputed) x = Reduced(x - node);
}

PlutoSource PlutoSourceAt(double T, bool swissEphemeris) {
  if (!PlutoOutsideSeries(T)) return PlutoSource::Series;
  return swissEphemeris ? PlutoSource::SwissEphemeris : PlutoSource::SeriesOutsideItsYears;
}

std::string_view PlutoSourceName(PlutoSource source) {
  switch (source) {
    case PlutoSource::SwissEphemeris:
      return "swiss ephemeris";
    case PlutoSource::SeriesOutsideItsYears:
      return "series outside its years";
    case PlutoSource::Series:
      break;
  }
  return "series";
}

void ComputeChart(TAstroChart& chart, std::uint8_t mode, double siderealRef) {
  ConvertByMode(chart, mode);
  ComputePositions(chart, siderealRef);
  // The Next arrays are cleared so that motion from an earlier call is not left behind.
  chart.LonNext.fill(NotComputed);
  chart.SidLonNext.fill(NotComputed);
  chart.NodeLonNext.fill(NotComputed);
  chart.DeclNext.fill(NotComputed);
}

void ComputeChartWithMotion(TAstroChart& chart, std::uint8_t mode, std::uint8_t withMotion,
                            double siderealRef) {
  // Only the value 1 enables motion.
  if (withMotion != 1) {
    ComputeChart(chart, mode, siderealRef);
    return;
  }
  // T is saved because the first pass overwrites it.
  const double keptT = chart.T;

  // First the moment 40 s later ...
  if (mode == ModeFromBirth) {
    chart.T = ChartUT(chart.Birth) + MotionStep;
  } else {
    chart.T = keptT + MotionStep;
    // The birth fields follow the shifted moment here and are set back from keptT below.
    if (mode == ModeFromTime) FieldsFromTime(chart);
  }
  ComputePositions(chart, siderealRef);
  const LonArray lonNext = chart.Lon;
  const BodyArray declNext = chart.Decl;
  const LonArray sidLonNext = chart.SidLon;
  // The later moment's arrays are copied before the second pass overwrites them.
  const LonArray nodeLonNext = chart.NodeLon;

  // ... then the moment itself.
  if (mode == ModeFromBirth) {
    chart.T = ChartUT(chart.Birth);
  } else {
    chart.T = keptT;
    if (mode == ModeFromTime) FieldsFromTime(chart);
  }
  // This second pass leaves the chart holding the moment's own positions and its restored
  // selection.
  ComputePositions(chart, siderealRef);

  // Degrees per day: the 40 s difference times OneDay / MotionStep (2160).
  for (int i = 0; i < BodyCount; ++i) {
    if (chart.Selected[i] == 0 || chart.Lon[i] == NotComputed || lonNext[i] == NotComputed)
      continue;
    // AngleDiff handles the wrap at 0. Example: a body moving 0.0051 degrees in the step gets
    // 0.0051 * 2160, about 11 degrees per day. Only bodies are given a speed; other objects keep
    // NotComputed.
    chart.Speed[i] = common::AngleDiff(lonNext[i], chart.Lon[i]) * OneDay / MotionStep;
  }
  chart.LonNext = lonNext;
  chart.DeclNext = declNext;
  chart.SidLonNext = sidLonNext;
  chart.NodeLonNext = nodeLonNext;
}

}  // namespace astro
