/*
 * Builds the one-line display text of an event record. EventText checks that the record's kind is
 * known, calls the formatter for that kind from a table indexed by the kind, and cuts the result
 * to EventTextLimit bytes. Each formatter reads only its own section of the record, plus the
 * shared mode field CM: mode 0 prints ranges and orbs, and any other mode prints the change glyph
 * instead. The formatters share the exported pieces for chart prefixes, object, sign, house and
 * aspect sets, qualifiers and angles.
 */
#include "natal/EventText.h"

#include "common/AngleText.h"
#include "natal/Glyphs.h"

namespace natal {

namespace {

constexpr int kAngleStyle = 1;  // degrees and minutes: "05°00'"

// Every formatter uses this test to choose between the range-and-orb form of mode 0 and the form
// marked with the change glyph.
bool Mode0(const TEvRecord& r) { return r.CM == 0; }
// Mode 0 gives GlyphState and any other mode gives GlyphChange, as a one-character string.
std::string ModeGlyph(const TEvRecord& r) {
  return std::string(1, Mode0(r) ? GlyphState : GlyphChange);
}
std::string Num(long n) { return std::to_string(n); }
// Unlike ChartPrefix, this adds a trailing space, so a transit object reads "TRANS " followed
// directly by its glyph.
std::string Transit(int chart) { return chart == TransitChart ? "TRANS " : ""; }
// Callers append this only for a nonzero coordinate, so the "GEOCENTR" name of 0 never appears
// through it; the two leading spaces separate it from the preceding text.
std::string Named(int coordinate) { return "  " + CoordinateName(coordinate); }

// Walks the members upward through Next until it gives a negative value, and appends each member's
// piece with no separator, so the order is always ascending.
std::string Members(const TEvSet& s, std::string (*piece)(int)) {
  std::string t;
  for (int e = s.Next(0); e >= 0; e = s.Next(e + 1)) t += piece(e);
  return t;
}

// " n" for every member.
std::string SpacedNumbers(const TEvSet& s) {
  std::string t;
  for (int e = s.Next(0); e >= 0; e = s.Next(e + 1)) t += " " + Num(e);
  return t;
}

// Flags as glyphs 244 (flag 0) and 245 (flag 1).
std::string FlagGlyphs(const TEvSet& s) {
  std::string t;
  if (s.Contains(0)) t += GlyphFirstFlag;
  if (s.Contains(1)) t += GlyphSecondFlag;
  return t;
}

// Empty input stays empty, so no bare "()" is printed; for example, "SLOW" becomes "(SLOW)".
std::string Parenthesised(const std::string& s) { return s.empty() ? s : "(" + s + ")"; }

std::string PositionText(const TEvRecord& r) {
  const TEvPosition& p = r.Position;
  // Needs objects and at least one of signs (P3) or houses (P2); otherwise the event has no text.
  if (p.P1.Empty() || (p.P3.Empty() && p.P2.Empty())) return {};
  const std::string sz = "(" + SignsText(p.P3) + ")";
  // When P5 is the transit chart, the houses part ends " TR)" instead of ")".
  const std::string hz = "(" + HousesText(p.P2) + (p.P5 == TransitChart ? " TR)" : ")");
  std::string t = ChartPrefix(p.P0) + " (" + ObjectsText(p.P1) + ")" + ModeGlyph(r);
  // With both signs and houses set, the text offers them as alternatives, for example "(signs) OR
  // (houses)"; with only one set, only that one is printed.
  if (!p.P3.Empty() && !p.P2.Empty())
    t += sz + " OR " + hz;
  else
    t += p.P3.Empty() ? hz : sz;
  if (p.P4 != 0) t += Named(p.P4);
  if (p.P6 == 1) t += " FIRST";
  if (p.P6 == 2) t += " LAST";
  return t;
}

std::string MotionText(const TEvRecord& r) {
  const TEvMotion& m = r.Motion;
  if (m.V1.Empty()) return {};
  std::string t = ChartPrefix(m.V0) + " (" + ObjectsText(m.V1) + ") ";
  if (!Mode0(r)) t += GlyphChange;
  // The speed list is left out when all three speeds 0, 1 and 2 are chosen; for example, {1} gives
  // "(SLOW)".
  if (!(m.V2.Contains(0) && m.V2.Contains(1) && m.V2.Contains(2))) {
    std::string sp;
    if (m.V2.Contains(0)) sp += "STATIONARY,";
    if (m.V2.Contains(1)) sp += "SLOW,";
    if (m.V2.Contains(2)) sp += "FAST,";
    // Drops the comma left after the last speed word.
    if (!sp.empty()) sp.pop_back();
    t += Parenthesised(sp);
  }
  const bool bothAcc = m.V3.Contains(0) && m.V3.Contains(1);
  // In mode 0, the flags are left out when both 0 and 1 are set; other modes print whatever flags
  // are set.
  if (!Mode0(r) || !bothAcc) t += Parenthesised(FlagGlyphs(m.V3));
  const bool bothDir = m.V4.Contains(0) && m.V4.Contains(1);
  if (!Mode0(r) || !bothDir) {
    std::string di;
    if (m.V4.Contains(0)) di += "D,";
    if (m.V4.Contains(1)) di += "#";
    // Member 0 gives "D," and member 1 gives "#". The comma is removed only when "#" does not
    // follow, so {0} gives "(D)" and {0,1} gives "(D,#)".
    if (!di.empty() && di.back() == ',') di.pop_back();
    t += Parenthesised(di);
  }
  if (m.V5 != 0) t += Named(m.V5);
  return t;
}

std::string AspectSide(const TEvSet& objects, const TEvQualifier& q) {
  std::string s = ObjectsText(objects);
  // The qualifier text appears only when the qualifier filters something, and a space stays inside
  // the closing parenthesis.
  if (q.HasFilter()) s += " (" + QualifierText(q) + ") ";
  return s;
}

std::string AspectText(const TEvRecord& r) {
  const TEvAspect& a = r.Aspect;
  // The objects on both sides and the aspect set must all be non-empty; otherwise the text is
  // empty.
  if (a.A1.Empty() || a.A2.Empty() || a.A4.Empty()) return {};
  std::string t = ChartPrefix(a.A0) + "(" + AspectSide(a.A1, a.A11) + ") (" + AspectsText(a.A2) +
                  ") " + ChartPrefix(a.A3) + "(" + AspectSide(a.A4, a.A44) + ")";
  // Other modes end with the change glyph and "!" and never show flags; mode 0 shows flags only
  // when 0 and 1 are not both set.
  if (!Mode0(r))
    t += std::string(1, GlyphChange) + "!";
  else if (!(a.A5.Contains(0) && a.A5.Contains(1)))
    t += FlagGlyphs(a.A5);
  if (a.V7 != 0) t += Named(a.V7);
  if (Mode0(r)) t += "  ORB " + EventAngleText(a.A6);
  if (a.A8 == 1) t += " FRONT";
  if (a.A8 == 2) t += " BACK";
  // A9 of 1 is left unprinted; a value of 4, for example, appends " H4".
  if (a.A9 != 1) t += " H" + Num(a.A9);
  return t;
}

std::string MidpointText(const TEvRecord& r) {
  const TEvMidpoint& m = r.Midpoint;
  std::string t = ChartPrefix(m.M0) + "(" + ObjectGlyph(m.M1) + " / " + ObjectGlyph(m.M2) + ") " +
                  AspectsText(m.M3) + " " + ChartPrefix(m.M4) + "(" + ObjectsText(m.M5) + ")";
  // Unlike Named, this pads the coordinate name on both sides and prints it even for coordinate 0.
  if (m.M7 != 0) t += " " + CoordinateName(m.M7) + " ";
  if (!Mode0(r)) t += std::string(1, GlyphChange) + "!";
  if (Mode0(r)) t += "  ORB " + EventAngleText(m.M6);
  if (m.M8 != 1) t += " H" + Num(m.M8);
  return t;
}

std::string CoordinateText(const TEvRecord& r) {
  const TEvCoordinateRange& c = r.Coordinate;
  // Coordinates up to 2, and the phase coordinate, carry the sign list; all others print the
  // angles alone.
  const bool zodiacal = c.C3 <= 2 || c.C3 == coPhase;
  const std::string z = zodiacal ? SignsText(c.C2) : std::string();
  // Mode 0 prints the range from C4 to C5, as "( a..b) signs"; other modes print only C4 followed
  // by the signs.
  const std::string range =
      Mode0(r) ? "( " + EventAngleText(c.C4) + ".." + EventAngleText(c.C5) + ") " + z
               : EventAngleText(c.C4) + " " + z;
  std::string t =
      ChartPrefix(c.C0) + "(" + ObjectsText(c.C1) + ") " + ModeGlyph(r) + " " + range + " ";
  if (c.C3 != 0) t += Named(c.C3);
  return t;
}

std::string SpeedText(const TEvRecord& r) {
  const TEvSpeed& s = r.Speed;
  std::string t = ChartPrefix(s.V1) + "(" + ObjectsText(s.V2) + ") V ";
  if (Mode0(r))
    t += EventAngleText(s.V4) + ".." + EventAngleText(s.V5);
  else
    t += std::string(1, GlyphChange) + " " + EventAngleText(s.V4);
  if (s.V3 != 0) t += Named(s.V3);
  // V6 of 0 appends "#", 1 appends "D", and any other value appends nothing.
  if (s.V6 == 0) t += "#";
  if (s.V6 == 1) t += "D";
  return t;
}

std::string SpeedDifferenceText(const TEvRecord& r) {
  const TEvSpeedDifference& d = r.SpeedDifference;
  std::string t =
      ChartPrefix(d.D1) + "  V (" + ObjectGlyph(d.D2) + ") - " + "V (" + ObjectsText(d.D3) + ") ";
  if (Mode0(r))
    t += EventAngleText(d.D5) + ".." + EventAngleText(d.D6);
  else
    t += std::string(1, GlyphChange) + " " + EventAngleText(d.D5);
  if (d.D4 != 0) t += Named(d.D4);
  // D7 of 0 appends the applying glyph, 1 the separating glyph, and any other value nothing.
  if (d.D7 == 0) t += GlyphApplies;
  if (d.D7 == 1) t += GlyphSeparates;
  return t;
}

std::string PhaseText(const TEvRecord& r) {
  const TEvPhase& f = r.Phase;
  std::string t =
      ChartPrefix(f.F1) + " " + SpacedNumbers(f.F2) + " " + ObjectGlyph(f.F0) + " PHASE ";
  // The part list is omitted when it holds exactly the three parts {1,2,3}, or none; for example,
  // {1,3} gives " PART(1,3)".
  if (!(f.F3 == TEvSet{1, 2, 3}) && !f.F3.Empty()) {
    std::string parts;
    for (int e = f.F3.Next(0); e >= 0; e = f.F3.Next(e + 1))
      parts += (parts.empty() ? "" : ",") + Num(e);
    t += " PART(" + parts + ")";
  }
  return t;
}

std::string PictureAspectText(const TEvRecord& r) {
  const TEvPictureAspect& a = r.PictureAspect;
  const std::string arc = EventAngleText(a.AN5);
  // Empty when either object set is empty or the arc formats to empty text.
  if (a.AN4.Empty() || a.AN2.Empty() || arc.empty()) return {};
  // AN61 of 0 prints "-", 1 prints "+", and any other value prints no sign.
  std::string sign = a.AN61 == 0 ? "-" : a.AN61 == 1 ? "+" : "";
  std::string t = ChartPrefix(a.AN3) + "(" + ObjectsText(a.AN4) + ") " + sign + arc + "-" + " " +
                  ChartPrefix(a.AN1) + "(" + ObjectsText(a.AN2) + ")";
  if (a.AN7 != 0) t += " " + CoordinateName(a.AN7);
  if (!Mode0(r)) t += " " + std::string(1, GlyphChange) + "!";
  if (Mode0(r)) {
    t += "  ORB " + EventAngleText(a.AN6);
    // Flags are printed only when exactly one of 0 and 1 is set.
    if (a.AN8.Contains(0) != a.AN8.Contains(1)) t += FlagGlyphs(a.AN8);
  }
  return t;
}

std::string OrbitPointText(const TEvRecord& r) {
  const TEvOrbitPoint& o = r.OrbitPoint;
  // Needs objects and at least one orbit point; for example, points {1,3} give " APHEL DSC.NODE".
  if (o.O2.Empty() || o.O3.Empty()) return {};
  std::string t = ChartPrefix(o.O1) + "(" + ObjectsText(o.O2) + ")  ";
  if (o.O3.Contains(0)) t += "PERIG";
  if (o.O3.Contains(1)) t += " APHEL";
  if (o.O3.Contains(2)) t += " ASC.NODE";
  if (o.O3.Contains(3)) t += " DSC.NODE";
  return t;
}

// Numbers outside 1..4 give empty text, which PatternText skips.
std::string PatternName(int n) {
  switch (n) {
    case 1:
      return "GRAND TRINE";
    case 2:
      return "GRAND SQUARE";
    case 3:
      return "120-60-180";
    case 4:
      return "60-60-120";
    default:
      return {};
  }
}

std::string PatternText(const TEvRecord& r) {
  const TEvPattern& p = r.Pattern;
  std::string names;
  for (int e = p.F5.Next(0); e >= 0; e = p.F5.Next(e + 1))
    if (!PatternName(e).empty()) names += " " + PatternName(e);
  return ChartPrefix(p.F1) + " " + ObjectsText(p.F2) + " " + names + " " + ChartPrefix(p.F3) + " " +
         ObjectsText(p.F4);
}

std::string FrontBackText(const TEvRecord& r) {
  const TEvFrontBack& f = r.FrontBack;
  return ChartPrefix(f.LR1) + " (" + ObjectsText(f.LR2) + ") " + (f.LR5 == 0 ? "FRONT" : "BACK") +
         " " + ChartPrefix(f.LR3) + " " + ObjectGlyph(f.LR4);
}

std::string BetweenText(const TEvRecord& r) {
  const TEvBetween& b = r.Between;
  return ChartPrefix(b.BT1) + " (" + ObjectsText(b.BT2) + ") BETWEEN " + ChartPrefix(b.BT3) + " " +
         ObjectGlyph(b.BT4) + "," + ObjectGlyph(b.BT5);
}

std::string ApplySeparateText(const TEvRecord& r) {
  const TEvApplySeparate& c = r.ApplySeparate;
  return ChartPrefix(c.CT1) + " (" + ObjectsText(c.CT2) + ") " +
         (c.CT5 == 0 ? GlyphApplies : GlyphSeparates) + " " + ChartPrefix(c.CT3) + " " +
         ObjectGlyph(c.CT4) + " TO " + EventAngleText(c.CT6);
}

std::string DayText(const TEvRecord& r) {
  const TEvDay& d = r.Day;
  if (d.DAY1 == 0) {
    std::string t = "DAY OF WEEK ";
    // Starts at member 1 and stops past 7, so only weekdays 1..7 are printed.
    for (int e = d.DAY2.Next(1); e >= 1 && e <= 7; e = d.DAY2.Next(e + 1)) t += WeekdayGlyph(e);
    return t;
  }
  if (d.DAY1 == 1) return "DAY OF MONTH " + SpacedNumbers(d.DAY3);
  // Any DAY1 other than 0 or 1 gives empty text.
  return {};
}

// Code 0 gives "+" and 1 gives "-", the reverse of the sign mapping in PictureAspectText.
std::string PictureSign(int s) { return s == 0 ? "+" : s == 1 ? "-" : ""; }

std::string PictureText(const TEvRecord& r) {
  const TEvPicture& p = r.Picture;
  std::string t1, t2;
  // PT9 of 0 marks the left side TRANS, 1 the right side, 2 both sides, and any other value
  // neither.
  switch (p.PT9) {
    case 0:
      t1 = "TRANS";
      break;
    case 1:
      t2 = "TRANS";
      break;
    case 2:
      t1 = t2 = "TRANS";
      break;
    default:
      break;
  }
  std::string t = PictureSign(p.PT4) + ObjectGlyph(p.PT1) + PictureSign(p.PT5) +
                  ObjectGlyph(p.PT2) + PictureSign(p.PT6) + ObjectGlyph(p.PT3) + " " + t1 + " " +
                  AspectsText(p.PT7) + " " + ObjectGlyph(p.PT8) + t2;
  if (!Mode0(r)) t += std::string(1, GlyphChange) + "!";
  // PT11 of 1 is left unprinted; otherwise the number comes before the letter, for example " 4H",
  // unlike the " H4" of AspectText.
  if (p.PT11 != 1) t += " " + Num(p.PT11) + "H";
  if (p.PT12 == 1) t += " HELIO";
  return t;
}

std::string FirstBeforeText(const TEvRecord& r) {
  const TEvFirstBefore& f = r.FirstBefore;
  return Transit(f.FPB1) + ObjectGlyph(f.FPB3) + " FIRST BEFORE " + Transit(f.FPB1) +
         ObjectGlyph(f.FPB2);
}

std::string InterceptedText(const TEvRecord& r) {
  const TEvIntercepted& i = r.Intercepted;
  return Transit(i.IPL1) + ObjectGlyph(i.IPL2) + " INTERCEPTED" +
         (i.IPL3 == TransitChart ? " TRANS HOUSE" : "");
}

std::string SignReceptionText(const TEvRecord& r) {
  const TEvSignReception& z = r.SignReception;
  return Transit(z.ZR1) + ObjectGlyph(z.ZR2) + " ZOD RECEPTION " + Transit(z.ZR1) +
         ObjectGlyph(z.ZR3);
}

std::string HouseReceptionText(const TEvRecord& r) {
  const TEvHouseReception& h = r.HouseReception;
  return Transit(h.HR1) + HousesText(TEvSet{h.HR2}) + " RECEPTION " + Transit(h.HR1) +
         HousesText(TEvSet{h.HR3});
}

std::string RulerOfText(const TEvRecord& r) {
  const TEvRulerOf& s = r.RulerOf;
  std::string t = Transit(s.RS1) + " RULE OF " + HousesText(TEvSet{s.RS2}) + "  ";
  // RS3 selects the predicate: 0 the signs RS4, 1 the houses RS5, 2 the direction from RS6, 3 an
  // aspect to the ruler of house RS7; any other value adds nothing.
  switch (s.RS3) {
    case 0:
      t += "IN " + SignsText(s.RS4);
      break;
    case 1:
      t += "IN " + HousesText(s.RS5);
      break;
    case 2:
      t += s.RS6 == 0 ? "DIRECT" : s.RS6 == 1 ? "RETRO" : "";
      break;
    case 3:
      t += " " + AspectsText(s.RS8) + " RULE OF " + HousesText(TEvSet{s.RS7});
      break;
    default:
      break;
  }
  return t;
}

std::string StelliumText(const TEvRecord& r) {
  const TEvStellium& s = r.Stellium;
  std::string t = "STELLIUM " + ChartPrefix(s.IS1) + " " + ObjectsText(s.IS3) + " ARC " +
                  EventAngleText(s.IS5) + " N " + Num(s.IS4);
  if (s.IS7 == 1) t += " HELIO";
  if (s.IS2 != 1) t += " H" + Num(s.IS2);
  // The value 1e10 means no center; any other value is printed as a zodiac position.
  if (s.IS6 != 1e10) t += " CENTER " + EventZodiacText(s.IS6);
  return t;
}

using TextFn = std::string (*)(const TEvRecord&);

// These two kinds carry no fields to show, so their text is fixed.
std::string VoidText(const TEvRecord&) { return "VOID OF COURSE MOON"; }
std::string TermText(const TEvRecord&) { return "TERM"; }

// Indexed by the kind.
constexpr TextFn kTexts[EvKindCount] = {
    PositionText,       MotionText,          AspectText,      MidpointText,      CoordinateText,
    SpeedText,          SpeedDifferenceText, PhaseText,       PictureAspectText, OrbitPointText,
    PatternText,        FrontBackText,       BetweenText,     ApplySeparateText, DayText,
    VoidText,           PictureText,         FirstBeforeText, InterceptedText,   SignReceptionText,
    HouseReceptionText, RulerOfText,         TermText,        StelliumText,
};

}  // namespace

// No trailing space is added; each caller supplies its own separators.
std::string ChartPrefix(int chart) { return chart == TransitChart ? "TRANS" : ""; }

std::string CoordinateName(int coordinate) {
  switch (coordinate) {
    case 0:
      return "GEOCENTR";
    case 1:
      return "R ASC";
    case 2:
      return "HELIOCENTR";
    case 3:
      return "SPHERIC";
    case 4:
      return "GEO LAT";
    case 5:
      return "DECLIN";
    case 6:
      return "HELIO LAT";
    case 7:
      return "PHASE";
    default:
      return {};
  }
}

// When all objects 0..9 are present, they collapse into "PLANETS", and only extra members up to 39
// are listed. For example, {0..9, 30} gives "PLANETS AND " plus the glyph of 30; without the full
// 0..9, every member is listed as a glyph.
std::string ObjectsText(const TEvSet& objects) {
  const TEvSet planets = TEvSet::Range(0, 9);
  if (!objects.ContainsAll(planets)) return Members(objects, ObjectGlyph);
  const TEvSet rest = (objects - planets) & TEvSet::Range(0, 39);
  if (rest.Empty()) return "PLANETS";
  return "PLANETS AND " + Members(rest, ObjectGlyph);
}

std::string SignsText(const TEvSet& signs) {
  // Members outside 1..12 are dropped before matching, so {1,5,9,13} still gives "FIRE ZOD".
  const TEvSet s = signs & TEvSet::Range(1, 12);
  if (s == TEvSet::Range(1, 12)) return "ALL ZOD";
  if (s == TEvSet{1, 5, 9}) return "FIRE ZOD";
  if (s == TEvSet{2, 6, 10}) return "EARTH ZOD";
  if (s == TEvSet{3, 7, 11}) return "AIR ZOD";
  if (s == TEvSet{4, 8, 12}) return "WATER ZOD";
  return Members(s, SignGlyph);
}

std::string HousesText(const TEvSet& houses) { return Members(houses, HouseGlyph); }
std::string AspectsText(const TEvSet& aspects) { return Members(aspects, AspectGlyph); }

std::string QualifierText(const TEvQualifier& q) {
  if (!q.HasFilter()) return {};
  std::string t;
  // Each sign glyph is followed by a space. House glyphs are joined and then followed by "TRS " or
  // a space, and ruled houses get a "$" prefix with a space after each glyph.
  for (int s = 1; s <= 12; ++s)
    if (TEvQualifier::Has(q.Signs, s)) t += SignGlyph(s) + " ";
  std::string houses;
  for (int h = 1; h <= 12; ++h)
    if (TEvQualifier::Has(q.Houses, h)) houses += HouseGlyph(h);
  if (!houses.empty()) t += houses + (q.HouseChart == TransitChart ? "TRS " : " ");
  std::string ruled;
  for (int h = 1; h <= 12; ++h)
    if (TEvQualifier::Has(q.RuledHouses, h)) ruled += HouseGlyph(h) + " ";
  if (!ruled.empty()) t += "$" + ruled + (q.RuledChart == TransitChart ? "TRS " : " ");
  // Direction 1 appends " D", 2 appends " #", and any other value appends nothing.
  if (q.Direction == 1) t += " D";
  if (q.Direction == 2) t += " #";
  return t;
}

std::string EventAngleText(double x) { return common::AngleText(kAngleStyle, x); }
std::string EventZodiacText(double longitude) { return common::ZodiacText(kAngleStyle, longitude); }

std::string EventText(const TEvRecord& event) {
  // An unknown kind gives empty text and never indexes the formatter table.
  if (!event.KnownKind()) return {};
  // The table entry at index T formats kind T, so the table's order must follow the kind
  // numbering.
  std::string t = kTexts[event.T](event);
  // The cut counts bytes, so text longer than the limit keeps only its first EventTextLimit bytes.
  if (t.size() > EventTextLimit) t.resize(EventTextLimit);
  return t;
}

}  // namespace natal
