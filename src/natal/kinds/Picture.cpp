// Kind 16, planetary picture: the point ±a ±b ±c of three objects (with a
// harmonic, geocentric or heliocentric) in an aspect of the set to a fourth
// object, within the orb (mode 0) or becoming exact after the moment (mode 1).

#include "astro/Aspects.h"
#include "common/Angles.h"
#include "natal/kinds/Kinds.h"

namespace natal {
namespace {

// PT9: 0 the picture's objects are transit objects and PT8 natal; 1 the
// reverse; 2 all transit; 3 (and anything else) all natal.
int PictureChart(std::uint8_t pt9) { return pt9 == 0 || pt9 == 2 ? TransitChart : NatalChart; }
int AspectedChart(std::uint8_t pt9) { return pt9 == 1 || pt9 == 2 ? TransitChart : NatalChart; }

void Expand(const TEvRecord& e, TConditionRunner& run) {
  TEvCondition c = ConditionOf(e);
  c.Chart1 = static_cast<std::uint8_t>(PictureChart(e.Picture.PT9));
  c.Chart2 = static_cast<std::uint8_t>(AspectedChart(e.Picture.PT9));
  c.Object1 = e.Picture.PT1;
  c.Object2 = e.Picture.PT8;
  run.Run(c);
}

// A heliocentric picture takes only the Sun (the Earth's heliocentric place)
// and Mercury..Pluto.
bool HelioObject(int obj) { return obj == 0 || (obj >= 2 && obj <= 9); }

bool Available(const TEvCondition& c, const TEvalContext& ctx) {
  const auto& p = c.Event->Picture;
  const int coord = p.PT12 == 1 ? coHelioLongitude : coGeoLongitude;
  for (int obj : {int(p.PT1), int(p.PT2), int(p.PT3)})
    if ((p.PT12 == 1 && !HelioObject(obj)) || !ObjectAvailable(ctx, c.Chart1, obj, coord))
      return false;
  return !(p.PT12 == 1 && !HelioObject(p.PT8)) && ObjectAvailable(ctx, c.Chart2, p.PT8, coord);
}

bool Test(const TEvCondition& c, const TEvalContext& ctx, double& strength) {
  const auto& p = c.Event->Picture;
  const int coord = p.PT12 == 1 ? coHelioLongitude : coGeoLongitude;
  const TSampleSeq picture = ctx.SeqBeside(c.Chart1, c.Chart2);
  const TSampleSeq aspected = ctx.SeqBeside(c.Chart2, c.Chart1);
  auto term = [&](int i, int obj, std::uint8_t minus) {
    const double x = ApplyHarmonic(CoordValue(picture[i], obj, coord), p.PT11, true);
    return minus == 1 ? -x : x;
  };
  auto point = [&](int i) {
    return common::ModReal(360,
                           term(i, p.PT1, p.PT4) + term(i, p.PT2, p.PT5) + term(i, p.PT3, p.PT6));
  };
  auto target = [&](int i) {
    return ApplyHarmonic(CoordValue(aspected[i], p.PT8, coord), p.PT11, true);
  };
  if (c.Mode == 0) {
    double d0;
    if (FindAspect(p.PT7, point(S0), target(S0), p.PT10, d0) == 0) return false;
    strength = DeviationStrength(d0, p.PT10);
    return true;
  }
  return ExactBetween(p.PT7, point(S0), target(S0), point(SPlus), target(SPlus), p.PT11, p.PT10,
                      strength);
}

void Needs(const TEvRecord& e, TEvSet& natal, TEvSet& transit) {
  const auto& p = e.Picture;
  const int pc = PictureChart(p.PT9);
  NeedObject(natal, transit, pc, p.PT1);
  NeedObject(natal, transit, pc, p.PT2);
  NeedObject(natal, transit, pc, p.PT3);
  NeedObject(natal, transit, AspectedChart(p.PT9), p.PT8);
}

}  // namespace

const TKindOps PictureOps = {Expand, Available, Test, Needs};

}  // namespace natal
