#pragma once
// The model editor's rules, apart from any window: its pages, the controls
// of each page with their ranges and defaults, the selections the program
// remembers between openings, and how one page's choices become event
// records ("Add to List"). The editor dialog, the command line
// (`kestrova model add`) and the tests all build events through these.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "natal/EvList.h"
#include "natal/EventRecord.h"

namespace natal {

// The pages of the editor, in tab order.
enum class TEditorPage : int {
  Aspects,
  MediumPoints,
  Position,
  Patterns,
  Coordinates,
  AngleBetween,
  PictureAspects,
  Retrogrates,
  BackFront,
  ApplySeparate,
  PlanetaryPhases,
  Stellium,
};
inline constexpr int EditorPageCount = 12;

// What one control of a page is.
enum class TEditorControlKind : std::uint8_t {
  Set,     // a picker button over a remembered set
  Chart,   // a "Natal"/"Transit" selector (0 natal, 1 transit)
  List,    // a list of items; the value is the item's index
  Check,   // a check box; 0 or 1
  Number,  // a number field within [Min, Max]
  Split,   // a split toggle: 1 down (one event per element), 0 up (the set whole)
  Status,  // a status qualifier button of the "Aspects" page
};

// What the elements of a set control mean.
enum class TEditorSetMode : std::uint8_t { Objects, Aspects, Signs, Houses, Harmonics };

struct TEditorControl {
  std::string_view Key;      // the option name of `kestrova model add` (without "--")
  std::string_view Caption;  // the dialog's text
  TEditorControlKind Kind = TEditorControlKind::Check;
  // Set: what it holds, its initial remembered value, the largest number of
  // elements, and what it offers: objects by the chart control `ChartKey`
  // (the default set of chart objects for natal, the transit object set for
  // transit), or `Offered` when ChartKey is empty.
  TEditorSetMode SetMode = TEditorSetMode::Objects;
  TEvSet Initial;
  TEvSet Offered;
  std::string_view ChartKey;
  int Limit = TEvSet::Size;
  bool MotionOnly = false;  // only objects with the motion flag are offered
  // List: the items as shown and their command-line words, in order.
  std::vector<std::string_view> Items;
  std::vector<std::string_view> Words;
  // Check, List, Number, Split: the default; Number: the range, whether it
  // is a degree field (shown as degrees, minutes and seconds) and whether it
  // takes whole numbers only.
  double Default = 0;
  double Min = 0, Max = 0;
  bool Degrees = false;
  bool Integer = false;
  std::string_view Help;  // one line for --help
};

struct TEditorPageInfo {
  TEditorPage Page;
  std::string_view Caption;  // the tab's text
  std::string_view Word;     // the page's name on the command line
  TEvKind Kind;
  std::vector<TEditorControl> Controls;
  const TEditorControl* Find(std::string_view key) const;
};

// Every page, in tab order.
const std::vector<TEditorPageInfo>& EditorPages();
const TEditorPageInfo& EditorPage(TEditorPage page);
// The page of a command-line word ("aspects", "stellium" ...); nullptr when none.
const TEditorPageInfo* EditorPageByWord(std::string_view word);

// The transit object set (fixed): 0..9, 18..30, 32, 33, 38, 39.
TEvSet TransitObjectSet();
// The default set of chart objects (every object but 10..14).
TEvSet NatalObjectSet();

// What the program remembers for the life of its run: one set per set
// control of every page, the two status qualifiers of the "Aspects" page,
// the harmonics of "Stellium" (a set control too) and the objects that
// carry the motion flag. One object, owned by the program; never saved.
struct TEditorMemory {
  TEditorMemory();
  std::map<std::string, TEvSet, std::less<>> Sets;  // "<page word>/<control key>"
  TEvQualifier FirstStatus;
  TEvQualifier SecondStatus;
  // The objects that have a direction of motion: Mercury to Pluto.
  TEvSet MotionObjects = TEvSet::Range(2, 9);

  TEvSet& Set(TEditorPage page, std::string_view key);
  const TEvSet& Set(TEditorPage page, std::string_view key) const;
};

// The values of one page's controls other than sets and status qualifiers,
// by control key. The editor starts every opening from DefaultChoices.
struct TEditorChoices {
  TEditorPage Page = TEditorPage::Aspects;
  std::map<std::string, double, std::less<>> Values;
  double Value(std::string_view key) const;
  int Int(std::string_view key) const { return static_cast<int>(Value(key)); }
  bool On(std::string_view key) const { return Value(key) != 0; }
};

// The initial choices of a page: every chart selector on "Transit", or on
// "Natal" with `natalDefaults` (the main window sets it); every other
// control at its default.
TEditorChoices DefaultChoices(TEditorPage page, bool natalDefaults);

// The objects a set control offers under the current choices (its chart
// selector, the motion flag); for other modes the fixed offer.
TEvSet OfferedSet(const TEditorControl& control, const TEditorChoices& choices,
                  const TEditorMemory& memory);

// Empty when every value of the page lies within its control's range and
// every remembered set of the page holds only offered elements within its
// limit; otherwise a message naming the control and the allowed values.
std::string CheckChoices(const TEditorChoices& choices, const TEditorMemory& memory);

// Sets one control from its command-line text: a number (degree fields in
// decimal degrees), a list word, "on"/"off" for checks and split toggles, a
// set as numbers and ranges ("0,2-9"; "none" for the empty set) or a status
// qualifier (StatusFromText). Out-of-range values are refused: the result
// is a message naming "--<key>" and the allowed values, and nothing changes.
std::string SetChoiceFromText(TEditorChoices& choices, TEditorMemory& memory, std::string_view key,
                              std::string_view text);

// A status qualifier from words separated by blanks: "signs=1,5"
// "houses=10" "house-chart=natal|transit" "rules=4" "rules-chart=natal|transit"
// "direction=any|direct|retrograde" "logic=or|and"; "none" for no filter.
// Empty message on success.
std::string StatusFromText(std::string_view text, TEvQualifier& q);

// "Add to List": the events of the page's choices appended to `list` (empty
// comment, weight 1), in the order of the page's loops, duplicates of
// events already in the list skipped where the page skips them. Choices
// that CheckChoices refuses add nothing. `progress` (0..1) is called while
// the "Coordinates" and "Angle Between" pages generate.
struct TEditorAddResult {
  int Added = 0;
  int Skipped = 0;    // duplicates
  std::string Error;  // CheckChoices' message when nothing was generated
};
using TEditorProgress = std::function<void(double share)>;
TEditorAddResult AddToList(const TEditorChoices& choices, const TEditorMemory& memory,
                           TEvList& list, const TEditorProgress& progress = {});

// The event records of the page's choices before the duplicate test, in
// loop order (for the tests and the duplicate-free pages).
std::vector<TEvRecord> GeneratePage(const TEditorChoices& choices, const TEditorMemory& memory,
                                    const TEditorProgress& progress = {});

// The signature of a record under the duplicate keys of `page`: two records
// are duplicates when their signatures are equal. Empty for pages without
// a duplicate test.
std::string DuplicateSignature(TEditorPage page, const TEvRecord& record);

// A set in the words SetChoiceFromText reads: "0,2-9", "none" when empty.
std::string SetToText(const TEvSet& s);

// The harmonics button's text: "H : " and the numbers joined by ",".
std::string HarmonicsText(const TEvSet& harmonics);
// The largest harmonic the "Stellium" page offers.
inline constexpr int StelliumHarmonicCount = 64;

// The number of ranges of a "Step" list item ("10 min" 2160 ... "10 deg" 36).
int StepRangeCount(int stepItem);

}  // namespace natal
