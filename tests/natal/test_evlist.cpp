// The in-memory model: adding, copying out, deleting by indices, the event
// record's defaults and key-wise comparison.

#include <gtest/gtest.h>

#include <vector>

#include "natal/EvList.h"
#include "natal/EventText.h"

namespace natal {
namespace {

// Tags each entry with one phase number in F2, so the later tests can tell which entries survive a
// deletion.
TEvRecord PhaseEvent(int planet, int phase) {
  TEvRecord r = TEvRecord::Default(ekPhase);
  r.Phase.F0 = static_cast<std::uint8_t>(planet);
  r.Phase.F2 = TEvSet{phase};
  return r;
}

// A new list is empty with Header "", Style 0 and CycType 1.
TEST(EvList, CreateAddGetEvent) {
  TEvList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Header, "");
  EXPECT_EQ(list.Style, 0);
  EXPECT_EQ(list.CycType, 1);

  list.Add(PhaseEvent(3, 2), "", 1.0);
  list.Add(PhaseEvent(4, 5), "a note", 0.5);
  ASSERT_EQ(list.Count(), 2);

  TEvEntry e;
  // GetEvent fills the entry and returns true. Entry 0 was added with an empty string, which is
  // stored as an absent comment.
  ASSERT_TRUE(list.GetEvent(0, e));
  EXPECT_FALSE(e.Comment.has_value()) << "an empty comment is stored as absent";
  EXPECT_EQ(e.Event.Phase.F0, 3);
  ASSERT_TRUE(list.GetEvent(1, e));
  EXPECT_EQ(e.Comment.value_or(""), "a note");
  EXPECT_EQ(e.Weight, 0.5);

  // A copy: changing it leaves the list alone.
  e.Event.Phase.F0 = 9;
  // GetEvent copies the entry out, so changing e leaves the stored event's F0 at 4.
  EXPECT_EQ(list.Entry(1).Event.Phase.F0, 4);

  // For indices 2 and -1, GetEvent returns false and leaves the destination untouched: the Weight
  // stays 7.
  TEvEntry untouched;
  untouched.Weight = 7;
  EXPECT_FALSE(list.GetEvent(2, untouched));
  EXPECT_FALSE(list.GetEvent(-1, untouched));
  EXPECT_EQ(untouched.Weight, 7);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// A 300-byte comment is stored cut to 255 bytes.
TEST(EvList, CommentIsCutTo255Bytes) {
  TEvList list;
  list.Add(TEvRecord::Default(ekTerm), std::string(300, 'x'), 1);
  EXPECT_EQ(list.Entry(0).Comment->size(), 255u);
}

// Indices refer to positions before any removal. Deleting {4,0,2} from phases 1..5 leaves
// positions 1 and 3, phases 2 and 4; deleting one at a time would shift later positions. From
// {1,1,-3,5,99} only position 1 (phase 2) goes.
TEST(EvList, DeleteIndicesRefersToPositionsBeforeTheCall) {
  struct Case {
    const char* name;
    std::vector<int> indices;
    std::vector<int> remainingPhases;  // the F2 phase of each remaining event
  };
  const Case cases[] = {
      {"several, unordered", {4, 0, 2}, {2, 4}},
      {"repeated and out of range ignored", {1, 1, -3, 5, 99}, {1, 3, 4, 5}},
      {"none", {}, {1, 2, 3, 4, 5}},
      {"all", {0, 1, 2, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEvList list;
    for (int p = 1; p <= 5; ++p) list.Add(PhaseEvent(2, p), "", 1);
    common::TVelIntegerList indices;
    for (int i : c.indices) indices.Add(i);
    list.DeleteIndices(indices);
    ASSERT_EQ(list.Count(), static_cast<int>(c.remainingPhases.size()));
    for (int i = 0; i < list.Count(); ++i)
      EXPECT_TRUE(list.Entry(i).Event.Phase.F2.Contains(c.remainingPhases[i]));
  }
}

// ListTo clears the vector first, so "old line" is gone, and writes one EventText line per entry
// regardless of weight.
TEST(EvList, ListToGivesOneTextPerEventAndClearsFirst) {
  TEvList list;
  list.Add(TEvRecord::Default(ekVoidOfCourse), "", 1);
  list.Add(PhaseEvent(3, 3), "", 0);  // weight 0 is still listed
  std::vector<std::string> lines = {"old line"};
  list.ListTo(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "VOID OF COURSE MOON");
  EXPECT_EQ(lines[1], EventText(list.Entry(1).Event));
}

// Default sets per-kind values. The listed orbs are already 1.0 in a plain TEvRecord{}.
TEST(EventRecord, DefaultsOfTheKinds) {
  EXPECT_EQ(TEvRecord::Default(ekAspect).Aspect.A6, 1.0);
  EXPECT_EQ(TEvRecord::Default(ekAspect).Aspect.A9, 1);
  EXPECT_EQ(TEvRecord::Default(ekMidpoint).Midpoint.M8, 1);
  EXPECT_EQ(TEvRecord::Default(ekSpeed).Speed.V6, 2);
  EXPECT_EQ(TEvRecord::Default(ekSpeedDifference).SpeedDifference.D7, 2);
  EXPECT_EQ(TEvRecord::Default(ekPhase).Phase.F3, (TEvSet{1, 2, 3}));
  EXPECT_EQ(TEvRecord::Default(ekVoidOfCourse).VoidOfCourse.VC1,
            (TEvSet{0, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(TEvRecord::Default(ekVoidOfCourse).VoidOfCourse.VC2, (TEvSet{1, 2, 3, 4, 5}));
  EXPECT_EQ(TEvRecord::Default(ekPicture).Picture.PT10, 4.0);
  EXPECT_EQ(TEvRecord::Default(ekStellium).Stellium.IS2, 1);
  for (double orb :
       {TEvRecord{}.PictureAspect.AN6, TEvRecord{}.OrbitPoint.O4, TEvRecord{}.Pattern.F6,
        TEvRecord{}.FrontBack.LR6, TEvRecord{}.Between.BT6, TEvRecord{}.ApplySeparate.CT6})
    EXPECT_EQ(orb, 1.0);
  const TEvRecord r = TEvRecord::Default(ekStellium);
  EXPECT_EQ(r.T, ekStellium);
  EXPECT_EQ(r.CM, 0);
  EXPECT_EQ(r.C, 0);
}

// 19 bytes hold 152 bits, elements 0..151. The initializer drops 152, -1 and 1000, so Count is 4.
// Next(k) gives the smallest member at or above k, or a negative value when none is left, which
// ends the loop.
TEST(EventRecord, SetHoldsElements0To151In19Bytes) {
  static_assert(sizeof(TEvSet) == 19);
  TEvSet s{0, 7, 8, 151, 152, -1, 1000};
  EXPECT_EQ(s.Count(), 4);
  EXPECT_TRUE(s.Contains(151));
  EXPECT_FALSE(s.Contains(152));
  std::vector<int> members;
  for (int e = s.Next(0); e >= 0; e = s.Next(e + 1)) members.push_back(e);
  EXPECT_EQ(members, (std::vector<int>{0, 7, 8, 151}));
  s.Exclude(7);
  EXPECT_EQ(s, (TEvSet{0, 8, 151}));
  EXPECT_TRUE(TEvSet::Range(0, 151).ContainsAll(s));
  EXPECT_EQ(TEvSet::FromElementSet(s.ToElementSet()), s);
  EXPECT_EQ(s.ToElementSet().count(), 3u);
}

// SameEvent compares the kind's own parameters and CM only. Changing another kind's field keeps it
// true, while == sees the difference.
TEST(EventRecord, SameEventComparesTheKeysOfTheKindOnly) {
  TEvRecord a = TEvRecord::Default(ekPosition);
  a.Position.P1 = TEvSet{4};
  TEvRecord b = a;
  b.Aspect.A6 = 7;  // another kind's parameter
  EXPECT_TRUE(SameEvent(a, b));
  EXPECT_FALSE(a == b);
  b.Position.P6 = 1;
  EXPECT_FALSE(SameEvent(a, b));
  b = a;
  b.CM = 1;
  EXPECT_FALSE(SameEvent(a, b));
}

// HasFilter ignores HouseChart on its own, and Direction 2 counts as a filter. SameFilters skips
// Logic but compares RuledChart.
TEST(EventRecord, QualifierFiltersAndEquality) {
  TEvQualifier q;
  EXPECT_FALSE(q.HasFilter());
  q.HouseChart = 1;  // a chart alone is no filter
  EXPECT_FALSE(q.HasFilter());
  q.Direction = 2;
  EXPECT_TRUE(q.HasFilter());
  TEvQualifier r = q;
  r.Logic = 1;
  EXPECT_TRUE(q.SameFilters(r)) << "the logic is not compared";
  r.RuledChart = 1;
  EXPECT_FALSE(q.SameFilters(r));
}

}  // namespace
}  // namespace natal
