// Event texts byte for byte. Glyph codes appear as escapes: objects Sun '[',
// Moon '_', Mercury 'a', Venus 'c', Mars 'g'; Asc \x83, DSC \x8C, MC \x9B,
// IC \xED; Aries \xA5, Taurus \xA7; conjunction \xC9, square \xCD, trine \xCF;
// markers \xF6 state, \xF7 change, \xF4/\xF5 first/second flag, \xC8 applies,
// \xC7 separates; \xB0 is the degree sign of the 1251 page.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "natal/EventText.h"

namespace natal {
namespace {

// One row of the table: the label that SCOPED_TRACE shows when the row fails, a factory that
// builds the record again each time the row runs, and the exact bytes EventText must return.
struct TextCase {
  const char* name;
  std::function<TEvRecord()> make;
  std::string expected;
};

// Starts from TEvRecord::Default, so a case differs from the kind's defaults only in what its
// setter changes. The mode goes into CM before the setter runs. Across the cases, mode 0 gives the
// state marker \xF6 and mode 1 gives the change marker \xF7 (compare "ten planets in Aries" with
// the ingress case).
TEvRecord Make(TEvKind kind, int mode, const std::function<void(TEvRecord&)>& set) {
  TEvRecord r = TEvRecord::Default(kind);
  r.CM = static_cast<std::uint8_t>(mode);
  set(r);
  return r;
}

// Qualifier that renders as "(\xA7  D)" after the first object in the qualifier aspect case: bit 2
// of Signs comes out as Taurus, so Aries sits at bit 1, and Direction 1 gives D.
TEvQualifier TaurusDirect() {
  TEvQualifier q;
  q.Signs = 1u << 2;
  q.Direction = 1;
  return q;
}

// Renders as "(\x83\x9BTRS $\xED   #)": house bits 1 and 10 give Asc and MC, HouseChart 1 adds
// TRS, RuledHouses bit 4 gives "$" before the IC glyph, and Direction 2 gives "#".
TEvQualifier HousesRuledRetro() {
  TEvQualifier q;
  q.Houses = (1u << 1) | (1u << 10);
  q.HouseChart = 1;
  q.RuledHouses = 1u << 4;
  q.Direction = 2;
  q.Logic = 1;
  return q;
}

// Rows share no state because every record is built inside its own lambda. A row whose expected
// text is empty checks that an incomplete record renders as nothing at all rather than as a
// partial text.
const TextCase kCases[] = {
    // The examples that the lists' users know.
    {"ten planets in Aries",
     [] {
       // The full set 0..9 collapses into the word PLANETS, while the Pieces test shows that 0..8
       // lists each glyph. P3 element 1 renders as Aries.
       return Make(ekPosition, 0, [](TEvRecord& r) {
         r.Position.P1 = TEvSet::Range(0, 9);
         r.Position.P3 = TEvSet{1};
       });
     },
     " (PLANETS)\xF6(\xA5)"},
    {"position without signs and houses",
     [] { return Make(ekPosition, 0, [](TEvRecord& r) { r.Position.P1 = TEvSet{4}; }); }, ""},
    {"position without objects",
     [] { return Make(ekPosition, 0, [](TEvRecord& r) { r.Position.P3 = TEvSet{1}; }); }, ""},
    {"Venus phase 3",
     [] {
       // F0 3 selects Venus 'c'. Each phase number in F2 is written as a space and the number, so
       // {3} gives " 3" after the leading space. F3 keeps its default {1,2,3} and adds no PART,
       // unlike the phase parts case.
       return Make(ekPhase, 0, [](TEvRecord& r) {
         r.Phase.F0 = 3;
         r.Phase.F2 = TEvSet{3};
       });
     },
     "  3 c PHASE "},
    {"void of course, whatever its sets",
     [] {
       // The text is fixed: emptying VC1, changing VC2 and using mode 1 all leave it unchanged.
       return Make(ekVoidOfCourse, 1, [](TEvRecord& r) {
         r.VoidOfCourse.VC1 = {};
         r.VoidOfCourse.VC2 = TEvSet{7};
       });
     },
     "VOID OF COURSE MOON"},

    // Position.
    {"ingress, signs or transit houses, helio, forward",
     [] {
       // The objects come out in ascending order ("_g") whatever the initializer order. P3 {1,5,9}
       // is named FIRE ZOD, and the sign and house groups are joined by OR. P0 1 puts TRANS in
       // front, and P6 1 gives FIRST where the next case's P6 2 gives LAST.
       return Make(ekPosition, 1, [](TEvRecord& r) {
         r.Position.P0 = 1;
         r.Position.P1 = TEvSet{4, 1};
         r.Position.P3 = TEvSet{1, 5, 9};
         r.Position.P2 = TEvSet{1, 10};
         r.Position.P5 = 1;
         r.Position.P4 = 2;
         r.Position.P6 = 1;
       });
     },
     "TRANS (_g)\xF7(FIRE ZOD) OR (\x83\x9B TR)  HELIOCENTR FIRST"},
    {"planets and more, in houses, backward",
     [] {
       // Beyond 0..9 the extra codes are appended after "PLANETS AND", with 18 shown as Asc.
       // Houses 4 and 7 show as their angle glyphs, while house 2 stays a digit.
       return Make(ekPosition, 0, [](TEvRecord& r) {
         r.Position.P1 = TEvSet::Range(0, 9) | TEvSet{18, 30};
         r.Position.P2 = TEvSet{2, 4, 7};
         r.Position.P6 = 2;
       });
     },
     " (PLANETS AND \x83\xF1)\xF6(2\xED\x8C) LAST"},
    {"the zodiac groups",
     [] {
       // {3,7,11} is named AIR ZOD. The single house 3 is printed as a digit after OR.
       return Make(ekPosition, 0, [](TEvRecord& r) {
         r.Position.P1 = TEvSet{0};
         r.Position.P3 = TEvSet{3, 7, 11};
         r.Position.P2 = TEvSet{3};
       });
     },
     " ([)\xF6(AIR ZOD) OR (3)"},

    // Motion.
    {"retrograde",
     [] {
       // V4 {1} alone prints "(#)".
       return Make(ekMotion, 0, [](TEvRecord& r) {
         r.Motion.V1 = TEvSet{2};
         r.Motion.V4 = TEvSet{1};
       });
     },
     " (a) (#)"},
    {"motion: all classes and flags say nothing in mode 0",
     [] {
       // In mode 0 a complete class set or flag set is dropped. V4 {0,1} prints nothing here, yet
       // the same sets print in the mode 1 case below.
       return Make(ekMotion, 0, [](TEvRecord& r) {
         r.Motion.V1 = TEvSet{2};
         r.Motion.V2 = TEvSet{0, 1, 2};
         r.Motion.V3 = TEvSet{0, 1};
         r.Motion.V4 = TEvSet{0, 1};
       });
     },
     " (a) "},
    {"motion: change, classes, both flags, right ascension",
     [] {
       // V2 element 0 prints STATIONARY and element 2 prints FAST. The both-flag sets V3 and V4
       // print in full in mode 1, and V5 1 adds "  R ASC".
       return Make(ekMotion, 1, [](TEvRecord& r) {
         r.Motion.V1 = TEvSet{2};
         r.Motion.V2 = TEvSet{0, 2};
         r.Motion.V3 = TEvSet{0, 1};
         r.Motion.V4 = TEvSet{0, 1};
         r.Motion.V5 = 1;
       });
     },
     " (a) \xF7(STATIONARY,FAST)(\xF4\xF5)(D,#)  R ASC"},
    {"motion: slow, decelerating, direct",
     [] {
       // V0 1 adds the TRANS prefix. V2 {1} prints SLOW, V3 {1} prints the second flag \xF5, and
       // V4 {0} prints D.
       return Make(ekMotion, 0, [](TEvRecord& r) {
         r.Motion.V0 = 1;
         r.Motion.V1 = TEvSet{3};
         r.Motion.V2 = TEvSet{1};
         r.Motion.V3 = TEvSet{1};
         r.Motion.V4 = TEvSet{0};
       });
     },
     "TRANS (c) (SLOW)(\xF5)(D)"},

    // Aspect.
    {"aspect within orb",
     [] {
       // A2 elements 1 and 4 give conjunction and trine. A6 5 renders as "ORB 05\xB0" then "00'",
       // degrees and minutes two digits each. The literal is split after \xB0 because a hex escape
       // would otherwise swallow the following 00.
       return Make(ekAspect, 0, [](TEvRecord& r) {
         r.Aspect.A1 = TEvSet{0};
         r.Aspect.A2 = TEvSet{1, 4};
         r.Aspect.A4 = TEvSet{1};
         r.Aspect.A6 = 5;
       });
     },
     "([) (\xC9\xCF) (_)  ORB 05\xB0"
     "00'"},
    {"aspect with qualifiers, applying, helio, back, harmonic",
     [] {
       // A0 and A3 put TRANS before the first and second objects, and the qualifiers follow their
       // objects inside the parentheses. A5 {0} gives the first flag \xF4 and V7 2 gives
       // HELIOCENTR. A8 2 gives BACK where the next case's A8 1 gives FRONT. A9 5 prints H5, while
       // the default 1 prints no H part.
       return Make(ekAspect, 0, [](TEvRecord& r) {
         r.Aspect.A0 = 1;
         r.Aspect.A1 = TEvSet{0};
         r.Aspect.A11 = TaurusDirect();
         r.Aspect.A2 = TEvSet{1};
         r.Aspect.A3 = 1;
         r.Aspect.A4 = TEvSet{1};
         r.Aspect.A44 = HousesRuledRetro();
         r.Aspect.A5 = TEvSet{0};
         r.Aspect.A6 = 5;
         r.Aspect.V7 = 2;
         r.Aspect.A8 = 2;
         r.Aspect.A9 = 5;
       });
     },
     "TRANS([ (\xA7  D) ) (\xC9) TRANS(_ (\x83\x9BTRS $\xED   #) )\xF4  HELIOCENTR  ORB 05\xB0"
     "00' BACK H5"},
    {"exact aspect, front",
     [] {
       // In mode 1, A5 {1} prints "\xF7!". No ORB part appears even though A6 keeps its default
       // 1.0.
       return Make(ekAspect, 1, [](TEvRecord& r) {
         r.Aspect.A1 = TEvSet{0};
         r.Aspect.A2 = TEvSet{3};
         r.Aspect.A4 = TEvSet{4};
         r.Aspect.A5 = TEvSet{1};
         r.Aspect.A8 = 1;
       });
     },
     "([) (\xCD) (g)\xF7! FRONT"},
    {"aspect without second objects",
     [] {
       // With A4 empty there is no second object, and the whole text is empty.
       return Make(ekAspect, 0, [](TEvRecord& r) {
         r.Aspect.A1 = TEvSet{0};
         r.Aspect.A2 = TEvSet{3};
       });
     },
     ""},

    // The further kinds.
    {"midpoint",
     [] {
       // M1 and M2 form the midpoint "([ / _)", and M3 {1} gives the conjunction glyph. M6 2
       // prints ORB 02\xB0 and M8 2 prints H2.
       return Make(ekMidpoint, 0, [](TEvRecord& r) {
         r.Midpoint.M1 = 0;
         r.Midpoint.M2 = 1;
         r.Midpoint.M3 = TEvSet{1};
         r.Midpoint.M4 = 1;
         r.Midpoint.M5 = TEvSet{4};
         r.Midpoint.M6 = 2;
         r.Midpoint.M7 = 1;
         r.Midpoint.M8 = 2;
       });
     },
     "([ / _) \xC9 TRANS(g) R ASC   ORB 02\xB0"
     "00' H2"},
    {"coordinate range",
     [] {
       // Degrees are written as whole degrees and minutes: 0.5 gives 00\xB0 30' and 1.25 gives
       // 01\xB0 15' (0.25 × 60). In mode 0 the two bounds form a range joined by "..".
       return Make(ekCoordinate, 0, [](TEvRecord& r) {
         r.Coordinate.C1 = TEvSet{0};
         r.Coordinate.C2 = TEvSet{1};
         r.Coordinate.C4 = 0.5;
         r.Coordinate.C5 = 1.25;
       });
     },
     "([) \xF6 ( 00\xB0"
     "30'..01\xB0"
     "15') \xA5 "},
    {"coordinate entry, latitude",
     [] {
       // Mode 1 prints the single value C4 after \xF7, and C5, left unset, does not appear. With
       // C3 4 the text ends in "GEO LAT" rather than a sign glyph.
       return Make(ekCoordinate, 1, [](TEvRecord& r) {
         r.Coordinate.C1 = TEvSet{0};
         r.Coordinate.C2 = TEvSet{1};
         r.Coordinate.C3 = 4;
         r.Coordinate.C4 = 0.5;
       });
     },
     "([) \xF7 00\xB0"
     "30'    GEO LAT"},
    {"speed range, retrograde only",
     [] {
       // V6 0 appends "#". The default is 2 (see the defaults test), and 1 appends D in the next
       // case. The two values form a range, as in the coordinate case.
       return Make(ekSpeed, 0, [](TEvRecord& r) {
         r.Speed.V1 = 1;
         r.Speed.V2 = TEvSet{4};
         r.Speed.V4 = 0.5;
         r.Speed.V5 = 0.75;
         r.Speed.V6 = 0;
       });
     },
     "TRANS(g) V 00\xB0"
     "30'..00\xB0"
     "45'#"},
    {"speed reached, helio, direct only",
     [] {
       // Mode 1 prints only V4. V3 2 adds HELIOCENTR, and the direction letter follows with no
       // space.
       return Make(ekSpeed, 1, [](TEvRecord& r) {
         r.Speed.V2 = TEvSet{4};
         r.Speed.V3 = 2;
         r.Speed.V4 = 0.5;
         r.Speed.V6 = 1;
       });
     },
     "(g) V \xF7 00\xB0"
     "30'  HELIOCENTRD"},
    {"speed difference",
     [] {
       // D7 0 appends the applying marker \xC8, where the default is 2.
       return Make(ekSpeedDifference, 0, [](TEvRecord& r) {
         r.SpeedDifference.D2 = 0;
         r.SpeedDifference.D3 = TEvSet{1};
         r.SpeedDifference.D5 = 12;
         r.SpeedDifference.D6 = 13;
         r.SpeedDifference.D7 = 0;
       });
     },
     "  V ([) - V (_) 12\xB0"
     "00'..13\xB0"
     "00'\xC8"},
    {"phase parts",
     [] {
       // F1 1 puts TRANS first. F2 {2,8} prints " 2 8". F3 {1,3} differs from the default {1,2,3},
       // so "PART(1,3)" is appended.
       return Make(ekPhase, 0, [](TEvRecord& r) {
         r.Phase.F0 = 4;
         r.Phase.F1 = 1;
         r.Phase.F2 = TEvSet{2, 8};
         r.Phase.F3 = TEvSet{1, 3};
       });
     },
     "TRANS  2 8 g PHASE  PART(1,3)"},
    {"picture aspect",
     [] {
       // The angle is printed signed with degrees and minutes ("+90\xB0 00'"). AN61 1 appends the
       // second flag \xF5 after the orb.
       return Make(ekPictureAspect, 0, [](TEvRecord& r) {
         r.PictureAspect.AN2 = TEvSet{0};
         r.PictureAspect.AN4 = TEvSet{4};
         r.PictureAspect.AN5 = 90;
         r.PictureAspect.AN6 = 2;
         r.PictureAspect.AN61 = 1;
         r.PictureAspect.AN8 = TEvSet{1};
       });
     },
     "(g) +90\xB0"
     "00'- ([)  ORB 02\xB0"
     "00'\xF5"},
    {"picture aspect, exact",
     [] {
       // Like the exact aspect, mode 1 with AN7 1 ends in "\xF7!" and prints no ORB part.
       return Make(ekPictureAspect, 1, [](TEvRecord& r) {
         r.PictureAspect.AN2 = TEvSet{0};
         r.PictureAspect.AN3 = 1;
         r.PictureAspect.AN4 = TEvSet{4};
         r.PictureAspect.AN5 = 45;
         r.PictureAspect.AN7 = 1;
       });
     },
     "TRANS(g) -45\xB0"
     "00'- ([) R ASC \xF7!"},
    {"orbit points",
     [] {
       // O3 {0,3} prints two point names joined as shown, after the planet.
       return Make(ekOrbitPoint, 0, [](TEvRecord& r) {
         r.OrbitPoint.O2 = TEvSet{4};
         r.OrbitPoint.O3 = TEvSet{0, 3};
       });
     },
     "(g)  PERIG DSC.NODE"},
    {"pattern",
     [] {
       // F3 1 puts TRANS before the trailing glyphs "_a".
       return Make(ekPattern, 0, [](TEvRecord& r) {
         r.Pattern.F2 = TEvSet{0};
         r.Pattern.F3 = 1;
         r.Pattern.F4 = TEvSet{1, 2};
         r.Pattern.F5 = TEvSet{1, 3};
       });
     },
     " [  GRAND TRINE 120-60-180 TRANS _a"},
    {"front",
     [] {
       // LR6 170 prints no number in the text, though the generator uses the same value.
       return Make(ekFrontBack, 0, [](TEvRecord& r) {
         r.FrontBack.LR2 = TEvSet{0};
         r.FrontBack.LR4 = 1;
         r.FrontBack.LR6 = 170;
       });
     },
     " ([) FRONT  _"},
    {"between",
     [] {
       // BT4 and BT5 are single objects, Sun and Moon, printed as "[,_" after BETWEEN, and BT3 1
       // puts TRANS before them.
       return Make(ekBetween, 0, [](TEvRecord& r) {
         r.Between.BT2 = TEvSet{2};
         r.Between.BT3 = 1;
         r.Between.BT4 = 0;
         r.Between.BT5 = 1;
       });
     },
     " (a) BETWEEN TRANS [,_"},
    {"separates",
     [] {
       // CT6 90 is printed as an angle, "TO 90\xB0 00'", although the defaults test gives CT6 1.0.
       return Make(ekApplySeparate, 0, [](TEvRecord& r) {
         r.ApplySeparate.CT2 = TEvSet{3};
         r.ApplySeparate.CT5 = 1;
         r.ApplySeparate.CT6 = 90;
       });
     },
     " (c) \xC7  [ TO 90\xB0"
     "00'"},
    {"day of week", [] { return Make(ekDay, 0, [](TEvRecord& r) {
                           // Days come out in ascending element order.
                           r.Day.DAY2 = TEvSet{1, 7};
                         }); },
     "DAY OF WEEK _["},
    {"day of month",
     [] {
       return Make(ekDay, 0, [](TEvRecord& r) {
         // DAY1 1 switches the text to the month form, and DAY3 prints each day as a space and a
         // number.
         r.Day.DAY1 = 1;
         r.Day.DAY3 = TEvSet{1, 31};
       });
     },
     "DAY OF MONTH  1 31"},
    {"planetary picture",
     [] {
       // Mode 1 ends this picture in "\xF7!" like the other exact cases.
       return Make(ekPicture, 1, [](TEvRecord& r) {
         r.Picture.PT1 = 0;
         r.Picture.PT2 = 1;
         r.Picture.PT3 = 2;
         r.Picture.PT5 = 1;
         r.Picture.PT7 = TEvSet{1};
         r.Picture.PT8 = 4;
         r.Picture.PT9 = 1;
         r.Picture.PT11 = 2;
         r.Picture.PT12 = 1;
       });
     },
     "+[-_+a  \xC9 gTRANS\xF7! 2H HELIO"},
    {"first before",
     [] {
       // FPB3 4 is the first object, Mars, and FPB2 0 the second, Sun. FPB1 1 puts TRANS before
       // both.
       return Make(ekFirstBefore, 0, [](TEvRecord& r) {
         r.FirstBefore.FPB1 = 1;
         r.FirstBefore.FPB2 = 0;
         r.FirstBefore.FPB3 = 4;
       });
     },
     "TRANS g FIRST BEFORE TRANS ["},
    {"intercepted",
     [] {
       return Make(ekIntercepted, 0, [](TEvRecord& r) {
         // IPL2 3 is Venus, and IPL3 1 turns the house into "TRANS HOUSE".
         r.Intercepted.IPL2 = 3;
         r.Intercepted.IPL3 = 1;
       });
     },
     "c INTERCEPTED TRANS HOUSE"},
    {"sign reception",
     [] {
       return Make(ekSignReception, 0, [](TEvRecord& r) {
         // ZR2 4 (Mars) comes first and ZR3 3 (Venus) after RECEPTION.
         r.SignReception.ZR2 = 4;
         r.SignReception.ZR3 = 3;
       });
     },
     "g ZOD RECEPTION c"},
    {"house reception",
     [] {
       return Make(ekHouseReception, 0, [](TEvRecord& r) {
         // House numbers 1 and 7 use the same angle glyphs as HousesText.
         r.HouseReception.HR2 = 1;
         r.HouseReception.HR3 = 7;
       });
     },
     "\x83 RECEPTION \x8C"},
    {"ruler in signs",
     [] {
       return Make(ekRulerOf, 0, [](TEvRecord& r) {
         // RS4 {2,6,10} is named with the same group name that SignsText gives.
         r.RulerOf.RS2 = 1;
         r.RulerOf.RS4 = TEvSet{2, 6, 10};
       });
     },
     " RULE OF \x83  IN EARTH ZOD"},
    {"ruler retrograde",
     [] {
       return Make(ekRulerOf, 0, [](TEvRecord& r) {
         // RS1 1 gives the TRANS prefix and RS6 1 appends RETRO.
         r.RulerOf.RS1 = 1;
         r.RulerOf.RS2 = 1;
         r.RulerOf.RS3 = 2;
         r.RulerOf.RS6 = 1;
       });
     },
     "TRANS  RULE OF \x83  RETRO"},
    {"ruler in aspect to another ruler",
     [] {
       return Make(ekRulerOf, 0, [](TEvRecord& r) {
         // RS8 {3} prints the square glyph, and RS7 10 names the other ruled house by the MC
         // glyph.
         r.RulerOf.RS2 = 1;
         r.RulerOf.RS3 = 3;
         r.RulerOf.RS7 = 10;
         r.RulerOf.RS8 = TEvSet{3};
       });
     },
     " RULE OF \x83   \xCD RULE OF \x9B"},
    {"term", [] { return Make(ekTerm, 0, [](TEvRecord&) {}); }, "TERM"},
    {"stellium",
     [] {
       // IS6 45.5 is an absolute longitude: 45.5 − 30 = 15.5 lies in the second sign, so it prints
       // "CENTER 15\xB0 30' \xA7". IS2 2 prints H2, while the default 1 prints nothing, as the
       // next case shows.
       return Make(ekStellium, 0, [](TEvRecord& r) {
         r.Stellium.IS3 = TEvSet::Range(0, 9);
         r.Stellium.IS5 = 10;
         r.Stellium.IS4 = 3;
         r.Stellium.IS7 = 1;
         r.Stellium.IS2 = 2;
         r.Stellium.IS6 = 45.5;
       });
     },
     "STELLIUM  PLANETS ARC 10\xB0"
     "00' N 3 HELIO H2 CENTER 15\xB0"
     "30' \xA7"},
    {"stellium anywhere",
     [] {
       // With IS6, IS7 and IS2 left alone, only the objects, ARC and N appear. IS5 8.5 gives
       // 08\xB0 30'.
       return Make(ekStellium, 0, [](TEvRecord& r) {
         r.Stellium.IS3 = TEvSet{0, 2};
         r.Stellium.IS5 = 8.5;
         r.Stellium.IS4 = 2;
       });
     },
     "STELLIUM  [a ARC 08\xB0"
     "30' N 2"},
    {"unknown kind",
     [] {
       // A default-constructed record with kind code 40 matches no kind, and the text is empty.
       TEvRecord r;
       r.T = 40;
       return r;
     },
     ""},
};

// EXPECT rather than ASSERT lets every row run, and SCOPED_TRACE names any row that fails.
TEST(EventText, EveryKindByteForByte) {
  for (const TextCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EventText(c.make()), c.expected);
  }
}

// 152 phase numbers need far more than 255 bytes: " 0".." 9" take 2 each and " 10".." 99" 3 each.
// The text is cut to exactly 255.
TEST(EventText, LongTextsAreCutTo255Characters) {
  TEvRecord r = TEvRecord::Default(ekPhase);
  r.Phase.F0 = 2;
  r.Phase.F2 = TEvSet::Range(0, 151);
  const std::string t = EventText(r);
  ASSERT_EQ(t.size(), 255u);
  // Only the start is checked, since the end is cut off.
  EXPECT_EQ(t.substr(0, 12), "  0 1 2 3 4 ");
}

TEST(EventText, Pieces) {
  // Code 45 is ignored, so the set still equals the full planets and is named PLANETS.
  EXPECT_EQ(ObjectsText(TEvSet::Range(0, 9)), "PLANETS");
  EXPECT_EQ(ObjectsText(TEvSet::Range(0, 8)), "[_acgjmor");
  EXPECT_EQ(ObjectsText(TEvSet::Range(0, 9) | TEvSet{45}), "PLANETS")
      << "codes above 39 have no glyph";
  // Full or triplicity sign sets get names, and other sets such as {1,12} fall back to one glyph
  // per sign.
  EXPECT_EQ(SignsText(TEvSet::Range(1, 12)), "ALL ZOD");
  EXPECT_EQ(SignsText(TEvSet{2, 6, 10}), "EARTH ZOD");
  EXPECT_EQ(SignsText(TEvSet{4, 8, 12}), "WATER ZOD");
  EXPECT_EQ(SignsText(TEvSet{1, 12}), "\xA5\xC6");
  // Houses 1, 4, 7 and 10 print as angle glyphs and the rest as digits or their own glyphs. The
  // literal is split so that \x83 and \xED do not absorb the digits after them.
  EXPECT_EQ(HousesText(TEvSet::Range(1, 12)),
            "\x83"
            "23\xED"
            "56\x8C"
            "89\x9B\xFB\xFD");
  // Elements 8 and 24 share a glyph, so the output repeats it.
  EXPECT_EQ(AspectsText(TEvSet{8, 24}), "\xD7\xD7");
  EXPECT_EQ(QualifierText({}), "");
  EXPECT_EQ(ChartPrefix(0), "");
  EXPECT_EQ(ChartPrefix(1), "TRANS");
  EXPECT_EQ(CoordinateName(0), "GEOCENTR");
  EXPECT_EQ(CoordinateName(7), "PHASE");
}

}  // namespace
}  // namespace natal
