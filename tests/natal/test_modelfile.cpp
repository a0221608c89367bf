// The model file: value syntax, the keys of every kind in their order,
// load-save round trips and the behaviour on odd files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/IniFile.h"
#include "natal/EvList.h"
#include "natal/ModelFile.h"
#include "support/TempFolder.h"

namespace natal {
namespace {

namespace fs = std::filesystem;

// Fixture that keeps every file inside a TempFolder. Write and Read use binary mode, so line ends
// and byte-order marks reach the file and the test unchanged.
class ModelFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The temporary ofstream is closed at the end of this statement, so the text is on disk before
    // the path is handed back.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ::testing_support::TempFolder dir_;
};

// Puts a distinct, non-default value into every key of a record's kind.
struct Filler {
  // Running counter that each call bumps, so each key of a record gets a value different from its
  // neighbours.
  int k = 0;
  // 200 + k % 50 stays within 200 to 249, inside a byte.
  void Byte(const char*, std::uint8_t& v) { v = static_cast<std::uint8_t>(200 + (++k % 50)); }
  // Values of the file's precision (10 decimals): what a file can hold.
  void Double(const char*, double& v) {
    // Passing the value through the writer and the reader rounds it to 10 decimals first, so a
    // later save and load return it bit for bit.
    ReadDoubleValue(WriteDoubleValue(-12.25 + (++k) * 1.0123456789), v);
  }
  // A braced list is evaluated left to right, so k + 40 sees k already incremented. 151 is the
  // largest element ReadSetValue keeps.
  void Set(const char*, TEvSet& v) { v = TEvSet{++k, k + 40, 151}; }
  // Gives one flag, always below count, since ReadFlagsValue drops larger ones.
  void Flags(const char*, TEvSet& v, int count) { v = TEvSet{(++k) % count}; }
  void Qualifier(const char*, TEvQualifier& q) {
    ++k;
    // Picks a single sign bit among 1 to 12. Direction alternates between 1 and 2 and Logic
    // between 0 and 1.
    q.Signs = static_cast<std::uint16_t>(1u << (1 + k % 12));
    q.Houses = (1u << 1) | (1u << 12);
    q.RuledHouses = 1u << 4;
    q.HouseChart = 1;
    q.RuledChart = 0;
    q.Direction = static_cast<std::uint8_t>(1 + k % 2);
    q.Logic = static_cast<std::uint8_t>(k % 2);
  }
  void Text(const char*, common::ShortString<15>& v) { v.Assign("set " + std::to_string(++k)); }
};

// Builds one record for each kind with distinct CM, C, filled keys and weight. Kinds divisible by
// 3 get an empty comment, which a load gives back as no comment.
TEvList EveryKind() {
  TEvList list;
  list.Header = "Every kind";
  list.Style = -3;
  list.CycType = 0x7FFF;
  for (int kind = 0; kind < EvKindCount; ++kind) {
    TEvRecord r = TEvRecord::Default(static_cast<TEvKind>(kind));
    r.CM = static_cast<std::uint8_t>(kind % 2);
    r.C = -kind * 1000;
    // Each kind starts the counter at kind * 10, so values also differ from kind to kind.
    Filler f{kind * 10};
    VisitKindKeys(r, f);
    list.Add(r, kind % 3 ? "comment " + std::to_string(kind) : "", 0.125 * kind);
  }
  return list;
}

void ExpectSameLists(const TEvList& a, const TEvList& b) {
  EXPECT_EQ(a.Header, b.Header);
  EXPECT_EQ(a.Style, b.Style);
  EXPECT_EQ(a.CycType, b.CycType);
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    // Events are compared whole with operator==, comments and weights one by one. The count check
    // is an ASSERT, so Entry is never called past the shorter list.
    EXPECT_TRUE(a.Entry(i).Event == b.Entry(i).Event);
    EXPECT_EQ(a.Entry(i).Comment, b.Entry(i).Comment);
    EXPECT_EQ(a.Entry(i).Weight, b.Entry(i).Weight);
  }
}

// Beyond equal content, saving the loaded list must produce byte-identical output.
TEST_F(ModelFileTest, EveryKindRoundTripsExactly) {
  const TEvList original = EveryKind();
  ASSERT_TRUE(original.SaveToFile(Path("m.HYP")));
  TEvList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(Path("m.HYP")));
  ExpectSameLists(original, loaded);

  // Saving what was loaded writes the same bytes again.
  ASSERT_TRUE(loaded.SaveToFile(Path("again.HYP")));
  EXPECT_EQ(Read(Path("m.HYP")), Read(Path("again.HYP")));
}

TEST_F(ModelFileTest, KeysAreWrittenInTheirOrder) {
  // Row i lists the keys of kind i in the order they must be written.
  const std::vector<std::string> expected[EvKindCount] = {
      {"P0", "P1", "P2", "P3", "P4", "P5", "P6"},
      {"V0", "V1", "V2", "V3", "V4", "V5"},
      {"A0", "A1", "A11", "A2", "A3", "A4", "A44", "A5", "A6", "V7", "A8", "A9"},
      {"M0", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"},
      {"C0", "C1", "C2", "C3", "C4", "C5"},
      {"V1", "V2", "V3", "V4", "V5", "V6"},
      {"D1", "D2", "D3", "D4", "D5", "D6", "D7"},
      {"F0", "F1", "F2", "F3"},
      {"AN1", "AN2", "AN3", "AN4", "AN5", "AN6", "AN61", "AN7", "AN8"},
      {"O1", "O2", "O3", "O4"},
      {"F1", "F2", "F3", "F4", "F5", "F6"},
      {"LR1", "LR2", "LR3", "LR4", "LR5", "LR6"},
      {"BT1", "BT2", "BT3", "BT4", "BT5", "BT6"},
      {"CT1", "CT2", "CT3", "CT4", "CT5", "CT6"},
      {"DAY1", "DAY2", "DAY3"},
      {"VC1", "VC2"},
      {"PT1", "PT2", "PT3", "PT4", "PT5", "PT6", "PT7", "PT8", "PT9", "PT10", "PT11", "PT12"},
      {"FPB1", "FPB2", "FPB3"},
      {"IPL1", "IPL2", "IPL3"},
      {"ZR1", "ZR2", "ZR3"},
      {"HR1", "HR2", "HR3"},
      {"RS1", "RS2", "RS3", "RS4", "RS5", "RS6", "RS7", "RS8", "RS9"},
      {"MM1", "MM2", "MM3", "MM4", "MM5"},
      {"IS1", "IS2", "IS3", "IS4", "IS5", "IS6", "IS7"},
  };
  ASSERT_TRUE(EveryKind().SaveToFile(Path("m.HYP")));
  const common::TIniFile ini(Path("m.HYP"));
  EXPECT_EQ(ini.ReadSection("OPTIONS"),
            (std::vector<std::string>{"HEADER", "STYLE", "CycType", "COUNT"}));
  EXPECT_EQ(ini.ReadString("OPTIONS", "COUNT", ""), "24");
  for (int kind = 0; kind < EvKindCount; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Every event section begins with the five common keys, followed by the kind's own keys.
    std::vector<std::string> keys = {"_H", "_CM", "_C", "_T", "WEIGHT"};
    keys.insert(keys.end(), expected[kind].begin(), expected[kind].end());
    EXPECT_EQ(ini.ReadSection("Event" + std::to_string(kind)), keys);
  }
}

// Pins the exact bytes: CRLF line ends, doubles with 10 decimals, sets with a trailing comma, an
// empty set as nothing, and qualifiers as star tokens. Sign bit 3 becomes *3, Direction 1 becomes
// *201, and the unset house chart, ruled chart and direction give *100, *150 and *200.
TEST_F(ModelFileTest, AWrittenEventLooksAsExpected) {
  TEvList list;
  TEvRecord r = TEvRecord::Default(ekAspect);
  r.Aspect.A1 = TEvSet{0};
  r.Aspect.A2 = TEvSet{1, 5, 12};
  r.Aspect.A4 = TEvSet{1};
  r.Aspect.A11.Signs = 1u << 3;
  r.Aspect.A11.Direction = 1;
  r.Aspect.A6 = 5;
  list.Add(r, "", 1.0);
  ASSERT_TRUE(list.SaveToFile(Path("m.HYP")));
  EXPECT_EQ(Read(Path("m.HYP")),
            "[OPTIONS]\r\nHEADER=\r\nSTYLE=0\r\nCycType=1\r\nCOUNT=1\r\n"
            "[Event0]\r\n_H=\r\n_CM=0\r\n_C=0\r\n_T=2\r\nWEIGHT=1.0000000000\r\n"
            "A0=0\r\nA1=0,\r\nA11=*3,*100,*150,*201,\r\nA2=1,5,12,\r\nA3=0\r\nA4=1,\r\n"
            "A44=*100,*150,*200,\r\nA5=\r\nA6=5.0000000000\r\nV7=0\r\nA8=0\r\nA9=1\r\n");
}

TEST_F(ModelFileTest, HandWrittenFileWithOddValues) {
  // The file uses LF ends, a lower-case [options], hex numbers and junk. Sections count as events
  // by their _H key, whatever their names.
  const std::string path = Write("odd.HYP",
                                 "[options]\n"
                                 "HEADER=" +
                                     std::string(120, 'h') +
                                     "\n"
                                     "STYLE=0x10\n"
                                     "CycType=abc\n"
                                     "_H=not an event\n"
                                     "[Event7]\n"
                                     "_H=first\n"
                                     "_T=2\n"
                                     "_CM=0x1\n"
                                     "_C=-5\n"
                                     "A1= 3, 7 ,x,\n"
                                     "A2=\n"
                                     "A5=0,1,2,\n"
                                     "A6=2.5   \n"
                                     "A9=300\n"
                                     "A11=*2,*201,*100,\n"
                                     "A44=*2,*210,*201,*100,*77,junk\n"
                                     "[NoComment]\n"
                                     "_T=7\n"
                                     "[Event0]\n"
                                     "_H=\n"
                                     "_T=7\n"
                                     "WEIGHT=0\n"
                                     "F3=\n"
                                     "[Event1]\n"
                                     "_H=\n"
                                     "_T=99\n"
                                     "P1=1,\n");
  TEvList list;
  ASSERT_TRUE(list.LoadFromFile(path));
  // A 120-character header is cut to 100.
  EXPECT_EQ(list.Header, std::string(100, 'h'));
  // 0x10 reads as hexadecimal 16.
  EXPECT_EQ(list.Style, 16);
  EXPECT_EQ(list.CycType, 1) << "an unreadable value takes the default";
  ASSERT_EQ(list.Count(), 3) << "OPTIONS in any case and a section without _H are no events";

  const TEvEntry& a = list.Entry(0);  // sections in file order
  EXPECT_EQ(a.Comment.value_or(""), "first");
  EXPECT_EQ(a.Event.T, ekAspect);
  // _CM=0x1 is read as hex as well.
  EXPECT_EQ(a.Event.CM, 1);
  EXPECT_EQ(a.Event.C, -5);
  EXPECT_EQ(a.Weight, 1.0) << "missing WEIGHT";
  // ' 3, 7 ,x,' gives 3 and 7: the spaces are skipped and the non-number x is dropped.
  EXPECT_EQ(a.Event.Aspect.A1, (TEvSet{3, 7}));
  EXPECT_TRUE(a.Event.Aspect.A2.Empty());
  EXPECT_EQ(a.Event.Aspect.A5, (TEvSet{0, 1})) << "only the flags 0 and 1 count";
  // Trailing spaces after 2.5 are accepted.
  EXPECT_EQ(a.Event.Aspect.A6, 2.5);
  EXPECT_EQ(a.Event.Aspect.A9, 1) << "300 is no byte: the default";

  // Taurus or direct (one filter suffices); with 210 both must hold.
  const TEvQualifier& any = a.Event.Aspect.A11;
  // *2 sets sign bit 2, *201 sets Direction 1, and *100 leaves HouseChart at 0.
  EXPECT_EQ(any.Signs, 1u << 2);
  EXPECT_EQ(any.Direction, 1);
  EXPECT_EQ(any.HouseChart, 0);
  EXPECT_EQ(any.Logic, 0);
  const TEvQualifier& all = a.Event.Aspect.A44;
  // *210 sets Logic 1, while *77 and junk are dropped; SameFilters holds even though Logic
  // differs.
  EXPECT_EQ(all.Signs, 1u << 2);
  EXPECT_EQ(all.Direction, 1);
  EXPECT_EQ(all.Logic, 1);
  EXPECT_TRUE(any.SameFilters(all));

  const TEvEntry& zero = list.Entry(1);
  EXPECT_EQ(zero.Weight, 0.0) << "an event of weight 0 stays in the list";
  // An empty _H gives no comment at all rather than an empty one.
  EXPECT_FALSE(zero.Comment.has_value());
  EXPECT_EQ(zero.Event.Phase.F3, (TEvSet{1, 2, 3})) << "an empty set value gives the key's default";

  const TEvEntry& unknown = list.Entry(2);
  // _T=99 names no kind, yet the number is kept.
  EXPECT_EQ(unknown.Event.T, 99);
  EXPECT_TRUE(unknown.Event.Position.P1.Empty()) << "an unknown kind reads no further keys";

  // Written back: the unknown kind keeps its number and gets no keys.
  ASSERT_TRUE(list.SaveToFile(Path("back.HYP")));
  const common::TIniFile back(Path("back.HYP"));
  // The unknown kind is written with only the five common keys.
  EXPECT_EQ(back.ReadSection("Event2"),
            (std::vector<std::string>{"_H", "_CM", "_C", "_T", "WEIGHT"}));
  EXPECT_EQ(back.ReadString("Event2", "_T", ""), "99");
  TEvList reloaded;
  ASSERT_TRUE(reloaded.LoadFromFile(Path("back.HYP")));
  ExpectSameLists(list, reloaded);
}

TEST_F(ModelFileTest, LoadingAppendsAndReplacesTheOptions) {
  // Loading appends events to those already in the list, while the header and other options are
  // replaced by the file's.
  TEvList source = EveryKind();
  ASSERT_TRUE(source.SaveToFile(Path("m.HYP")));
  TEvList list;
  list.Header = "old";
  ASSERT_TRUE(list.LoadFromFile(Path("m.HYP")));
  ASSERT_TRUE(list.LoadFromFile(Path("m.HYP")));
  EXPECT_EQ(list.Count(), 48) << "loading the same file twice doubles the model";
  EXPECT_EQ(list.Header, "Every kind");
  EXPECT_TRUE(list.Entry(24).Event == list.Entry(0).Event);
}

// A missing file loads as Ok: the events in the list stay, but Header, Style and CycType fall back
// to an empty string, 0 and 1.
TEST_F(ModelFileTest, MissingFileReadsAsEmpty) {
  TEvList list;
  list.Add(TEvRecord::Default(ekTerm), "", 1);
  list.Header = "kept?";
  list.Style = 4;
  list.CycType = 9;
  ASSERT_TRUE(list.LoadFromFile(Path("nowhere.HYP")));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Header, "");
  EXPECT_EQ(list.Style, 0);
  EXPECT_EQ(list.CycType, 1);
}

TEST_F(ModelFileTest, AFileWithoutAModelSectionIsNoModel) {
  TEvList model = EveryKind();
  ASSERT_TRUE(model.SaveToFile(Path("m.HYP")));
  const std::string text = Read(Path("m.HYP"));
  // Refused files must leave both the events and the header untouched, and accepted ones add their
  // events to the one already there. In these cases acceptance needs an [OPTIONS] section or a
  // section with _H, and a UTF-8 byte-order mark is skipped.
  const struct {
    const char* name;
    std::string content;
    int events;  // -1: refused
  } cases[] = {
      {"a password file", "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1::/:\n", -1},
      {"binary bytes", std::string("\x00\x01\xFF\x10[\x00", 6), -1},
      {"an empty file", "", -1},
      {"a section of something else", "[Other]\nkey=1\n", -1},
      {"only the options", "[OPTIONS]\nHEADER=h\n", 0},
      {"one event without options", "[E]\n_H=\n_T=0\n", 1},
      {"a byte-order mark before the model", "\xEF\xBB\xBF" + text, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("case.HYP", c.content);
    TEvList list;
    list.Add(TEvRecord::Default(ekTerm), "", 1);
    list.Header = "kept";
    const TEvFileResult r = list.LoadFromFile(path);
    if (c.events < 0) {
      EXPECT_FALSE(r.Ok);
      EXPECT_NE(r.Message.find("not a model file"), std::string::npos) << r.Message;
      EXPECT_EQ(list.Count(), 1);
      EXPECT_EQ(list.Header, "kept");
    } else {
      ASSERT_TRUE(r.Ok) << r.Message;
      EXPECT_EQ(list.Count(), 1 + c.events);
      // Only the byte-order-mark case has 24 events, and its header shows that the [OPTIONS]
      // behind the mark was read.
      if (c.events == 24) {
        EXPECT_EQ(list.Header, "Every kind") << "the mark hid [OPTIONS]";
      }
    }
  }
}

TEST_F(ModelFileTest, SavingTwoEventsOverFiveLeavesExactlyThem) {
  TEvList five;
  for (int i = 0; i < 5; ++i) five.Add(TEvRecord::Default(ekVoidOfCourse), "", 1);
  // Saving over an existing file must drop its sections Event2 to Event4, not only rewrite the
  // first two.
  ASSERT_TRUE(five.SaveToFile(Path("m.HYP")));
  TEvList two;
  two.Add(TEvRecord::Default(ekTerm), "", 1);
  two.Add(TEvRecord::Default(ekTerm), "", 1);
  ASSERT_TRUE(two.SaveToFile(Path("m.HYP")));
  const common::TIniFile ini(Path("m.HYP"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"OPTIONS", "Event0", "Event1"}));
}

TEST_F(ModelFileTest, FailedSaveIsReportedAndLeavesNoFile) {
  TEvList list;
  list.Add(TEvRecord::Default(ekTerm), "", 1);
  // The folder does not exist, so the save must fail, report why and leave no file.
  const std::string path = Path("no/such/folder/m.HYP");
  const TEvFileResult r = list.SaveToFile(path);
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Message.empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST(ModelValues, BytesAndIntegers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Bytes accept decimal, 0x hex, surrounding spaces and a leading +. They reject values above
  // 255, minus signs, fractions, a bare 0x and trailing letters, and on failure v keeps 77.
  const Case bytes[] = {{"12", true, 12},   {"0x1F", true, 31}, {" 7 ", true, 7},
                        {"255", true, 255}, {"256", false, 0},  {"-1", false, 0},
                        {"x", false, 0},    {"", false, 0},     {"1.5", false, 0},
                        {"0x", false, 0},   {"12a", false, 0},  {"+3", true, 3}};
  for (const Case& c : bytes) {
    SCOPED_TRACE(c.text);
    std::uint8_t v = 77;
    EXPECT_EQ(ReadByteValue(c.text, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 77);
  }
  std::int32_t n = 0;
  // Integers cover the whole int32 range. 0xFFFFFFFF is taken as the bit pattern of -1, while
  // decimal 2147483648 is out of range.
  EXPECT_TRUE(ReadIntegerValue("-2147483648", n));
  EXPECT_EQ(n, INT32_MIN);
  EXPECT_TRUE(ReadIntegerValue("0xFFFFFFFF", n));
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(ReadIntegerValue("2147483648", n));
  EXPECT_FALSE(ReadIntegerValue("99999999999999999999999", n));
}

TEST(ModelValues, Doubles) {
  // Doubles are written in fixed notation with 10 decimals, even 1e10.
  EXPECT_EQ(WriteDoubleValue(5), "5.0000000000");
  EXPECT_EQ(WriteDoubleValue(-0.25), "-0.2500000000");
  EXPECT_EQ(WriteDoubleValue(1.0 / 3), "0.3333333333");
  EXPECT_EQ(WriteDoubleValue(1e10), "10000000000.0000000000");
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Reading accepts trailing spaces and exponents and refuses nan, inf, a decimal comma and
  // overflow; on failure v keeps 42.
  const Case cases[] = {{"5.0000000000", true, 5}, {"2.5   ", true, 2.5}, {"-1e2", true, -100},
                        {"abc", false, 0},         {"", false, 0},        {"nan", false, 0},
                        {"inf", false, 0},         {"1,5", false, 0},     {"1e999", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 42;
    EXPECT_EQ(ReadDoubleValue(c.text, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 42);
  }
}

TEST(ModelValues, Sets) {
  const TEvSet def{9};
  // Numbers may be split by commas or white space, non-numbers are skipped, and values outside 0
  // to 151 are dropped. An empty text gives the default, while a text of only non-numbers gives an
  // empty set.
  EXPECT_EQ(ReadSetValue("3, 7 ,x,", def), (TEvSet{3, 7}));
  EXPECT_EQ(ReadSetValue("1,5,12,", def), (TEvSet{1, 5, 12}));
  EXPECT_EQ(ReadSetValue("12\t5\r\n1", def), (TEvSet{1, 5, 12}));
  EXPECT_EQ(ReadSetValue("151,152,-1,0,", def), (TEvSet{0, 151}));
  EXPECT_EQ(ReadSetValue("", def), def);
  EXPECT_EQ(ReadSetValue("x,", def), TEvSet{}) << "a value with only non-numbers is an empty set";
  // Writing sorts the elements and ends each with a comma.
  EXPECT_EQ(WriteSetValue(TEvSet{12, 1, 5}), "1,5,12,");
  EXPECT_EQ(WriteSetValue(TEvSet{}), "");
  // ReadFlagsValue keeps only flags below the count given.
  EXPECT_EQ(ReadFlagsValue("0,1,2,5,", 3, {}), (TEvSet{0, 1, 2}));
  EXPECT_EQ(ReadFlagsValue("0,1,2,5,", 2, {}), (TEvSet{0, 1}));
}

TEST(ModelValues, Qualifiers) {
  // Even an empty qualifier writes its three base tokens *100, *150 and *200.
  EXPECT_EQ(WriteQualifierValue({}), "*100,*150,*200,");
  TEvQualifier q;
  q.Signs = (1u << 1) | (1u << 12);
  q.Houses = 1u << 10;
  q.RuledHouses = (1u << 1) | (1u << 12);
  q.HouseChart = 1;
  q.RuledChart = 1;
  q.Direction = 2;
  q.Logic = 1;
  const std::string text = WriteQualifierValue(q);
  // Signs map to *1 to *12, Houses to *13 to *24 (bit 10 is *22) and RuledHouses to *25 to *36.
  // Each chart set to 1 adds 1 to *100 or *150, Direction adds to *200, and Logic 1 writes *210.
  EXPECT_EQ(text, "*1,*12,*22,*25,*36,*101,*151,*202,*210,");
  EXPECT_EQ(ReadQualifierValue(text), q);
  EXPECT_EQ(ReadQualifierValue("*210,*202,*151,*101,*36,*25,*22,*12,*1,"), q)
      << "tokens in any order";
  EXPECT_FALSE(ReadQualifierValue("").HasFilter());
  EXPECT_FALSE(ReadQualifierValue("*100,*150,*200,").HasFilter());
  // Tokens outside these ranges, such as *0, *37, *99, *203, *211, a bare * and x, are dropped, so
  // Signs stays 0.
  EXPECT_EQ(ReadQualifierValue("*0,*37,*99,*203,*211,x,*").Signs, 0)
      << "unknown tokens are ignored";
}

}  // namespace
}  // namespace natal
