// kestrova study: a whole study without a window, from a chart file and a
// model file to the reliability of a trained network.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "Args.h"
#include "Command.h"
#include "Progress.h"
#include "workflow/Report.h"
#include "workflow/Study.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "Usage: kestrova study --charts FILE --model FILE.HYP [--test-percent 20]\n"
    "                      [--mix year-month|time-shift] [--hidden 24]\n"
    "                      [--scheme nonlinear|linear] [--recalc 500] [--steps N]\n"
    "                      [--stop-test 25] [--seed N] [--save BASE] [--json]\n"
    "\n"
    "Runs a study: reads the charts (the \"Yes\" set) and the model of events,\n"
    "makes one control (\"No\") chart per chart, puts each pair into the testing\n"
    "groups with the chance --test-percent and into the learning groups\n"
    "otherwise, computes every chart's factors, trains the network on the\n"
    "learning groups and measures it on the testing groups.\n"
    "\n"
    "Options:\n"
    "  --charts FILE     chart file (.qnt, .wdd, .tsj, .ddd); more than 10 charts\n"
    "  --model FILE.HYP  model file; more than 5 events\n"
    "  --test-percent P  chance in percent that a chart goes to testing (1..95, 20)\n"
    "  --mix KIND        year-month: the control mixes year, month, day, time,\n"
    "                    zone and place of six random charts (default);\n"
    "                    time-shift: the chart itself moved by up to <T>, the\n"
    "                    mean time distance between two charts. Beware: the\n"
    "                    shifted controls fall partly outside the years of the\n"
    "                    set, so slow planets alone can tell them apart\n"
    "  --hidden H        hidden neurons (1..3000, 24); linear networks have 1\n"
    "  --scheme KIND     nonlinear (sigmoid hidden layer, default) or linear\n"
    "  --recalc N        recompute the group averages every N steps (10..1000000, 500)\n"
    "  --steps N         at most N learning steps (1..100000000, 50000)\n"
    "  --stop-test R     stop when the testing reliability reaches R percent (1..80, 25)\n"
    "  --seed N          seed of every random choice (default: from the clock);\n"
    "                    the same seed and files give the same figures\n"
    "  --save BASE       write the network BASE.NN1 and its model BASE.NN2\n"
    "  --json            one JSON object instead of text\n"
    "\n"
    "Output: the group sizes; the average answer of each group in points\n"
    "(100 = \"Yes\", 0 = \"No\"); the learning and testing reliability (the \"Yes\"\n"
    "average minus the \"No\" average, in percent, from the last recalculation);\n"
    "the \"I don't know\" level, the average answer for the charts moved at\n"
    "random by up to <T>, with the smallest and largest such answer; the\n"
    "steps run and the seed.\n"
    "\n"
    "Beyond these, every testing chart is judged once more by the final\n"
    "network, and two figures tell whether the testing reliability is real:\n"
    "  ROC AUC   the chance that a testing \"Yes\" chart gets a higher answer\n"
    "            than a testing \"No\" chart (ties count half): 0.5 means the\n"
    "            network cannot tell them apart, 1 that it always can.\n"
    "  p-value   the share of 10000 random shufflings of the \"Yes\"/\"No\" labels\n"
    "            among the testing charts whose reliability is at least the\n"
    "            observed one: the chance of a reliability this high if the\n"
    "            model saw nothing. Small (say below 0.01) means a real signal.\n"
    "\n"
    "JSON keys: LearnYesW, TestYesW, LearnNoW, TestNoW, LearnReliability,\n"
    "TestReliability (fractions), DontKnowLevel, DontKnowMin, DontKnowMax,\n"
    "Linear, groups {learnYes, learnNo, testYes, testNo}, steps, seed, auc,\n"
    "pValue, shuffles, finalTestReliability, end, learnHistory, testHistory\n"
    "(percent, one value per recalculation).\n"
    "\n"
    "Progress goes to standard error. Exit code: 0 done, 1 the run failed\n"
    "(a learning error, a file that cannot be written) or records of the chart\n"
    "file could not be read (the study ran without them), 2 bad usage or input.\n";

constexpr std::uint64_t kNetworkSeedMix = 0x6A09E667F3BCC909ull;
constexpr std::uint64_t kShuffleSeedMix = 0xBB67AE8584CAA73Bull;

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) return false;
  seed = v;
  return true;
}

struct TStudyArgs {
  std::string charts, model, save;
  int testPercent = 20;
  workflow::TMixChoice mix = workflow::TMixChoice::YearMonth;
  int hidden = 24;
  bool linear = false;
  int recalc = 500;
  long long steps = 50000;
  int stopTest = 25;
  std::uint64_t seed = 0;
  bool json = false;
};

// Empty on success, else the one-line message.
std::string ReadArgs(const std::vector<std::string>& argv, TStudyArgs& a, bool& help) {
  Args args(argv,
            {"charts", "model", "test-percent", "mix", "hidden", "scheme", "recalc", "steps",
             "stop-test", "seed", "save"},
            {"json"});
  help = args.Help();
  if (!args.Ok()) return args.Error();
  if (help) return {};
  if (!args.Positional().empty()) return "unexpected argument \"" + args.Positional()[0] + "\"";
  if (!args.Value("charts")) return "--charts FILE is required";
  if (!args.Value("model")) return "--model FILE.HYP is required";
  a.charts = *args.Value("charts");
  a.model = *args.Value("model");
  a.save = args.Value("save").value_or("");
  if (args.Value("save") && a.save.empty()) return "--save expects a file name BASE, got \"\"";
  a.json = args.Has("json");
  a.testPercent = static_cast<int>(args.Int("test-percent", 20, 1, 95));
  a.hidden = static_cast<int>(args.Int("hidden", 24, 1, 3000));
  a.recalc = static_cast<int>(args.Int("recalc", 500, 10, 1000000));
  a.steps = args.Int("steps", 50000, 1, 100000000);
  a.stopTest = static_cast<int>(args.Int("stop-test", 25, 1, 80));
  if (!args.Ok()) return args.Error();
  if (auto mix = args.Value("mix")) {
    if (*mix == "year-month")
      a.mix = workflow::TMixChoice::YearMonth;
    else if (*mix == "time-shift")
      a.mix = workflow::TMixChoice::MixData;
    else
      return "--mix expects year-month or time-shift, got \"" + *mix + "\"";
  }
  if (auto scheme = args.Value("scheme")) {
    if (*scheme == "linear")
      a.linear = true;
    else if (*scheme != "nonlinear")
      return "--scheme expects nonlinear or linear, got \"" + *scheme + "\"";
  }
  if (a.linear && args.Value("hidden") && a.hidden != 1)
    return "--hidden cannot be set with --scheme linear (a linear network has 1 hidden neuron)";
  if (auto seed = args.Value("seed")) {
    if (!ParseSeed(*seed, a.seed))
      return "--seed expects a whole number from 0 to 18446744073709551615, got \"" + *seed + "\"";
  } else {
    a.seed = workflow::ClockSeed();
  }
  if (const std::string problem = NotAFile(a.model); !problem.empty())
    return "model file \"" + a.model + "\" " + problem;
  return {};
}

int RunStudy(const std::vector<std::string>& argv, CommandIo& io) {
  TStudyArgs a;
  bool help = false;
  if (const std::string error = ReadArgs(argv, a, help); !error.empty()) {
    io.err << "kestrova study: " << error << "\n";
    return 2;
  }
  if (help) {
    io.out << kUsage;
    return 0;
  }
  workflow::TStudy study(a.seed ^ kNetworkSeedMix);
  const workflow::TChartLoadResult loaded = study.LoadChartFile(a.charts);
  if (loaded.Status != chartdata::ChartFileStatus::Ok) {
    io.err << "kestrova study: " << loaded.Error << "\n";
    return 2;
  }
  if (loaded.Unread > 0)
    io.err << "kestrova study: " << a.charts << ": " << loaded.Unread
           << " records could not be read\n";
  study.UpdateChartStatistics();
  if (const natal::TEvFileResult r = study.FModel.LoadFromFile(a.model); !r) {
    io.err << "kestrova study: " << r.Message << "\n";
    return 2;
  }
  if (!study.CanCreateGroups()) {
    io.err << "kestrova study: a study needs more than 10 charts and a model of more than 5 "
              "events; got "
           << study.ChartCount() << " charts and " << study.EventCount() << " events\n";
    return 2;
  }

  study.FOptions.HiddenCount = a.hidden;
  if (a.linear) study.SetScheme(1);
  study.RebuildNetwork();
  study.FOptions.TestGroupPercent = a.testPercent;
  study.FOptions.Mix = a.mix;
  study.FOptions.RecalculateAfter = a.recalc;
  study.FOptions.StopTestReliability = a.stopTest;
  study.FOptions.MaxSteps = a.steps;

  // The seed before the long steps, so that a run broken off can be repeated.
  if (!a.json) io.err << "Seed: " << a.seed << "\n";
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Computing factors");
    study.CreateRandomizeGroups(a.seed, {[&](int percent) {
                                           bar.Update(percent);
                                           return false;
                                         },
                                         {}});
    bar.Update(100);
  }
  if (!study.CanLearn()) {
    io.err << "kestrova study: a group stayed empty (learning " << study.FLearnYes.size()
           << ", testing " << study.FTestYes.size()
           << " pairs); change --test-percent or load more charts\n";
    return 2;
  }

  workflow::TRunFigures run;
  run.Seed = a.seed;
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Learning");
    run.Learn = study.LearnNeuroNet(
        {[&] { bar.Update(static_cast<int>(study.FStep * 100 / a.steps)); }, {}});
    bar.Update(100);
  }
  if (run.Learn.End == workflow::TLearnEnd::Error) {
    io.err << "kestrova study: learning stopped at step " << run.Learn.Steps << ": "
           << run.Learn.Message << "\n";
    return 1;
  }
  run.Testing = study.EvaluateTestingGroups(a.seed ^ kShuffleSeedMix);

  {
    ProgressBar bar(io.err, io.errIsTerminal, "I don't know level");
    const workflow::TStudyCallbacks progress{[&](int percent) {
                                               bar.Update(percent);
                                               return false;
                                             },
                                             {}};
    if (!a.save.empty()) {
      if (const workflow::TNetFileResult r = study.WriteNN(a.save, progress); !r) {
        bar.Finish();
        io.err << "kestrova study: " << r.Message << "\n";
        return 1;
      }
    } else {
      study.ComputeDontKnowLevel(progress);
    }
    bar.Update(100);
  }

  io.out << (a.json ? workflow::StudyJson(study, run) : workflow::StudyText(study, run));
  if (!a.save.empty() && !a.json)
    io.out << "Saved: " << workflow::WithExtension(a.save, ".NN1") << ", "
           << workflow::WithExtension(a.save, ".NN2") << "\n";
  // The result holds, but without the charts that could not be read.
  return loaded.Unread > 0 ? 1 : 0;
}

}  // namespace

KESTROVA_COMMAND("study",
                 "run a whole study: groups, learning, reliability (--seed for repeatable runs)",
                 kUsage, RunStudy);

}  // namespace cli
