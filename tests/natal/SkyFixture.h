#pragma once
// A made-up sky for the evaluation tests: positions set by hand so that the
// answer of a condition is plain, as the two natal charts (T and T + 15 min)
// and, when wanted, the four transit tables the engine reads.

#include <array>
#include <initializer_list>
#include <memory>

#include "astro/AstroChart.h"
#include "astro/TimeScales.h"
#include "common/Angles.h"
#include "natal/Evaluation.h"

namespace natal::testing {

using common::NotComputed;

// Speeds in degrees per day; the chart at T + 15 min moves every object by
// speed / 96. Speeds that are multiples of 0.75 move by exact binary
// fractions, so range tests at their bounds are not blurred by rounding.
class TSky {
 public:
  explicit TSky(double T = 0.5) {
    for (auto* c : {&now_, &next_}) {
      c->T = T;
      c->Lon.fill(NotComputed);
      c->HelioLon.fill(NotComputed);
      c->RA.fill(NotComputed);
      c->Lat.fill(NotComputed);
      c->Decl.fill(NotComputed);
      c->HelioLat.fill(NotComputed);
      c->Selected.fill(0);
    }
    next_.T = T + astro::OneDay / 96;
  }

  // A body (0..9) or any other object: longitude, speed, latitude.
  TSky& At(int obj, double lon, double speed = 0, double lat = 0) {
    Put(obj, lon, speed);
    if (obj < astro::BodyCount) {
      now_.Lat[obj] = next_.Lat[obj] = lat;
      now_.RA[obj] = next_.RA[obj] = now_.Lon[obj];
      now_.Decl[obj] = next_.Decl[obj] = 0;
      now_.HelioLat[obj] = next_.HelioLat[obj] = 0;
      if (now_.HelioLon[obj] == NotComputed) Helio(obj, lon, speed);
    }
    return *this;
  }

  TSky& Helio(int obj, double helioLon, double speed = 0) {
    now_.HelioLon[obj] = common::ModReal(360, helioLon);
    next_.HelioLon[obj] = common::ModReal(360, helioLon + speed / 96);
    return *this;
  }

  TSky& Lat(int obj, double lat, double speed = 0) {
    now_.Lat[obj] = lat;
    next_.Lat[obj] = lat + speed / 96;
    return *this;
  }

  // Equal houses from the Ascendant, standing still.
  TSky& EqualHouses(double asc) {
    for (int k = 1; k <= 12; ++k) Put(astro::CuspObject(k), asc + 30.0 * (k - 1), 0);
    return *this;
  }
  TSky& Cusps(const std::array<double, 12>& cusps) {
    for (int k = 1; k <= 12; ++k) Put(astro::CuspObject(k), cusps[k - 1], 0);
    return *this;
  }

  // Marks an object as not computed although selected.
  TSky& SelectedButMissing(int obj) {
    now_.Selected[obj] = next_.Selected[obj] = 1;
    return *this;
  }

  const astro::TAstroChart& Now() const { return now_; }
  const astro::TAstroChart& Next() const { return next_; }

  // The evaluation context: no event moment unless transit tables are given.
  std::unique_ptr<TEvalContext> Context(const TPhaseTable* phases = nullptr) const {
    auto ctx = std::make_unique<TEvalContext>();
    BuildContext(*ctx, now_, next_, &absent_, true, NotComputed, 1, phases);
    return ctx;
  }
  std::unique_ptr<TEvalContext> Context(const TTransitTables& transit, double M,
                                        const TPhaseTable* phases = nullptr) const {
    auto ctx = std::make_unique<TEvalContext>();
    BuildContext(*ctx, now_, next_, &transit, false, M, 1, phases);
    return ctx;
  }

  // This sky as the four transit tables at M - 1 day .. M + 2 days (the
  // positions move by one day's speed per table).
  TTransitTables AsTransit() const {
    TTransitTables t;
    for (int k = 0; k < 4; ++k) {
      TChartSample s = SampleOfChart(now_);
      const TChartSample n = SampleOfChart(next_);
      for (int i = 0; i < astro::ObjectCount; ++i) {
        if (s.Lon[i] == NotComputed) continue;
        const double perDay = common::AngleDiff(n.Lon[i], s.Lon[i]) * 96;
        s.Lon[i] = common::ModReal(360, s.Lon[i] + (k - 1) * perDay);
        if (i < astro::BodyCount && s.HelioLon[i] != NotComputed)
          s.HelioLon[i] = common::ModReal(
              360, s.HelioLon[i] + (k - 1) * common::AngleDiff(n.HelioLon[i], s.HelioLon[i]) * 96);
      }
      t[static_cast<std::size_t>(k)] = s;
    }
    return t;
  }

 private:
  void Put(int obj, double lon, double speed) {
    now_.Selected[obj] = next_.Selected[obj] = 1;
    now_.Lon[obj] = common::ModReal(360, lon);
    next_.Lon[obj] = common::ModReal(360, lon + speed / 96);
  }

  astro::TAstroChart now_, next_;
  TTransitTables absent_ = [] {
    TTransitTables t;
    t.fill(AbsentSample());
    return t;
  }();
};

inline int Count(const TEvRecord& e, const TEvalContext& ctx) {
  return EvaluateEvent(e, ctx).Count;
}

inline TEvRecord Event(TEvKind kind, std::uint8_t mode = 0) {
  TEvRecord e = TEvRecord::Default(kind);
  e.CM = mode;
  return e;
}

}  // namespace natal::testing
