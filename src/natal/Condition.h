#pragma once
// The shared ground of the evaluation engine: the samples a condition reads,
// the condition record, and the helpers every kind uses (coordinates,
// houses, sign rulers, speed classes, the strength of a deviation, the
// qualifier test).
//
// Samples. Every condition reads a chart at four moments, s-1, s0, s+1, s+2:
// a natal object at T - 15 min, T, T + 15 min, T + 30 min (the outer two
// extrapolated linearly from the two computed charts), a transit object at
// M - 1 day, M, M + 1 day, M + 2 days. When a condition relates a natal
// object to a transit one and the person has an event moment, the natal
// samples all stand at T. Speeds are differences of consecutive samples over
// the chart's step, in degrees per day.

#include <array>
#include <cstdint>

#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "natal/EventRecord.h"

namespace natal {

class TPhaseTable;

using common::NotComputed;

// What a condition can read of one chart at one moment. A transit table is
// one of these; its values are kept as doubles.
struct TChartSample {
  astro::LonArray Lon;        // geocentric longitude, objects 0..39 (18..29 the cusps)
  astro::LonArray HelioLon;   // heliocentric longitude (object 0: the Earth's)
  astro::BodyArray RA;        // right ascension, 0..9
  astro::BodyArray Lat;       // geocentric latitude, 0..9
  astro::BodyArray Decl;      // declination, 0..9
  astro::BodyArray HelioLat;  // heliocentric latitude, 0..9
};
using TTransitTable = TChartSample;

// The compact copy of a computed chart.
TChartSample SampleOfChart(const astro::TAstroChart& chart);
// A table that was not computed: NotComputed everywhere.
TChartSample AbsentSample();

// The four transit tables: M - 1 day, M, M + 1 day, M + 2 days.
using TTransitTables = std::array<TTransitTable, 4>;

// Sample indices.
inline constexpr int SMinus = 0;  // s-1
inline constexpr int S0 = 1;
inline constexpr int SPlus = 2;   // s+1
inline constexpr int SPlus2 = 3;  // s+2

// Natal step: 15 minutes in days.
inline constexpr double NatalStepDays = 1.0 / 96;

// The four samples of one chart as a condition sees them.
struct TSampleSeq {
  std::array<const TChartSample*, 4> At{};
  std::array<double, 4> Moment{};  // chart time of each sample
  double StepDays = 1;             // the chart's step
  bool Transit = false;
  const TChartSample& operator[](int i) const { return *At[static_cast<std::size_t>(i)]; }
};

// Everything the engine knows of one person for one evaluation. Built once
// per person by BuildContext; conditions only read it, except for the
// houses it keeps (HouseAtMoment).
struct TEvalContext {
  std::array<TChartSample, 4> Natal;  // s-1 .. s+2
  std::array<std::int16_t, astro::ObjectCount> NatalSelected{};
  double NatalT = 0;
  const TTransitTables* Transit = nullptr;
  bool NoTransit = true;
  double M = NotComputed;  // event moment (chart time)
  double TransitStepDays = 1;
  const TPhaseTable* Phases = nullptr;

  TChartSample Absent = AbsentSample();  // what a transit reads without an event moment

  bool IsTransit(int chart) const { return chart == TransitChart; }
  // The samples of `chart`; natal samples stand still at T when `frozen`.
  TSampleSeq Seq(int chart, bool frozen = false) const {
    TSampleSeq q;
    if (IsTransit(chart)) {
      const bool have = Transit != nullptr && !NoTransit;
      q.Transit = true;
      q.StepDays = TransitStepDays;
      for (std::size_t i = 0; i < 4; ++i) {
        q.At[i] = have ? &(*Transit)[i] : &Absent;
        q.Moment[i] = M + (static_cast<double>(i) - 1) * TransitStepDays * astro::OneDay;
      }
      return q;
    }
    q.StepDays = NatalStepDays;
    for (std::size_t i = 0; i < 4; ++i) {
      q.At[i] = frozen ? &Natal[S0] : &Natal[i];
      q.Moment[i] =
          frozen ? NatalT : NatalT + (static_cast<double>(i) - 1) * NatalStepDays * astro::OneDay;
    }
    return q;
  }
  // The samples of `chart` in a condition that also reads `otherChart`.
  TSampleSeq SeqBeside(int chart, int otherChart) const {
    return Seq(chart, chart != otherChart && !NoTransit && !IsTransit(chart));
  }
  // The sample at the moment itself: Seq(chart)[S0] and SeqBeside(chart, any)[S0].
  const TChartSample& AtMoment(int chart) const {
    if (!IsTransit(chart)) return Natal[S0];
    return Transit != nullptr && !NoTransit ? (*Transit)[S0] : Absent;
  }

  // Whether all twelve cusps are known at the moment, natal and transit;
  // set by BuildContext (what CuspsAvailable answers).
  bool NatalCuspsKnown = false;
  bool TransitCuspsKnown = false;

  // HouseOf(AtMoment(cuspChart), x) for x, coordinate `coord` (0..2) of
  // object `obj` of `chart` at the moment. A model asks it once per house
  // of the same object, so each answer is kept until BuildContext: a
  // context belongs to one thread at a time.
  int HouseAtMoment(int chart, int cuspChart, int obj, int coord, double x) const;
  mutable std::array<std::array<std::array<std::int8_t, 3 * astro::ObjectCount>, 2>, 2> HouseMemo{};
};

// Builds the context: the two natal charts give s0 and s+1 and, by linear
// extrapolation along the shorter arc, s-1 and s+2 (longitudes 0..39, right
// ascension and heliocentric longitude 0..9 as angles, latitude 0..9 plain;
// every other quantity is that of s0; NotComputed values stay).
void BuildContext(TEvalContext& ctx, const astro::TAstroChart& natal,
                  const astro::TAstroChart& natalNext, const TTransitTables* transit,
                  bool noTransit, double M, double transitStepDays, const TPhaseTable* phases);

// One elementary test, filled from an event by its kind's expansion. The
// event's other parameters are read through `Event`.
struct TEvCondition {
  TEvKind Kind = ekPosition;
  std::uint8_t Mode = 0;
  std::uint8_t Chart1 = 0;  // chart of the tested object
  std::uint8_t Chart2 = 0;  // chart of the second object (or of the houses)
  int Object1 = -1;         // the tested object
  int Object2 = -1;         // the second object, or the phase / pattern / orbit point / day number
  int Number = 0;           // a further number where the kind needs one (a sign, a pattern ...)
  const TEvRecord* Event = nullptr;
};

// ---- coordinates

// Whether coordinate `coord` exists for object `obj` (1 and 3..6 only for
// the bodies 0..9; 7 only for Moon..Pluto).
bool CoordinateExists(int obj, int coord);

// The value of coordinate 0..6 of an object in a sample (3, the spherical
// angle, reads the longitude here); NotComputed when it does not exist.
double CoordValue(const TChartSample& s, int obj, int coord);

// Coordinates 0..3 and 7 are angles (normalised to [0, 360)); 4..6 are not.
constexpr bool AngularCoordinate(int coord) { return coord <= 3 || coord == 7; }

// x multiplied by the harmonic (1 when h is 0) and, for angles, normalised.
double ApplyHarmonic(double x, int h, bool angular);

// The phase angle (coordinate 7) of planet 1..9 in a sample taken at chart
// time `moment`; NotComputed when it is unknown.
double PhaseAngle(const TEvalContext& ctx, const TChartSample& s, int planet, double moment);

// ---- availability

// True when object `obj` (0..39) can be read in `chart` for coordinate
// `coord`: a natal object must be selected and computed at s0, a transit
// object computed in the table at M (and the person must have one).
bool ObjectAvailable(const TEvalContext& ctx, int chart, int obj, int coord = coGeoLongitude);
// True when the twelve cusps of `chart` can be read.
bool CuspsAvailable(const TEvalContext& ctx, int chart);

// ---- houses, signs, rulers

// The house (1..12) of longitude x among the cusps (objects 18..29) of a
// sample; 0 when a cusp is NotComputed. Both ends of a house belong to it and
// houses are tried from 1 up, as the chart computation's HousePosition does.
int HouseOf(const TChartSample& s, double x);

// The rulers of sign 1..12 (Scorpio Mars and Pluto, Aquarius Saturn and
// Uranus, Pisces Jupiter and Neptune); the second is -1 where there is one.
struct TRulers {
  int First = -1;
  int Second = -1;
  bool Contains(int obj) const { return obj >= 0 && (obj == First || obj == Second); }
};
TRulers SignRulers(int sign);
// True when obj rules the sign on the cusp of house 1..12 in the sample.
bool RulesHouse(const TChartSample& s, int obj, int house);

// ---- motion

// Speed class of an absolute speed (degrees per day) for the bodies 0..9:
// 0 stationary, 1 slow, 2 fast; -1 for other objects.
int SpeedClass(int obj, double absSpeed);

// ---- strength

// (1 + cos(pi (1 - c))) / 2 with c = (orb - |deviation|) / orb: 1 at
// exactness, 0 at the edge of the orb; 1 when the orb is not positive.
double DeviationStrength(double deviation, double orb);

// ---- qualifier

// The qualifier test of object j in `chart` (A11, A44): sign, house,
// ruled-house and direction filters; all must hold with Logic 1, one
// suffices otherwise; no filter always holds.
bool QualifierHolds(const TEvQualifier& q, const TEvalContext& ctx, int chart, int obj);

// ---- ranges (kinds 4 to 6)

// One rule for every range: the lower bound belongs to the range, the upper
// one does not, so a range whose bounds are equal is empty.
constexpr bool InRange(double v, double lo, double hi) { return v >= lo && v < hi; }
// The same on the circle: v on the arc from lo forward to hi; an arc of 360
// or more holds everything.
bool InAngularRange(double v, double lo, double hi);

// Signed difference b - a of two samples of an angle (shorter way), or of a
// plain value.
double SampleDiff(double later, double earlier, bool angular);

}  // namespace natal
