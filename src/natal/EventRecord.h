#pragma once
// The event record: one astrological criterion of a model (a planet in a sign
// or house, an aspect within an orb, a phase, a retrograde planet ...).
//
// Every kind keeps its parameters in its own small struct whose members carry
// the names of the model-file keys (P0, A11, IS6 ...). A record holds the
// common keys and one struct per kind; only the struct of its kind `T` is
// meaningful, the others keep their defaults. Member initialisers are the
// defaults that a missing key takes when a model file is read.
//
// Each kind struct lists its keys, in file order, in `VisitKeys`; the model
// file reader and writer, key-wise comparison and the tests walk that list,
// so the order and the set of keys live in one place.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "astro/AstroChart.h"
#include "common/ShortString.h"

namespace natal {

// Charts named by the chart keys (P0, A0, A3 ...).
inline constexpr std::uint8_t NatalChart = 0;
inline constexpr std::uint8_t TransitChart = 1;

// Coordinates named by the coordinate keys (P4, V5, V7, C3 ...).
enum TEvCoordinate : std::uint8_t {
  coGeoLongitude = 0,
  coRightAscension = 1,
  coHelioLongitude = 2,
  coSphericalAngle = 3,
  coGeoLatitude = 4,
  coDeclination = 5,
  coHelioLatitude = 6,
  coPhase = 7,
};

// The kinds of event ("_T"), 0 to 23.
enum TEvKind : std::uint8_t {
  ekPosition = 0,
  ekMotion = 1,
  ekAspect = 2,
  ekMidpoint = 3,
  ekCoordinate = 4,
  ekSpeed = 5,
  ekSpeedDifference = 6,
  ekPhase = 7,
  ekPictureAspect = 8,
  ekOrbitPoint = 9,
  ekPattern = 10,
  ekFrontBack = 11,
  ekBetween = 12,
  ekApplySeparate = 13,
  ekDay = 14,
  ekVoidOfCourse = 15,
  ekPicture = 16,
  ekFirstBefore = 17,
  ekIntercepted = 18,
  ekSignReception = 19,
  ekHouseReception = 20,
  ekRulerOf = 21,
  ekTerm = 22,
  ekStellium = 23,
};
inline constexpr int EvKindCount = 24;

// A set of small numbers 0..151 (object codes, signs 1..12, houses 1..12,
// aspect numbers 1..24, phases, days ...): 19 bytes, bit n of byte n / 8.
// Numbers outside 0..151 are never members; including them does nothing.
struct TEvSet {
  static constexpr int Size = 152;
  std::array<std::uint8_t, 19> Bits{};

  constexpr TEvSet() = default;
  constexpr TEvSet(std::initializer_list<int> elements) {
    for (int e : elements) Include(e);
  }
  // The set lo..hi, both included.
  static constexpr TEvSet Range(int lo, int hi) {
    TEvSet s;
    for (int e = lo; e <= hi; ++e) s.Include(e);
    return s;
  }

  constexpr bool Contains(int e) const {
    return e >= 0 && e < Size && (Bits[e >> 3] >> (e & 7)) & 1;
  }
  constexpr void Include(int e) {
    if (e >= 0 && e < Size)
      Bits[e >> 3] = static_cast<std::uint8_t>(Bits[e >> 3] | (1u << (e & 7)));
  }
  constexpr void Exclude(int e) {
    if (e >= 0 && e < Size)
      Bits[e >> 3] = static_cast<std::uint8_t>(Bits[e >> 3] & ~(1u << (e & 7)));
  }
  constexpr bool Empty() const {
    for (auto b : Bits)
      if (b) return false;
    return true;
  }
  constexpr int Count() const {
    int n = 0;
    for (int e = 0; e < Size; ++e) n += Contains(e);
    return n;
  }
  // The smallest member at or above `from`, or -1 when there is none.
  // Iterate: for (int e = s.Next(0); e >= 0; e = s.Next(e + 1)).
  constexpr int Next(int from) const {
    for (int e = from < 0 ? 0 : from; e < Size; ++e)
      if (Contains(e)) return e;
    return -1;
  }
  // True when every member of `other` is a member of this set.
  constexpr bool ContainsAll(const TEvSet& other) const {
    for (std::size_t i = 0; i < Bits.size(); ++i)
      if ((other.Bits[i] & ~Bits[i]) != 0) return false;
    return true;
  }
  friend constexpr TEvSet operator|(TEvSet a, const TEvSet& b) {
    for (std::size_t i = 0; i < a.Bits.size(); ++i)
      a.Bits[i] = static_cast<std::uint8_t>(a.Bits[i] | b.Bits[i]);
    return a;
  }
  friend constexpr TEvSet operator&(TEvSet a, const TEvSet& b) {
    for (std::size_t i = 0; i < a.Bits.size(); ++i)
      a.Bits[i] = static_cast<std::uint8_t>(a.Bits[i] & b.Bits[i]);
    return a;
  }
  friend constexpr TEvSet operator-(TEvSet a, const TEvSet& b) {
    for (std::size_t i = 0; i < a.Bits.size(); ++i)
      a.Bits[i] = static_cast<std::uint8_t>(a.Bits[i] & ~b.Bits[i]);
    return a;
  }
  friend constexpr bool operator==(const TEvSet&, const TEvSet&) = default;

  // The same members as the astronomical engine's element set.
  astro::ElementSet ToElementSet() const {
    astro::ElementSet b;
    for (int e = 0; e < Size; ++e)
      if (Contains(e)) b.set(static_cast<std::size_t>(e));
    return b;
  }
  static TEvSet FromElementSet(const astro::ElementSet& b) {
    TEvSet s;
    for (int e = 0; e < Size; ++e)
      if (b.test(static_cast<std::size_t>(e))) s.Include(e);
    return s;
  }
};

// The status qualifier of one side of an aspect (A11, A44): filters that the
// object must pass. Bit n of a 16-bit set stands for sign or house n (1..12).
// File form: tokens "*n," (1..12 signs, 13..24 houses, 25..36 ruled houses,
// 100+chart of the house filter, 150+chart of the ruled-house filter,
// 200+direction, 210 all filters must hold).
struct TEvQualifier {
  std::uint16_t Signs = 0;
  std::uint16_t Houses = 0;
  std::uint16_t RuledHouses = 0;
  std::uint8_t HouseChart = 0;  // chart of the house filter (0 natal, 1 transit)
  std::uint8_t RuledChart = 0;  // chart of the ruled-house filter
  std::uint8_t Direction = 0;   // 0 no filter, 1 direct, 2 retrograde
  std::uint8_t Logic = 0;       // 0 one present filter suffices, 1 all must hold

  static constexpr bool Has(std::uint16_t set, int n) { return n >= 0 && n < 16 && (set >> n) & 1; }
  static constexpr void Put(std::uint16_t& set, int n) {
    if (n >= 0 && n < 16) set = static_cast<std::uint16_t>(set | (1u << n));
  }
  // True when some filter is present (a qualifier without one always holds).
  constexpr bool HasFilter() const {
    return (Signs & 0x1FFE) != 0 || (Houses & 0x1FFE) != 0 || (RuledHouses & 0x1FFE) != 0 ||
           Direction == 1 || Direction == 2;
  }
  // Equal filters: sets, charts and direction; the logic is not compared.
  constexpr bool SameFilters(const TEvQualifier& o) const {
    return Signs == o.Signs && Houses == o.Houses && RuledHouses == o.RuledHouses &&
           HouseChart == o.HouseChart && RuledChart == o.RuledChart && Direction == o.Direction;
  }
  friend constexpr bool operator==(const TEvQualifier&, const TEvQualifier&) = default;
};

// ---- The kinds. Key visitors take (name, member) in file order:
//   v.Byte(name, std::uint8_t&)     v.Double(name, double&)
//   v.Set(name, TEvSet&)            v.Flags(name, TEvSet&, flagCount)
//   v.Qualifier(name, TEvQualifier&) v.Text(name, common::ShortString<15>&)

// 0: an object in a sign or a house (mode 0), or its ingress (mode 1).
struct TEvPosition {
  std::uint8_t P0 = 0;  // chart of the objects
  TEvSet P1;            // objects
  TEvSet P2;            // houses 1..12
  TEvSet P3;            // signs 1..12
  std::uint8_t P4 = 0;  // coordinate 0, 1 or 2
  std::uint8_t P5 = 0;  // chart of the houses
  std::uint8_t P6 = 0;  // ingress direction: 0 any, 1 forward, 2 backward
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("P0", P0);
    v.Set("P1", P1);
    v.Set("P2", P2);
    v.Set("P3", P3);
    v.Byte("P4", P4);
    v.Byte("P5", P5);
    v.Byte("P6", P6);
  }
  friend bool operator==(const TEvPosition&, const TEvPosition&) = default;
};

// 1: speed class, acceleration and direction of motion (or their change).
struct TEvMotion {
  std::uint8_t V0 = 0;  // chart
  TEvSet V1;            // objects
  TEvSet V2;            // flags: 0 stationary, 1 slow, 2 fast
  TEvSet V3;            // flags: 0 accelerating, 1 decelerating
  TEvSet V4;            // flags: 0 direct, 1 retrograde
  std::uint8_t V5 = 0;  // coordinate: 0 geocentric longitude, 1 right ascension
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("V0", V0);
    v.Set("V1", V1);
    v.Flags("V2", V2, 3);
    v.Flags("V3", V3, 2);
    v.Flags("V4", V4, 2);
    v.Byte("V5", V5);
  }
  friend bool operator==(const TEvMotion&, const TEvMotion&) = default;
};

// 2: an aspect between a first and a second object.
struct TEvAspect {
  std::uint8_t A0 = 0;  // chart of the first objects
  TEvSet A1;            // first objects
  TEvQualifier A11;     // qualifier of the first object
  TEvSet A2;            // aspect numbers 1..24
  std::uint8_t A3 = 0;  // chart of the second objects
  TEvSet A4;            // second objects
  TEvQualifier A44;     // qualifier of the second object
  TEvSet A5;            // flags: 0 applying, 1 separating
  double A6 = 1;        // orb, degrees
  std::uint8_t V7 = 0;  // coordinate 0..6
  std::uint8_t A8 = 0;  // 0 any, 1 first in front of the second, 2 behind it
  std::uint8_t A9 = 1;  // harmonic
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("A0", A0);
    v.Set("A1", A1);
    v.Qualifier("A11", A11);
    v.Set("A2", A2);
    v.Byte("A3", A3);
    v.Set("A4", A4);
    v.Qualifier("A44", A44);
    v.Flags("A5", A5, 2);
    v.Double("A6", A6);
    v.Byte("V7", V7);
    v.Byte("A8", A8);
    v.Byte("A9", A9);
  }
  friend bool operator==(const TEvAspect&, const TEvAspect&) = default;
};

// 3: an aspect of third objects to the midpoint of a pair.
struct TEvMidpoint {
  std::uint8_t M0 = 0;  // chart of the pair
  std::uint8_t M1 = 0;  // first object of the pair
  std::uint8_t M2 = 0;  // second object of the pair
  TEvSet M3;            // aspects
  std::uint8_t M4 = 0;  // chart of the third objects
  TEvSet M5;            // third objects
  double M6 = 1;        // orb
  std::uint8_t M7 = 0;  // coordinate 0, 1 or 2
  std::uint8_t M8 = 1;  // harmonic
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("M0", M0);
    v.Byte("M1", M1);
    v.Byte("M2", M2);
    v.Set("M3", M3);
    v.Byte("M4", M4);
    v.Set("M5", M5);
    v.Double("M6", M6);
    v.Byte("M7", M7);
    v.Byte("M8", M8);
  }
  friend bool operator==(const TEvMidpoint&, const TEvMidpoint&) = default;
};

// 4: a coordinate within a range (per sign for longitudes and the phase).
struct TEvCoordinateRange {
  std::uint8_t C0 = 0;  // chart
  TEvSet C1;            // objects
  TEvSet C2;            // signs (longitudes and phase)
  std::uint8_t C3 = 0;  // coordinate 0..7
  double C4 = 0;        // lower bound
  double C5 = 0;        // upper bound
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("C0", C0);
    v.Set("C1", C1);
    v.Set("C2", C2);
    v.Byte("C3", C3);
    v.Double("C4", C4);
    v.Double("C5", C5);
  }
  friend bool operator==(const TEvCoordinateRange&, const TEvCoordinateRange&) = default;
};

// 5: a speed within a range.
struct TEvSpeed {
  std::uint8_t V1 = 0;  // chart
  TEvSet V2;            // objects
  std::uint8_t V3 = 0;  // coordinate
  double V4 = 0;        // lower bound, degrees per day
  double V5 = 0;        // upper bound
  std::uint8_t V6 = 2;  // 0 retrograde only, 1 direct only, 2 either
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("V1", V1);
    v.Set("V2", V2);
    v.Byte("V3", V3);
    v.Double("V4", V4);
    v.Double("V5", V5);
    v.Byte("V6", V6);
  }
  friend bool operator==(const TEvSpeed&, const TEvSpeed&) = default;
};

// 6: the rate of change of the separation of two objects within a range.
struct TEvSpeedDifference {
  std::uint8_t D1 = 0;  // chart
  std::uint8_t D2 = 0;  // first object
  TEvSet D3;            // second objects
  std::uint8_t D4 = 0;  // coordinate
  double D5 = 0;        // lower bound
  double D6 = 0;        // upper bound
  std::uint8_t D7 = 2;  // 0 or 1: sense of the difference, 2 either
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("D1", D1);
    v.Byte("D2", D2);
    v.Set("D3", D3);
    v.Byte("D4", D4);
    v.Double("D5", D5);
    v.Double("D6", D6);
    v.Byte("D7", D7);
  }
  friend bool operator==(const TEvSpeedDifference&, const TEvSpeedDifference&) = default;
};

// 7: a planet in one of its eight synodic phases.
struct TEvPhase {
  std::uint8_t F0 = 0;          // planet, object code 1..9
  std::uint8_t F1 = 0;          // chart
  TEvSet F2;                    // phases 1..8
  TEvSet F3 = TEvSet{1, 2, 3};  // parts 1..3 of a phase
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("F0", F0);
    v.Byte("F1", F1);
    v.Set("F2", F2);
    v.Set("F3", F3);
  }
  friend bool operator==(const TEvPhase&, const TEvPhase&) = default;
};

// 8: an arc from base objects (added or taken) meets aspecting objects.
struct TEvPictureAspect {
  std::uint8_t AN1 = 0;   // chart of the base objects
  TEvSet AN2;             // base objects
  std::uint8_t AN3 = 0;   // chart of the aspecting objects
  TEvSet AN4;             // aspecting objects
  double AN5 = 0;         // arc, degrees
  double AN6 = 1;         // orb
  std::uint8_t AN61 = 0;  // 1 arc added to the base position, 0 taken from it
  std::uint8_t AN7 = 0;   // coordinate
  TEvSet AN8;             // flags: 0 applying, 1 separating
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("AN1", AN1);
    v.Set("AN2", AN2);
    v.Byte("AN3", AN3);
    v.Set("AN4", AN4);
    v.Double("AN5", AN5);
    v.Double("AN6", AN6);
    v.Byte("AN61", AN61);
    v.Byte("AN7", AN7);
    v.Flags("AN8", AN8, 2);
  }
  friend bool operator==(const TEvPictureAspect&, const TEvPictureAspect&) = default;
};

// 9: a planet near a point of its orbit.
struct TEvOrbitPoint {
  std::uint8_t O1 = 0;  // chart
  TEvSet O2;            // objects
  TEvSet O3;            // 0 perigee, 1 aphelion, 2 ascending node, 3 descending node
  double O4 = 1;        // orb
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("O1", O1);
    v.Set("O2", O2);
    v.Set("O3", O3);
    v.Double("O4", O4);
  }
  friend bool operator==(const TEvOrbitPoint&, const TEvOrbitPoint&) = default;
};

// 10: an aspect pattern (grand trine ...) from first objects with others.
struct TEvPattern {
  std::uint8_t F1 = 0;  // chart of the first objects
  TEvSet F2;            // first objects
  std::uint8_t F3 = 0;  // chart of the other objects
  TEvSet F4;            // other objects
  TEvSet F5;            // pattern numbers 1..4
  double F6 = 1;        // orb
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("F1", F1);
    v.Set("F2", F2);
    v.Byte("F3", F3);
    v.Set("F4", F4);
    v.Set("F5", F5);
    v.Double("F6", F6);
  }
  friend bool operator==(const TEvPattern&, const TEvPattern&) = default;
};

// 11: objects in front of or behind a reference object.
struct TEvFrontBack {
  std::uint8_t LR1 = 0;  // chart of the first objects
  TEvSet LR2;            // objects
  std::uint8_t LR3 = 0;  // chart of the reference object
  std::uint8_t LR4 = 0;  // reference object
  std::uint8_t LR5 = 0;  // 0 in front of, otherwise behind
  double LR6 = 1;        // largest angle
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("LR1", LR1);
    v.Set("LR2", LR2);
    v.Byte("LR3", LR3);
    v.Byte("LR4", LR4);
    v.Byte("LR5", LR5);
    v.Double("LR6", LR6);
  }
  friend bool operator==(const TEvFrontBack&, const TEvFrontBack&) = default;
};

// 12: objects between two bounding objects.
struct TEvBetween {
  std::uint8_t BT1 = 0;  // chart of the objects
  TEvSet BT2;            // objects
  std::uint8_t BT3 = 0;  // chart of the bounding objects
  std::uint8_t BT4 = 0;  // first bounding object
  std::uint8_t BT5 = 0;  // second bounding object
  double BT6 = 1;        // largest distance of the bounds
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("BT1", BT1);
    v.Set("BT2", BT2);
    v.Byte("BT3", BT3);
    v.Byte("BT4", BT4);
    v.Byte("BT5", BT5);
    v.Double("BT6", BT6);
  }
  friend bool operator==(const TEvBetween&, const TEvBetween&) = default;
};

// 13: objects applying to or separating from points at an angle from a reference.
struct TEvApplySeparate {
  std::uint8_t CT1 = 0;  // chart of the first objects
  TEvSet CT2;            // objects
  std::uint8_t CT3 = 0;  // chart of the reference object
  std::uint8_t CT4 = 0;  // reference object
  std::uint8_t CT5 = 0;  // 0 applies to, otherwise separates from
  double CT6 = 1;        // angle from the reference object
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("CT1", CT1);
    v.Set("CT2", CT2);
    v.Byte("CT3", CT3);
    v.Byte("CT4", CT4);
    v.Byte("CT5", CT5);
    v.Double("CT6", CT6);
  }
  friend bool operator==(const TEvApplySeparate&, const TEvApplySeparate&) = default;
};

// 14: the day of the week or of the month of the event moment.
struct TEvDay {
  std::uint8_t DAY1 = 0;  // 0 day of the week, 1 day of the month
  TEvSet DAY2;            // weekdays 1 (Monday) .. 7
  TEvSet DAY3;            // days of the month 1..31
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("DAY1", DAY1);
    v.Set("DAY2", DAY2);
    v.Set("DAY3", DAY3);
  }
  friend bool operator==(const TEvDay&, const TEvDay&) = default;
};

// 15: the Moon makes no further aspect before it leaves its sign.
struct TEvVoidOfCourse {
  TEvSet VC1 = TEvSet{0, 2, 3, 4, 5, 6, 7, 8, 9};  // objects the Moon may still aspect
  TEvSet VC2 = TEvSet{1, 2, 3, 4, 5};              // aspects
  template <class V>
  void VisitKeys(V& v) {
    v.Set("VC1", VC1);
    v.Set("VC2", VC2);
  }
  friend bool operator==(const TEvVoidOfCourse&, const TEvVoidOfCourse&) = default;
};

// 16: an aspect from a planetary picture (±a ±b ±c) to an object.
struct TEvPicture {
  std::uint8_t PT1 = 0, PT2 = 0, PT3 = 0;  // the three objects of the picture
  std::uint8_t PT4 = 0, PT5 = 0, PT6 = 0;  // their signs: 0 plus, 1 minus
  TEvSet PT7;                              // aspects
  std::uint8_t PT8 = 0;                    // the aspected object
  std::uint8_t PT9 = 0;                    // which objects are transit objects (0..3)
  double PT10 = 4;                         // orb
  std::uint8_t PT11 = 1;                   // harmonic
  std::uint8_t PT12 = 0;                   // 1 heliocentric
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("PT1", PT1);
    v.Byte("PT2", PT2);
    v.Byte("PT3", PT3);
    v.Byte("PT4", PT4);
    v.Byte("PT5", PT5);
    v.Byte("PT6", PT6);
    v.Set("PT7", PT7);
    v.Byte("PT8", PT8);
    v.Byte("PT9", PT9);
    v.Double("PT10", PT10);
    v.Byte("PT11", PT11);
    v.Byte("PT12", PT12);
  }
  friend bool operator==(const TEvPicture&, const TEvPicture&) = default;
};

// 17: the next planet ahead of FPB2 in the zodiac is FPB3.
struct TEvFirstBefore {
  std::uint8_t FPB1 = 0;  // chart
  std::uint8_t FPB2 = 0;  // second object
  std::uint8_t FPB3 = 0;  // first object
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("FPB1", FPB1);
    v.Byte("FPB2", FPB2);
    v.Byte("FPB3", FPB3);
  }
  friend bool operator==(const TEvFirstBefore&, const TEvFirstBefore&) = default;
};

// 18: an object in an intercepted sign.
struct TEvIntercepted {
  std::uint8_t IPL1 = 0;  // chart of the object
  std::uint8_t IPL2 = 0;  // object
  std::uint8_t IPL3 = 0;  // chart of the houses
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("IPL1", IPL1);
    v.Byte("IPL2", IPL2);
    v.Byte("IPL3", IPL3);
  }
  friend bool operator==(const TEvIntercepted&, const TEvIntercepted&) = default;
};

// 19: two objects in each other's signs.
struct TEvSignReception {
  std::uint8_t ZR1 = 0;  // chart
  std::uint8_t ZR2 = 0;  // first object
  std::uint8_t ZR3 = 0;  // second object
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("ZR1", ZR1);
    v.Byte("ZR2", ZR2);
    v.Byte("ZR3", ZR3);
  }
  friend bool operator==(const TEvSignReception&, const TEvSignReception&) = default;
};

// 20: the rulers of two houses stand in each other's houses.
struct TEvHouseReception {
  std::uint8_t HR1 = 0;  // chart
  std::uint8_t HR2 = 0;  // first house
  std::uint8_t HR3 = 0;  // second house
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("HR1", HR1);
    v.Byte("HR2", HR2);
    v.Byte("HR3", HR3);
  }
  friend bool operator==(const TEvHouseReception&, const TEvHouseReception&) = default;
};

// 21: a test on the ruler of a house.
struct TEvRulerOf {
  std::uint8_t RS1 = 0;  // chart
  std::uint8_t RS2 = 0;  // house whose ruler is tested
  std::uint8_t RS3 = 0;  // 0 in signs, 1 in houses, 2 direct/retrograde, 3 aspect to another ruler
  TEvSet RS4;            // signs
  TEvSet RS5;            // houses
  std::uint8_t RS6 = 0;  // 0 direct, 1 retrograde
  std::uint8_t RS7 = 0;  // the other house
  TEvSet RS8;            // aspects
  double RS9 = 0;        // orb
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("RS1", RS1);
    v.Byte("RS2", RS2);
    v.Byte("RS3", RS3);
    v.Set("RS4", RS4);
    v.Set("RS5", RS5);
    v.Byte("RS6", RS6);
    v.Byte("RS7", RS7);
    v.Set("RS8", RS8);
    v.Double("RS9", RS9);
  }
  friend bool operator==(const TEvRulerOf&, const TEvRulerOf&) = default;
};

// 22: a term (carried and written back; never holds).
struct TEvTerm {
  std::uint8_t MM1 = 0;
  std::uint8_t MM2 = 0;
  common::ShortString<15> MM3;  // names an object set
  double MM4 = 0;
  std::uint8_t MM5 = 0;
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("MM1", MM1);
    v.Byte("MM2", MM2);
    v.Text("MM3", MM3);
    v.Double("MM4", MM4);
    v.Byte("MM5", MM5);
  }
  friend bool operator==(const TEvTerm&, const TEvTerm&) = default;
};

// 23: at least IS4 objects within an arc of IS5 degrees.
struct TEvStellium {
  std::uint8_t IS1 = 0;  // chart
  std::uint8_t IS2 = 1;  // harmonic
  TEvSet IS3;            // objects
  std::uint8_t IS4 = 0;  // least number of objects
  double IS5 = 0;        // largest arc
  double IS6 = 1e10;     // required centre, 1e10 (NotComputed) for anywhere
  std::uint8_t IS7 = 0;  // 1 heliocentric
  template <class V>
  void VisitKeys(V& v) {
    v.Byte("IS1", IS1);
    v.Byte("IS2", IS2);
    v.Set("IS3", IS3);
    v.Byte("IS4", IS4);
    v.Double("IS5", IS5);
    v.Double("IS6", IS6);
    v.Byte("IS7", IS7);
  }
  friend bool operator==(const TEvStellium&, const TEvStellium&) = default;
};

// One event record: the common keys and the parameters of every kind (only
// those of kind `T` are meaningful). A plain value, copied whole.
struct TEvRecord {
  std::uint8_t CM = 0;  // "_CM" mode: 0 state at the moment, 1 begins/culminates after it
  std::int32_t C = 0;   // "_C" carried and written back, read by nothing
  std::uint8_t T = 0;   // "_T" kind, 0..23 (TEvKind); other values carry no parameters

  TEvPosition Position;
  TEvMotion Motion;
  TEvAspect Aspect;
  TEvMidpoint Midpoint;
  TEvCoordinateRange Coordinate;
  TEvSpeed Speed;
  TEvSpeedDifference SpeedDifference;
  TEvPhase Phase;
  TEvPictureAspect PictureAspect;
  TEvOrbitPoint OrbitPoint;
  TEvPattern Pattern;
  TEvFrontBack FrontBack;
  TEvBetween Between;
  TEvApplySeparate ApplySeparate;
  TEvDay Day;
  TEvVoidOfCourse VoidOfCourse;
  TEvPicture Picture;
  TEvFirstBefore FirstBefore;
  TEvIntercepted Intercepted;
  TEvSignReception SignReception;
  TEvHouseReception HouseReception;
  TEvRulerOf RulerOf;
  TEvTerm Term;
  TEvStellium Stellium;

  TEvKind Kind() const { return static_cast<TEvKind>(T); }
  bool KnownKind() const { return T < EvKindCount; }

  // The default record of a kind: mode 0, "_C" 0, every key at its default.
  static TEvRecord Default(TEvKind kind) {
    TEvRecord r;
    r.T = kind;
    return r;
  }

  // Whole-record equality (every kind's parameters). For "the same event"
  // use SameEvent below, which compares only the keys of the record's kind.
  friend bool operator==(const TEvRecord&, const TEvRecord&) = default;
};

// Calls r.<kind>.VisitKeys(v) for the record's kind; returns false (and
// visits nothing) for a kind outside 0..23.
template <class Record, class V>
bool VisitKindKeys(Record& r, V& v) {
  switch (r.T) {
    case ekPosition:
      r.Position.VisitKeys(v);
      return true;
    case ekMotion:
      r.Motion.VisitKeys(v);
      return true;
    case ekAspect:
      r.Aspect.VisitKeys(v);
      return true;
    case ekMidpoint:
      r.Midpoint.VisitKeys(v);
      return true;
    case ekCoordinate:
      r.Coordinate.VisitKeys(v);
      return true;
    case ekSpeed:
      r.Speed.VisitKeys(v);
      return true;
    case ekSpeedDifference:
      r.SpeedDifference.VisitKeys(v);
      return true;
    case ekPhase:
      r.Phase.VisitKeys(v);
      return true;
    case ekPictureAspect:
      r.PictureAspect.VisitKeys(v);
      return true;
    case ekOrbitPoint:
      r.OrbitPoint.VisitKeys(v);
      return true;
    case ekPattern:
      r.Pattern.VisitKeys(v);
      return true;
    case ekFrontBack:
      r.FrontBack.VisitKeys(v);
      return true;
    case ekBetween:
      r.Between.VisitKeys(v);
      return true;
    case ekApplySeparate:
      r.ApplySeparate.VisitKeys(v);
      return true;
    case ekDay:
      r.Day.VisitKeys(v);
      return true;
    case ekVoidOfCourse:
      r.VoidOfCourse.VisitKeys(v);
      return true;
    case ekPicture:
      r.Picture.VisitKeys(v);
      return true;
    case ekFirstBefore:
      r.FirstBefore.VisitKeys(v);
      return true;
    case ekIntercepted:
      r.Intercepted.VisitKeys(v);
      return true;
    case ekSignReception:
      r.SignReception.VisitKeys(v);
      return true;
    case ekHouseReception:
      r.HouseReception.VisitKeys(v);
      return true;
    case ekRulerOf:
      r.RulerOf.VisitKeys(v);
      return true;
    case ekTerm:
      r.Term.VisitKeys(v);
      return true;
    case ekStellium:
      r.Stellium.VisitKeys(v);
      return true;
    default:
      return false;
  }
}

// True when both records have the same "_CM", "_C", "_T" and equal keys of
// their kind (parameters of other kinds are ignored).
bool SameEvent(const TEvRecord& a, const TEvRecord& b);

}  // namespace natal
