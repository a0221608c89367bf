/*
 * Supports the record finder. It checks for the standard database file and reads categories from
 * '@'-joined record names. It matches names over a list or over a whole chart file, scans folders
 * for chart files and escapes text into notes file names. ListChartFiles drives the recursive
 * ListFolder. ChartFileHasMatch opens a file through the chart loader and applies MatchName to
 * each record that reads cleanly.
 */
#include "chartdata/StandardDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "chartdata/ChartFileLoader.h"
#include "common/CodePages.h"
#include "common/Strings.h"

namespace chartdata {

bool StandardDbPresent(const std::string& folder) {
  struct stat st {};
  // Plain concatenation: the folder must already end with a separator.
  const std::string path = folder + std::string(StandardDbFile);
  // stat follows symbolic links; a folder with that name does not count.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ChartCategory(std::string_view name) {
  const std::size_t at = name.find('@');
  if (at == std::string_view::npos) return {};
  const std::string_view rest = name.substr(at + 1);
  // Only the piece between the first and second '@' is returned: "A@WS,Scientist@x" gives
  // "WS,Scientist".
  return std::string(rest.substr(0, rest.find('@')));
}

int TickByCategory(const std::vector<std::string>& names, std::vector<bool>& ticks,
                   const std::vector<std::string>& categories, bool tick) {
  int count = 0;
  // Grows ticks to one flag per name, new flags false; flags of names that do not match keep their
  // value.
  ticks.resize(names.size(), false);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string category = ChartCategory(names[i]);
    // A name without '@' has the empty category, which matches only when the list holds an empty
    // text.
    if (std::find(categories.begin(), categories.end(), category) == categories.end()) continue;
    ticks[i] = tick;
    // A match is counted whether or not its flag already had that value.
    ++count;
  }
  return count;
}

bool MatchName(std::string_view search, std::string_view name, TMatchMode mode,
               bool caseSensitive) {
  const std::string s = caseSensitive ? std::string(search) : common::Win1251Upper(search);
  const std::string n = caseSensitive ? std::string(name) : common::Win1251Upper(name);
  // rfind from position 0 tests only a prefix; an empty search is found at 0 in both modes.
  return mode == TMatchMode::BeginningWith ? n.rfind(s, 0) == 0 : n.find(s) != std::string::npos;
}

int NextMatchingName(const std::vector<std::string>& names, int from, std::string_view search,
                     TMatchMode mode, bool caseSensitive) {
  // A negative from starts at 0, and a from at or past the end gives -1.
  for (int i = std::max(from, 0); i < static_cast<int>(names.size()); ++i)
    if (MatchName(search, names[static_cast<std::size_t>(i)], mode, caseSensitive)) return i;
  return -1;
}

namespace {

bool ListFolder(const std::filesystem::path& folder, std::vector<std::string>& files,
                const std::function<bool()>& visited) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> regular, folders;
  // An error opening or reading the folder ends its listing quietly; the entries gathered so far
  // are still used.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    std::error_code statError;
    // A link counts only as a file whose target is a regular file; links to folders are dropped,
    // so the scan cannot loop through them.
    if (e.is_symlink(statError)) {
      if (e.is_regular_file(statError)) regular.push_back(e.path());
    } else if (e.is_directory(statError)) {
      folders.push_back(e.path());
    } else if (e.is_regular_file(statError)) {
      regular.push_back(e.path());
    }
  }
  std::sort(regular.begin(), regular.end());
  std::sort(folders.begin(), folders.end());
  // Files are collected per extension in this order, so every .QNT of a folder comes before its
  // .DDD. The extension is upper-cased before comparing, so "a.qnt" matches.
  for (const char* ext : {".QNT", ".DDD", ".TSJ", ".WDD"}) {
    for (const fs::path& p : regular) {
      if (common::AsciiUpper(p.extension().string()) != ext) continue;
      files.push_back(p.string());
      if (visited && !visited()) return false;
    }
  }
  for (const fs::path& sub : folders) {
    if (visited && !visited()) return false;
    // A stop inside a subfolder ends the whole scan.
    if (!ListFolder(sub, files, visited)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ListChartFiles(const std::string& folder,
                                        const std::function<bool()>& visited) {
  std::vector<std::string> files;
  // The return value is ignored: a stopped scan still yields the files found so far.
  ListFolder(folder, files, visited);
  return files;
}

bool ChartFileHasMatch(const std::string& path, std::string_view search, TMatchMode mode,
                       bool caseSensitive) {
  TBDFileLoader loader;
  const int kind = GetChartFileKind(path);
  if (kind == ChartKindNone || !OpenChartFile(loader, path, kind)) return false;
  TChartRecord record;
  while (!ChartFileEof(loader)) {
    // Records that do not read cleanly are skipped; only the end of the file ends the loop.
    if (ReadChartRecord(loader, record) != ReadOk) continue;
    if (MatchName(search, record.Name.View(), mode, caseSensitive)) return true;
  }
  return false;
}

}  // namespace chartdata

namespace chartdata {

std::string EscapeFileName(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '"':
        out += "$Rtyh$";
        break;
      case '#':
        out += "$Perc$";
        break;
      // Escaping "$" as well keeps a name that already holds "$Rtyh$" apart from an escaped quote,
      // since it is written "$Dol$Rtyh$Dol$".
      case '$':
        out += "$Dol$";
        break;
      case '%':
        out += "$Prc$";
        break;
      case '*':
        out += "$TTYY$";
        break;
      case '/':
        out += "$RegSl$";
        break;
      case ':':
        out += "$DblPt$";
        break;
      case '?':
        out += "$Qst$";
        break;
      case '\\':
        out += "$BkSl$";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string NotesFileName(std::string_view name, int year, int month, int day) {
  return EscapeFileName(std::string(name) + "@" + std::to_string(year) + "_" +
                        std::to_string(month) + "_" + std::to_string(day)) +
         ".NTS";
}

}  // namespace chartdata
