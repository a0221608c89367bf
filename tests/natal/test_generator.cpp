// The generator's rules: the sections, their order and counts, the pairs and
// orbs of the aspect events, and the options file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include "common/IniFile.h"
#include "natal/Generator.h"
#include "support/TempFolder.h"

namespace natal {
namespace {

namespace fs = std::filesystem;

// Records a failure unless the set has exactly one member. It returns Next(0) either way, so a
// failing test can continue.
int Only(const TEvSet& s) {
  EXPECT_EQ(s.Count(), 1);
  return s.Next(0);
}

// 669 = 72 + 132 + 60 + 72 + 8 + 325. That is 6 cusps × 12 signs, 12 houses × 11 objects (0..9 and
// 30), 12 signs × 5 objects, 9 planets × 8 phases, retrogrades 2..9, and 65 pairs × 5 aspects.
TEST(Generator, InitialOptionsMake669EventsInOrder) {
  const std::vector<TEvRecord> ev = GenerateEvents({}, {}, {});
  ASSERT_EQ(ev.size(), 669u);
  // 72 cusps in signs, 132 planets in houses, 60 planets in signs, 72 phases,
  // 8 retrogrades, 325 aspects.
  const std::pair<TEvKind, int> sections[] = {{ekPosition, 72}, {ekPosition, 132}, {ekPosition, 60},
                                              {ekPhase, 72},    {ekMotion, 8},     {ekAspect, 325}};
  std::size_t i = 0;
  for (auto [kind, n] : sections)
    for (int k = 0; k < n; ++k, ++i) {
      // ASSERT stops at the first wrong kind, so the fixed indices below can rely on the section
      // layout.
      ASSERT_EQ(ev[i].T, kind) << "event " << i;
      EXPECT_EQ(ev[i].CM, 0);
    }

  // Cusps 1, 2, 3, 5, 6, 10, each through the twelve signs.
  const int cusps[] = {1, 2, 3, 5, 6, 10};
  for (int c = 0; c < 6; ++c)
    for (int s = 1; s <= 12; ++s) {
      // Each cusp's twelve signs are contiguous. For example, cusp 10 (c = 5) with sign 12 is
      // event 71, with object code 17 + 10 = 27.
      const TEvPosition& p = ev[static_cast<std::size_t>(c * 12 + s - 1)].Position;
      EXPECT_EQ(Only(p.P1), 17 + cusps[c]);
      EXPECT_EQ(Only(p.P3), s);
      EXPECT_TRUE(p.P2.Empty());
    }
  // Houses outer, objects 0..9 and the North Node inner.
  EXPECT_EQ(Only(ev[72].Position.P1), 0);
  EXPECT_EQ(Only(ev[72].Position.P2), 1);
  EXPECT_EQ(Only(ev[82].Position.P1), 30);
  EXPECT_EQ(Only(ev[83].Position.P2), 2);
  EXPECT_TRUE(ev[83].Position.P3.Empty());
  // Signs outer, Sun..Mars inner.
  EXPECT_EQ(Only(ev[204].Position.P1), 0);
  EXPECT_EQ(Only(ev[204].Position.P3), 1);
  EXPECT_EQ(Only(ev[263].Position.P1), 4);
  EXPECT_EQ(Only(ev[263].Position.P3), 12);
  // Phases: Moon first, all parts.
  EXPECT_EQ(ev[264].Phase.F0, 1);
  EXPECT_EQ(Only(ev[264].Phase.F2), 1);
  EXPECT_EQ(ev[264].Phase.F3, (TEvSet{1, 2, 3}));
  EXPECT_EQ(ev[335].Phase.F0, 9);
  EXPECT_EQ(Only(ev[335].Phase.F2), 8);
  // Retrogrades Mercury..Pluto.
  for (int p = 2; p <= 9; ++p) {
    const TEvMotion& m = ev[static_cast<std::size_t>(336 + p - 2)].Motion;
    EXPECT_EQ(Only(m.V1), p);
    EXPECT_EQ(m.V4, TEvSet{1});
    EXPECT_TRUE(m.V2.Empty() && m.V3.Empty());
  }
}

// Aspects start at 344 = 72 + 132 + 60 + 72 + 8, in blocks of five that share a pair, with aspects
// 1..5 in order. A pair with the Moon takes orb 15, aspect 1 takes the main orb 5, and the others
// take 4.
TEST(Generator, AspectPairsAndOrbs) {
  const TGeneratorOrbs orbs;  // main 5, Moon 15, Ptolemaic 4
  const std::vector<TEvRecord> ev = GenerateEvents({}, orbs, {});
  std::set<std::pair<int, int>> pairs;
  for (std::size_t i = 344; i < ev.size(); i += 5) {
    const TEvAspect& a = ev[i].Aspect;
    const int p = Only(a.A1), q = Only(a.A4);
    EXPECT_NE(p, q);
    EXPECT_TRUE(pairs.insert({std::min(p, q), std::max(p, q)}).second) << p << "-" << q << " twice";
    for (int k = 0; k < 5; ++k) {
      const TEvAspect& b = ev[i + static_cast<std::size_t>(k)].Aspect;
      EXPECT_EQ(Only(b.A1), p);
      EXPECT_EQ(Only(b.A4), q);
      EXPECT_EQ(Only(b.A2), k + 1);
      const double expected = (p == 1 || q == 1) ? 15 : k == 0 ? 5 : 4;
      EXPECT_EQ(b.A6, expected) << p << "-" << q << " aspect " << k + 1;
      EXPECT_EQ(b.V7, 0);
      EXPECT_EQ(b.A9, 1);
      EXPECT_TRUE(b.A5.Empty());
      EXPECT_FALSE(b.A11.HasFilter() || b.A44.HasFilter());
    }
  }
  // Each unordered pair appears once, 65 in all, giving 325 aspect events.
  EXPECT_EQ(pairs.size(), 65u);
  EXPECT_TRUE(pairs.count({0, 18}) && pairs.count({9, 30}));
  // The first pairs in order: Sun with Moon, Mercury ...
  EXPECT_EQ(Only(ev[344].Aspect.A4), 1);
  EXPECT_EQ(Only(ev[349].Aspect.A4), 2);
}

// 216 = 9 planets × 8 phases × 3 parts. Each planet spans 8 × 3 = 24 events, so event 264 + 24
// starts planet 2, and event 267 starts phase 2.
TEST(Generator, UseSubdivisionGives216PhaseEvents) {
  TGeneratorOptions o;
  o[goActivePhaseSubdiv] = true;
  const std::vector<TEvRecord> ev = GenerateEvents(o, {}, {});
  int phases = 0;
  for (const TEvRecord& r : ev) phases += r.T == ekPhase;
  EXPECT_EQ(phases, 216);
  EXPECT_EQ(ev.size(), 669u - 72 + 216);
  // Planet, then phase, then part.
  EXPECT_EQ(Only(ev[264].Phase.F3), 1);
  EXPECT_EQ(Only(ev[266].Phase.F3), 3);
  EXPECT_EQ(Only(ev[267].Phase.F2), 2);
  EXPECT_EQ(ev[264 + 24].Phase.F0, 2);
}

// One conjunction per pair gives 65 events, each with orb 6.5, or 11 when the Moon is in the pair.
TEST(Generator, ConjunctionOnly) {
  TGeneratorOptions o;
  o[goAspectsUsePtolem] = false;
  o[goAspectsUseConj] = true;
  TGeneratorOrbs orbs;
  orbs.Main = 6.5;
  orbs.Moon = 11;
  int aspects = 0;
  for (const TEvRecord& r : GenerateEvents(o, orbs, {})) {
    if (r.T != ekAspect) continue;
    ++aspects;
    EXPECT_EQ(r.Aspect.A2, TEvSet{1});
    const bool moon = r.Aspect.A1.Contains(1) || r.Aspect.A4.Contains(1);
    EXPECT_EQ(r.Aspect.A6, moon ? 11 : 6.5);
  }
  EXPECT_EQ(aspects, 65);
}

TEST(Generator, AspectChoicesAndTheirOrbs) {
  TGeneratorOptions o;
  for (int i = 0; i < GeneratorOptionCount; ++i) o.On[static_cast<std::size_t>(i)] = false;
  o[goUseAspects] = o[goActiveAspects] = o[goActiveGeo] = true;
  o[goAspectsUseMercUranPluto] = true;  // first objects Uranus..Pluto
  o[goAspectsUse72] = o[goAspectsUse30_150] = o[goAspectsUse45_135] = true;
  TGeneratorOrbs orbs;
  orbs.Quintile = 3.5;
  orbs.Semi30_150 = 2.25;
  orbs.Semi45_135 = 1.75;
  const std::vector<TEvRecord> ev = GenerateEvents(o, orbs, {});
  // Pairs: 7..9 with 0..6, 18, 30 (27), and among 7..9 each pair once (3).
  ASSERT_EQ(ev.size(), 30u * 7);
  const std::pair<int, double> expected[] = {{6, 2.25}, {7, 2.25}, {8, 1.75}, {9, 1.75},
                                             {10, 3.5}, {11, 3.5}, {12, 3.5}};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(Only(ev[static_cast<std::size_t>(k)].Aspect.A2), expected[k].first);
    EXPECT_EQ(ev[static_cast<std::size_t>(k)].Aspect.A6, expected[k].second);
  }
  EXPECT_EQ(Only(ev[0].Aspect.A1), 7);
  EXPECT_EQ(Only(ev[0].Aspect.A4), 0);
  // A Moon pair takes the Moon orb whatever the aspect.
  EXPECT_EQ(Only(ev[7].Aspect.A4), 1);
  EXPECT_EQ(ev[7].Aspect.A6, 15);
}

// Helio uses 9 objects (0, 2..9): 36 pairs × 5 = 180 events with V7 2 and no Moon orb. They are
// followed by 65 front-or-back events, the first for Sun and Moon with LR6 170.
TEST(Generator, HelioAspectsAndBackFront) {
  TGeneratorOptions o;
  for (std::size_t i = 0; i < 6; ++i) o.On[i] = false;  // no positions, phases, retrogrades
  o[goActiveGeo] = false;
  o[goActiveHelio] = true;
  o[goActiveBackFront] = true;
  const std::vector<TEvRecord> ev = GenerateEvents(o, {}, {});
  // Helio: Sun, Mercury..Pluto, no Moon, no Asc or Node: 36 pairs, 5 aspects.
  std::size_t i = 0;
  for (; i < ev.size() && ev[i].T == ekAspect; ++i) {
    const TEvAspect& a = ev[i].Aspect;
    EXPECT_EQ(a.V7, 2);
    EXPECT_FALSE(a.A1.Contains(1) || a.A4.Contains(1));
    EXPECT_LT(Only(a.A4), 10);
    EXPECT_EQ(a.A6, Only(a.A2) == 1 ? 5 : 4);
  }
  EXPECT_EQ(i, 36u * 5);
  // Then one front-or-back event per geocentric pair.
  ASSERT_EQ(ev.size() - i, 65u);
  const TEvFrontBack& f = ev[i].FrontBack;
  EXPECT_EQ(ev[i].T, ekFrontBack);
  EXPECT_EQ(Only(f.LR2), 0);
  EXPECT_EQ(f.LR4, 1);
  EXPECT_EQ(f.LR5, 0);
  EXPECT_EQ(f.LR6, 170);
}

// Cusps 1 and 10 give 24 events, one house planet 12, and two sign planets 24, plus 72 phases and
// 8 retrogrades. Turning off either goUseAspects or goActiveAspects removes all aspects.
TEST(Generator, SectionsFollowTheirOptions) {
  TGeneratorOptions o;
  o[goUseNoCardinalHouses] = false;  // cusps 1 and 10 only
  o[goUseAspects] = false;           // no aspects, whatever the aspect choices
  TGeneratorSets sets;
  sets.HousePlanets = TEvSet{4};
  sets.ZodiacPlanets = TEvSet{0, 1};
  EXPECT_EQ(GenerateEvents(o, {}, sets).size(), 24u + 12 + 24 + 72 + 8);
  o[goUseAspects] = true;
  o[goActiveAspects] = false;
  EXPECT_EQ(GenerateEvents(o, {}, sets).size(), 24u + 12 + 24 + 72 + 8);
}

// The old entry is replaced, Header is kept, and each new entry has weight 1.0 and no comment.
TEST(Generator, GenerateModelReplacesTheEvents) {
  TEvList model;
  model.Header = "kept";
  model.Add(TEvRecord::Default(ekTerm), "old", 3);
  GenerateModel({}, {}, {}, model);
  ASSERT_EQ(model.Count(), 669);
  EXPECT_EQ(model.Header, "kept");
  for (const TEvEntry& e : model.Entries()) {
    EXPECT_EQ(e.Weight, 1.0);
    EXPECT_FALSE(e.Comment.has_value());
  }
}

// Each test gets its own temporary folder, and Path names a file inside it.
class GeneratorFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  ::testing_support::TempFolder dir_;
};

// Saving writes a single Options section with values "0" or "1", and loading gives back equal
// options. The second file shows that section and key names are matched regardless of case, and
// that any key absent from the file is off.
TEST_F(GeneratorFileTest, OptionsRoundTripAndMissingKeysAreOff) {
  TGeneratorOptions o;
  o[goHousesInZod] = false;
  o[goActiveHelio] = true;
  o[goAspectsUse45_135] = true;
  ASSERT_TRUE(SaveGeneratorOptions(Path("NatModel.$$$"), o));
  const common::TIniFile ini(Path("NatModel.$$$"));
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Options"});
  EXPECT_EQ(ini.ReadString("Options", "HousesInZod", "?"), "0");
  EXPECT_EQ(ini.ReadString("Options", "ActiveHelio", "?"), "1");
  TGeneratorOptions back;
  ASSERT_TRUE(LoadGeneratorOptions(Path("NatModel.$$$"), back));
  EXPECT_EQ(back, o);

  std::ofstream(Path("few.natal_events")) << "[options]\nactivegeo=1\nUseAspects=0\n";
  TGeneratorOptions few;  // initially mostly on
  ASSERT_TRUE(LoadGeneratorOptions(Path("few.natal_events"), few));
  for (int i = 0; i < GeneratorOptionCount; ++i)
    EXPECT_EQ(few.On[static_cast<std::size_t>(i)], i == goActiveGeo)
        << GeneratorOptionKeys[static_cast<std::size_t>(i)];
}

// Binary mode writes the \r\n bytes unchanged. Every content is refused with Ok and Missing both
// false, a message naming [Options], and the options left unchanged.
TEST_F(GeneratorFileTest, AFileWithoutItsOptionsSectionIsRefused) {
  // The last: a model file, whose [OPTIONS] section holds no generator choice.
  for (const char* content : {"", "random bytes \x01\x02", "[Other]\nActiveGeo=1\n",
                              "[OPTIONS]\r\nHEADER=quakes\r\nSTYLE=0\r\n[1]\r\n_T=0\r\n"}) {
    SCOPED_TRACE(content);
    std::ofstream(Path("bad.natal_events"), std::ios::binary) << content;
    TGeneratorOptions o;
    const TGeneratorFileResult r = LoadGeneratorOptions(Path("bad.natal_events"), o);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Missing);
    EXPECT_NE(r.Message.find("[Options]"), std::string::npos) << r.Message;
    EXPECT_EQ(o, TGeneratorOptions{}) << "the options are left as they were";
  }
}

// A missing file sets Missing and leaves the options unchanged.
TEST_F(GeneratorFileTest, MissingFileLeavesTheOptions) {
  TGeneratorOptions o;
  const TGeneratorFileResult r = LoadGeneratorOptions(Path("NatModel.$$$"), o);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Missing);
  EXPECT_EQ(o, TGeneratorOptions{});
}

// Only the file name's extension is replaced: the dot in "my.dir" is kept, and an existing
// .natal_events is left as it is.
TEST(GeneratorFile, ExtensionIsForced) {
  EXPECT_EQ(WithOptionsExtension("model"), "model.natal_events");
  EXPECT_EQ(WithOptionsExtension("my.dir/model.txt"), "my.dir/model.natal_events");
  EXPECT_EQ(WithOptionsExtension("a.natal_events"), "a.natal_events");
}

}  // namespace
}  // namespace natal
