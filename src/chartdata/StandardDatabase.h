#pragma once
// The standard chart database and the record finder's searches.
//
// The standard database is the Quintara file Tyb_db.qnt in the program
// folder. Its records carry a category in their name: person name, "@",
// category text ("Pasteur Louis@WS,Scientist"); the twenty category texts
// are StandardCategories.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chartdata {

inline constexpr std::string_view StandardDbFile = "Tyb_db.qnt";

// The category texts, in the order they are offered.
inline constexpr std::array<std::string_view, 20> StandardCategories{
    "MI,Military man",
    "MU,Musician",
    "PH,Philosopher; wise man",
    "MA,Painter",
    "X,Various cases",
    "AR,Artist (general)",
    "WS,Scientist",
    "MN,Manager",
    "A,Astrologer",
    "KX,Anomalies; organic diseases",
    "J,Journalist",
    "TR,Terrorist; resistance fighter",
    "RF,Religious leader",
    "MO,Murderer",
    "ED,Event related date only",
    "SE,Sensitive",
    "PS,Pop-Star",
    "KR,Criminal",
    "HO,Homosexual; lesbian",
    "KP,Psychological diseases; drugs",
};

// True when Tyb_db.qnt exists in the folder (ending with a separator).
bool StandardDbPresent(const std::string& folder);

// The category of a record name: its second "@"-separated piece, empty when
// the name holds no "@".
std::string ChartCategory(std::string_view name);

// Ticks (or unticks) every chart whose category equals one of the texts;
// the number of charts it matched. `ticks` has one flag per name.
int TickByCategory(const std::vector<std::string>& names, std::vector<bool>& ticks,
                   const std::vector<std::string>& categories, bool tick);

enum class TMatchMode { BeginningWith, Containing };

// The finder's comparison: the name begins with (or contains) the search
// text; unless caseSensitive, both in upper case (Cyrillic letters too; texts
// are 1251 bytes). An empty search text matches every name.
bool MatchName(std::string_view search, std::string_view name, TMatchMode mode, bool caseSensitive);

// The first name from `from` on that matches, or -1.
int NextMatchingName(const std::vector<std::string>& names, int from, std::string_view search,
                     TMatchMode mode, bool caseSensitive);

// The chart files under a folder, depth first: in each folder the files whose
// extension is .QNT, then .DDD, .TSJ and .WDD (any case; names sorted within
// each), then each subfolder the same way (symbolic links to folders are
// not followed). `visited` is called after each chart file and before each
// subfolder, so that a window can stay responsive on a large tree; returning
// false stops the scan (the files found so far are returned).
std::vector<std::string> ListChartFiles(const std::string& folder,
                                        const std::function<bool()>& visited = {});

// True when a record of the chart file has a matching name; unreadable files
// and records are skipped.
bool ChartFileHasMatch(const std::string& path, std::string_view search, TMatchMode mode,
                       bool caseSensitive);

}  // namespace chartdata

namespace chartdata {

// A text made safe as a file name: the double quote becomes "$Rtyh$", "#"
// "$Perc$", "$" "$Dol$", "%" "$Prc$", "*" "$TTYY$", "/" "$RegSl$", ":"
// "$DblPt$", "?" "$Qst$", "\" "$BkSl$"; every other character stays.
std::string EscapeFileName(std::string_view text);

// The notes file of a chart (without folder): name "@" year "_" month "_"
// day, escaped, and ".NTS".
std::string NotesFileName(std::string_view name, int year, int month, int day);

}  // namespace chartdata
