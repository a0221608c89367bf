// kestrova model generate [--options FILE.natal_events] --out FILE.HYP
// kestrova model list FILE.HYP: the natal events generator and the event
// list of a model file, from the command line (kestrova model add: see
// cmd_model_add.cpp).

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "Args.h"
#include "Command.h"
#include "common/Json.h"
#include "common/NumberText.h"
#include "natal/EvList.h"
#include "natal/EventText.h"
#include "natal/Generator.h"
#include "natal/Glyphs.h"

namespace cli {

// kestrova model add (cmd_model_add.cpp).
std::string ModelAddUsage();
// RunModel hands over the whole argv when its first word is "add", so this function parses its own
// option set: its first positional is "add" and its second is the model file.
int RunModelAdd(const std::vector<std::string>& argv, CommandIo& io);

namespace {

using common::JsonString;

// Covers only generate and list. Usage() appends the add section built from the editor pages, so
// the help for add comes from the same table that RunModelAdd uses to parse its options.
constexpr const char* kUsage =
    "Usage: kestrova model generate [--options FILE.natal_events] --out FILE.HYP [--json]\n"
    "       kestrova model list FILE.HYP [--json]\n"
    "       kestrova model add FILE.HYP --page PAGE [options] [--dry-run]\n"
    "\n"
    "generate  builds a model with the natal events generator and writes it as a\n"
    "          model file (an existing file is replaced only once the new one is\n"
    "          complete). Without --options the generator's initial choices hold:\n"
    "          house cusps 1, 2, 3, 5, 6, 10 in signs, Sun..Pluto and the North\n"
    "          Node in houses, Sun..Mars in signs, planetary phases, retrograde\n"
    "          planets and the Ptolemaic aspects of Sun..Pluto to Sun..Pluto, Asc\n"
    "          and North Node (669 events). An options file (section Options,\n"
    "          the 20 generator keys as 0 or 1, a missing key is off) replaces\n"
    "          them. Orbs: 5 for conjunctions, 15 with the Moon, 4 for the other\n"
    "          Ptolemaic aspects, 3 for 72/36/144, 2 for 30/150 and 45/135.\n"
    "          Prints the number of events written.\n"
    "list      prints one line per event of a model file: its index, its text\n"
    "          (UTF-8, astrological symbols for the glyphs) and its weight, separated\n"
    "          by tabs.\n"
    "\n"
    "Options:\n"
    "  --options FILE   generator options (\"*.natal_events\" or \"NatModel.$$$\")\n"
    "  --out FILE       the model file to write\n"
    "  --json           generate: {\"events\": N, \"file\": NAME};\n"
    "                   list: an array of {\"index\", \"text\", \"weight\"}\n"
    "\n"
    "Exit code: 0 on success, 1 when the model file cannot be written, 2 on bad\n"
    "usage or a file that does not exist or cannot be read.\n";

std::string Usage() { return kUsage + ModelAddUsage(); }

// Positional()[0] is "generate" itself, so any second positional is an extra argument. --out is
// validated first, then the options file is loaded, then the model is generated and saved. A bad
// path therefore exits with 2 before any work is done, and only a failed save exits with 1.
int Generate(Args& args, CommandIo& io) {
  if (args.Positional().size() > 1) {
    io.err << "kestrova model generate: unexpected argument \"" << args.Positional()[1] << "\"\n";
    return 2;
  }
  const auto out = args.Value("out");
  if (!out || out->empty()) {
    io.err << "kestrova model generate: --out FILE.HYP is required\n";
    return 2;
  }
  // The options file is passed as an input that --out must not name, so writing the model over it
  // is refused before anything is read.
  if (const std::string problem =
          OutputProblem(*out, {args.Value("options").value_or(std::string())});
      !problem.empty()) {
    io.err << "kestrova model generate: --out " << problem << "\n";
    return 2;
  }
  // Default-constructed options are the generator's initial choices. A loaded options file
  // replaces them.
  natal::TGeneratorOptions options;
  if (const auto file = args.Value("options")) {
    // A missing or unreadable options file is reported with its name. A file that exists but fails
    // LoadGeneratorOptions is reported with that function's own message. Both exit with 2.
    if (const std::string problem = NotAFile(*file); !problem.empty()) {
      io.err << "kestrova model generate: options file \"" << *file << "\" " << problem << "\n";
      return 2;
    }
    const natal::TGeneratorFileResult r = natal::LoadGeneratorOptions(*file, options);
    if (!r) {
      io.err << "kestrova model generate: " << r.Message << "\n";
      return 2;
    }
  }
  natal::TEvList model;
  // The model is built from the options alone. The two further arguments are passed empty.
  natal::GenerateModel(options, {}, {}, model);
  // This is the only exit 1 of generate. Input and usage errors above all exit with 2.
  const natal::TEvFileResult saved = model.SaveToFile(*out);
  if (!saved) {
    io.err << "kestrova model generate: " << saved.Message << "\n";
    return 1;
  }
  // The count is written as a bare number. The file name goes through JsonString as the value of
  // "file".
  if (args.Has("json")) {
    io.out << "{\"events\": " << model.Count() << ", \"file\": ";
    JsonString(io.out, *out);
    io.out << "}\n";
  } else {
    io.out << model.Count() << " events written to " << *out << "\n";
  }
  return 0;
}

// Expects exactly two positionals: "list" and the model file.
int List(Args& args, CommandIo& io) {
  if (args.Positional().size() != 2) {
    io.err << "kestrova model list: expects one model file (kestrova model --help)\n";
    return 2;
  }
  const std::string& file = args.Positional()[1];
  // A missing file and a file that fails to load both exit with 2. For list, a read problem is an
  // input error, unlike generate's write failure.
  if (const std::string problem = NotAFile(file); !problem.empty()) {
    io.err << "kestrova model list: model file \"" << file << "\" " << problem << "\n";
    return 2;
  }
  natal::TEvList model;
  const natal::TEvFileResult loaded = model.LoadFromFile(file);
  if (!loaded) {
    io.err << "kestrova model list: " << loaded.Message << "\n";
    return 2;
  }
  const bool json = args.Has("json");
  // JSON output puts each element on its own line, led by a space. Element 0 is led by "\n " and
  // each later one by ",\n ", and the closing is "\n]\n". For example, two events give "[\n
  // {...},\n {...}\n]\n", while an empty model gives "[]\n".
  if (json) io.out << "[";
  for (int i = 0; i < model.Count(); ++i) {
    const natal::TEvEntry& e = model.Entry(i);
    const std::string text = natal::EventTextToUtf8(natal::EventText(e.Event));
    if (json) {
      io.out << (i ? ",\n " : "\n ") << "{\"index\": " << i << ", \"text\": ";
      JsonString(io.out, text);
      // JSON writes the weight through General at precision 17. The tab listing below rounds it
      // through Fixed with 2 decimals.
      io.out << ", \"weight\": " << common::General(e.Weight, 17) << "}";
    } else {
      io.out << i << '\t' << text << '\t' << common::Fixed(e.Weight, 2) << '\n';
    }
  }
  if (json) io.out << (model.Count() ? "\n]\n" : "]\n");
  return 0;
}

// "add" is matched on the raw argv before Args parses it, because add accepts the editor pages'
// option keys, which this Args (only options, out and json) would refuse. For that reason add must
// be the first word.
int RunModel(const std::vector<std::string>& argv, CommandIo& io) {
  if (!argv.empty() && argv.front() == "add") return RunModelAdd(argv, io);
  Args args(argv, {"options", "out"}, {"json"});
  if (!args.Ok()) {
    io.err << "kestrova model: " << args.Error() << "\n";
    return 2;
  }
  // With no positional the action is empty and falls through to the final message, which exits
  // with 2.
  const std::string action = args.Positional().empty() ? "" : args.Positional()[0];
  if (action == "generate") return Generate(args, io);
  if (action == "list") {
    // Args accepts --options and --out for both actions, so list refuses them here itself.
    if (args.Has("options") || args.Has("out")) {
      io.err << "kestrova model list: --options and --out belong to generate\n";
      return 2;
    }
    return List(args, io);
  }
  io.err << "kestrova model: expects \"generate\", \"list\" or \"add\" (kestrova model --help)\n";
  return 2;
}

// Usage() is evaluated at registration, so the help text already contains every editor page's
// options.
KESTROVA_COMMAND("model",
                 "generate a model of natal events, list the events of a model file, or add "
                 "events by the model editor's rules",
                 Usage(), RunModel);

}  // namespace
}  // namespace cli
