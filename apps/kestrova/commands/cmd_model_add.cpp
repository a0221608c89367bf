// kestrova model add FILE.HYP --page PAGE [options] [--dry-run]: one page
// of the model editor from the command line, by the editor's own rules.

#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "Args.h"
#include "Command.h"
#include "common/FolderLock.h"
#include "natal/EditorRules.h"
#include "natal/EvList.h"
#include "natal/EventText.h"
#include "natal/Glyphs.h"
#include "natal/ModelFile.h"

namespace cli {

namespace {

using natal::TEditorControl;
using natal::TEditorControlKind;

// Default stream formatting, so whole values drop their decimals: 360 gives "360" and 0.5 gives
// "0.5". It is used for the ranges and defaults in the help text.
std::string Number(double x) {
  std::ostringstream s;
  s << x;
  return s.str();
}

// The separator goes only between words, so {"a","b","c"} with "|" gives "a|b|c". One word gives
// that word alone, and an empty vector gives "".
std::string Joined(const std::vector<std::string_view>& words, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) out += (i ? sep : "") + std::string(words[i]);
  return out;
}

// "VALUE  help (default ...)" of one control, for --help.
std::string OptionLine(const TEditorControl& c) {
  // value shows the accepted input form and def shows what applies when the option is omitted.
  std::string value, def;
  switch (c.Kind) {
    case TEditorControlKind::Set:
      value = "SET";
      def = natal::SetToText(c.Initial);
      break;
    case TEditorControlKind::Status:
      value = "STATUS";
      def = "none";
      break;
    case TEditorControlKind::Chart:
      value = "natal|transit";
      def = "natal";
      break;
    case TEditorControlKind::List:
      value = Joined(c.Words, "|");
      // For a List control, Default is used as an index into Words, so it must be a valid position
      // in that list.
      def = std::string(c.Words[static_cast<std::size_t>(c.Default)]);
      break;
    case TEditorControlKind::Check:
    // Check and Split share the on|off form. Any nonzero Default is shown as "on".
    case TEditorControlKind::Split:
      value = "on|off";
      def = c.Default != 0 ? "on" : "off";
      break;
    case TEditorControlKind::Number:
      value = Number(c.Min) + ".." + Number(c.Max);
      def = Number(c.Default);
      break;
  }
  // Pads the "--key VALUE" part to column 34 so every help text starts in the same column. For
  // example, "    --orb 0..15" (15 characters) gets 19 spaces. A part of 34 characters or more
  // instead breaks the line, and the help continues indented by 34 spaces.
  std::string line = "    --" + std::string(c.Key) + " " + value;
  if (line.size() < 34)
    line.resize(34, ' ');
  else
    line += "\n" + std::string(34, ' ');
  return line + std::string(c.Help) + " (default " + def + ")\n";
}

// Uses the error_code overload, so a failed check returns false instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

// Appended to the model command's usage. The list of pages and options is generated from
// EditorPages, so every page word, caption and control key that add accepts appears here.
std::string ModelAddUsage() {
  std::string out =
      "\n"
      "add       builds the events of one page of the model editor (\"Choices of\n"
      "          Criteria\") and appends them to the model file (weight 1, no\n"
      "          comment); the file is created when it does not exist and is\n"
      "          replaced only once the new one is complete. Duplicates are skipped\n"
      "          among the events of one call, as the editor's \"Add to List\" does;\n"
      "          events already in the file are not compared. With --dry-run the\n"
      "          events' texts are printed (UTF-8, astrological symbols for the\n"
      "          glyphs) and nothing is written. A value outside its range is\n"
      "          refused: the exit code is 2, the message names the option and the\n"
      "          allowed values, and the file is left as it was.\n"
      "          Charts default to natal, every other choice to the editor's\n"
      "          initial one. SET: object, aspect, sign, house or harmonic numbers\n"
      "          and ranges, \"0,2-9\", or none. Degrees are decimal. STATUS: words\n"
      "          among signs=SET houses=SET house-chart=natal|transit rules=SET\n"
      "          rules-chart=natal|transit direction=any|direct|retrograde\n"
      "          logic=or|and, or none. Split toggles on: one event per element.\n"
      "          Objects: 0 Sun .. 9 Pluto, 18 Asc .. 29 12th cusp, 30 North Node ...\n"
      "          (a transit chart offers 0-9, 18-30, 32, 33, 38, 39).\n"
      "  Pages and their options:\n";
  for (const natal::TEditorPageInfo& p : natal::EditorPages()) {
    out += "  --page " + std::string(p.Word) + "   (\"" + std::string(p.Caption) + "\")\n";
    for (const TEditorControl& c : p.Controls) out += OptionLine(c);
  }
  return out;
}

int RunModelAdd(const std::vector<std::string>& argv, CommandIo& io) {
  // The union of every page's control keys plus "page", so Args accepts an option of any page.
  // Keys shared by several pages collapse in the set. Once the page is known, the loop below
  // refuses keys that are not on it, with a message naming the page.
  std::set<std::string> valueOptions = {"page"};
  for (const natal::TEditorPageInfo& p : natal::EditorPages())
    for (const TEditorControl& c : p.Controls) valueOptions.insert(std::string(c.Key));
  Args args(argv, valueOptions, {"dry-run"});
  if (!args.Ok()) {
    io.err << "kestrova model add: " << args.Error() << "\n";
    return 2;
  }
  // Positional 0 is "add", which RunModel passes through, so exactly one model file must follow.
  if (args.Positional().size() != 2) {
    io.err << "kestrova model add: expects one model file (kestrova model --help)\n";
    return 2;
  }
  const std::string& file = args.Positional()[1];
  const auto pageWord = args.Value("page");
  if (!pageWord) {
    io.err << "kestrova model add: --page is required (kestrova model --help)\n";
    return 2;
  }
  const natal::TEditorPageInfo* page = natal::EditorPageByWord(*pageWord);
  if (!page) {
    // The refusal lists every page word, joined by ", ", so the message shows the valid choices.
    std::vector<std::string_view> words;
    for (const natal::TEditorPageInfo& p : natal::EditorPages()) words.push_back(p.Word);
    io.err << "kestrova model add: --page must be one of " << Joined(words, ", ") << " (given \""
           << *pageWord << "\")\n";
    return 2;
  }
  // "page" is skipped because it selects the page rather than belonging to it. Find returning null
  // means the given key is not a control of this page.
  for (const std::string& key : valueOptions)
    if (key != "page" && args.Has(key) && !page->Find(key)) {
      io.err << "kestrova model add: --" << key << " does not belong to the page " << page->Word
             << "\n";
      return 2;
    }

  // Charts, lists and numbers first: the objects a set may hold depend on
  // its chart.
  natal::TEditorMemory memory;
  // memory travels with choices through every setter, through CheckChoices and through AddToList.
  natal::TEditorChoices choices = natal::DefaultChoices(page->Page, true);
  // Pass 0 applies every control except Set and Status, and pass 1 applies only those. This means
  // the order of options on the command line does not matter: a set given before its chart is
  // still read against that chart. The first refused value stops with exit 2 before anything is
  // built or written.
  for (int pass = 0; pass < 2; ++pass)
    for (const TEditorControl& c : page->Controls) {
      const bool late = c.Kind == TEditorControlKind::Set || c.Kind == TEditorControlKind::Status;
      if (late != (pass == 1)) continue;
      const auto value = args.Value(std::string(c.Key));
      if (!value) continue;
      const std::string error = natal::SetChoiceFromText(choices, memory, c.Key, *value);
      if (!error.empty()) {
        io.err << "kestrova model add: " << error << "\n";
        return 2;
      }
    }
  // The single values are checked one by one above; this check judges the choices as a whole,
  // after every value is set.
  if (const std::string error = natal::CheckChoices(choices, memory); !error.empty()) {
    io.err << "kestrova model add: " << error << "\n";
    return 2;
  }

  natal::TEvList added;
  // Events are built into an empty list. r.Skipped counts the duplicates dropped within this call
  // only.
  const natal::TEditorAddResult r = natal::AddToList(choices, memory, added);
  // A dry run prints only event texts on standard output and the count on standard error. It
  // returns before the output check and the lock, so it works for a path that does not exist or
  // cannot be written.
  if (args.Has("dry-run")) {
    for (const natal::TEvEntry& e : added.Entries())
      io.out << natal::EventTextToUtf8(natal::EventText(e.Event)) << '\n';
    io.err << added.Count() << " events (dry run, nothing written)\n";
    return 0;
  }

  // No input files are named here, so the check concerns only whether the model file can be
  // written.
  if (const std::string problem = OutputProblem(file, {}); !problem.empty()) {
    io.err << "kestrova model add: " << problem << "\n";
    return 2;
  }
  // Reading, adding and writing back take turns with any other program
  // adding to a model in this folder, so that no call's events are lost.
  const common::FolderLock lock(file);
  natal::TEvList model;
  // A file that does not exist leaves the model empty, and the save then creates it.
  if (Exists(file)) {
    const natal::TEvFileResult loaded = model.LoadFromFile(file);
    if (!loaded) {
      io.err << "kestrova model add: " << loaded.Message << "\n";
      return 2;
    }
    // Rewriting a model that did not load whole would drop what was not read.
    if (const std::string damage = natal::ModelFileDamage(file); !damage.empty()) {
      io.err << "kestrova model add: " << damage << "; the file is left as it was\n";
      return 2;
    }
  }
  // Kept so that the summary can report the total after appending.
  const int before = model.Count();
  // Each event gets an empty comment and weight 1. Events already in the file are not compared, so
  // repeating the same call appends the same events again.
  for (const natal::TEvEntry& e : added.Entries()) model.Add(e.Event, {}, 1.0);
  const natal::TEvFileResult saved = model.SaveToFile(file);
  if (!saved) {
    io.err << "kestrova model add: " << saved.Message << "\n";
    return 1;
  }
  // The total is the earlier count plus the new events. For example, 100 events in the file and 12
  // added give "12 events added to F (112 in all".
  io.out << added.Count() << " events added to " << file << " (" << before + added.Count()
         << " in all";
  if (r.Skipped > 0) io.out << ", " << r.Skipped << " duplicates skipped";
  io.out << ")\n";
  return 0;
}

}  // namespace cli
