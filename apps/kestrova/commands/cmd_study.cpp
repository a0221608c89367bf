// kestrova study: a whole study without a window, from a chart file and a
// model file to the reliability of a trained network.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "Args.h"
#include "ChartNotes.h"
#include "Command.h"
#include "Progress.h"
#include "common/Version.h"
#include "natal/PhaseTable.h"
#include "workflow/RefereeFigures.h"
#include "workflow/Report.h"
#include "workflow/Study.h"
#include "workflow/StudyReport.h"

namespace cli {
namespace {

// Printed by RunStudy when --help is given, with exit 0. ReadArgs detects help before checking the
// required options, so --help alone needs no --charts or --model.
constexpr const char* kUsage =
    "Usage: kestrova study --charts FILE --model FILE.HYP [--test-percent 20]\n"
    "                      [--mix year-month|time-shift|time-shift-inside]\n"
    "                      [--hidden 24] [--scheme nonlinear|linear] [--recalc 500]\n"
    "                      [--steps N] [--stop-test 25] [--early-stop validation]\n"
    "                      [--patience 10] [--validation-percent 20] [--preset careful]\n"
    "                      [--control-mixes M] [--null-runs N] [--placebo R]\n"
    "                      [--folds K [--repeats R]] [--threads N] [--shard I/N] [--seed N] "
    "[--save BASE]\n"
    "                      [--report FILE.html] [--json]\n"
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
    "                    set, so slow planets alone can tell them apart;\n"
    "                    time-shift-inside: the same shift, reflected at the\n"
    "                    ends of the set's span of birth moments, so that the\n"
    "                    controls stay inside the set's years\n"
    "  --hidden H        hidden neurons (1..3000, 24); linear networks have 1\n"
    "  --scheme KIND     nonlinear (sigmoid hidden layer, default) or linear\n"
    "  --recalc N        recompute the group averages every N steps (10..1000000, 500)\n"
    "  --steps N         at most N learning steps (1..100000000, 50000)\n"
    "  --stop-test R     stop when the testing reliability reaches R percent (1..80, 25)\n"
    "  --seed N          seed of every random choice (default: from the clock);\n"
    "                    the same seed and files give the same figures\n"
    "  --save BASE       write the network BASE.NN1 and its model BASE.NN2 (a BASE\n"
    "                    ending in .NN1 or .NN2 loses that ending first)\n"
    "  --early-stop validation\n"
    "                    hold out --validation-percent (5..50, 20) of the\n"
    "                    learning pairs, judge them after every recalculation,\n"
    "                    keep the network of the best validation reliability and\n"
    "                    stop after --patience (10) recalculations without a\n"
    "                    better one; the testing groups then never steer the run\n"
    "                    (--stop-test is not used). none: the plain run\n"
    "  --preset careful  the settings that found weak planted signals best\n"
    "                    without more false positives: --hidden 4 (nonlinear),\n"
    "                    --early-stop validation, --steps 200000 (options given\n"
    "                    explicitly win)\n"
    "  --control-mixes M\n"
    "                    control mixes of the whole set, made the study's way,\n"
    "                    that give each event's expected rate in the event test\n"
    "                    (1..1000, 10)\n"
    "  --null-runs N     retrain the whole network N times with \"Yes\"/\"No\"\n"
    "                    shuffled among the learning persons (the testing groups\n"
    "                    as they are) and rank the study's testing reliability\n"
    "                    among them\n"
    "  --placebo R       run the whole study R times on year-month mixes of the\n"
    "                    charts (no chart keeps its own data together, so no\n"
    "                    astrological signal survives) against controls made the\n"
    "                    same way as the study's; their reliabilities are what\n"
    "                    the control method alone gives; each run also runs the\n"
    "                    event test on its charts (how often it finds an event\n"
    "                    where none can be)\n"
    "  --folds K         K-fold cross-validation (2..100), a chart and its control\n"
    "                    always in the same fold; --repeats R times (1)\n"
    "  --threads N       worker threads (default: one per core); the figures are\n"
    "                    the same for any number\n"
    "  --shard I/N       run only share I of N of the null, placebo and fold runs\n"
    "                    and print that share's JSON; `kestrova merge` combines\n"
    "                    the N shares into the result of one whole run; every\n"
    "                    share needs the same --seed\n"
    "  --report FILE.html  write the study report: one self-contained page\n"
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
    "  p-value   (k + 1) / (N + 1), where k of N = 10000 random shufflings of\n"
    "            the \"Yes\"/\"No\" labels among the testing charts reach at least\n"
    "            the observed reliability: the chance of a reliability this high\n"
    "            if the network saw nothing. \"p = 0.0001 (< 1/10001)\" means no\n"
    "            shuffle reached it; the p-value can be no smaller with N\n"
    "            shuffles. Small (say below 0.01) means the testing answers\n"
    "            differ; it does not say why: controls that differ from the\n"
    "            charts by the way they were made give small p-values too\n"
    "            (see --placebo).\n"
    "\n"
    "JSON keys: LearnYesW, TestYesW, LearnNoW, TestNoW, LearnReliability,\n"
    "TestReliability (fractions), DontKnowLevel, DontKnowMin, DontKnowMax,\n"
    "Linear, groups {learnYes, learnNo, testYes, testNo}, steps, seed, auc,\n"
    "pValue, shuffles (N), shufflesReached (k), finalTestReliability, polarCharts\n"
    "(charts above 66 degrees of latitude: their houses are twelve East Points\n"
    "and their \"Asc\" is the East Point), approximatePlutoCharts (Pluto before\n"
    "1897 or after 2050 without the Swiss Ephemeris library), end,\n"
    "learnHistory, testHistory (percent, one value per recalculation); with\n"
    "--early-stop also validationHistory and bestStep (the step of the network\n"
    "kept); then\n"
    "checks {controlCheck, intervals, importance, eventTest (one object per\n"
    "event, smallest p first: event, text, charts, chartRate, expectedRate, p, q),\n"
    "eventTestSummary}, replicates {null, placebo,\n"
    "placeboEventTest {runs, withFinding}, crossValidation} (null when not run;\n"
    "each ranked figure with runs (N),\n"
    "reached (k), pValue, observed, reliability {mean, sd, min, max} and\n"
    "values) and warnings.\n"
    "\n"
    "Always reported beside the study:\n"
    "  control check  the charts and their controls compared on birth year, day\n"
    "            of year, time of day, latitude and longitude (two-sample\n"
    "            Kolmogorov-Smirnov D and p) and on each event's frequency.\n"
    "            The mixing should keep these alike; a warning names what\n"
    "            differs. It cannot tell a real signal from an artefact in\n"
    "            the events' frequencies: that is what --placebo is for.\n"
    "  event test  each event's rate among the charts against its rate among\n"
    "            --control-mixes mixes of the whole set made the study's way;\n"
    "            a two-sided p-value that allows for the noise of both rates\n"
    "            and the Benjamini-Hochberg q over the model's events. An event\n"
    "            at q < 0.05 is a finding at a 5 % false discovery rate. With\n"
    "            the time-shift mixes their controls are also compared with\n"
    "            year-month mixes, and a warning says when the mix changes\n"
    "            the events' rates by itself (no fair null for the set).\n"
    "            Which finds what: the event test finds an event that is more\n"
    "            (or less) frequent than expected, and is the stronger test\n"
    "            for it (on planted sets it found what the network missed);\n"
    "            only the network could see a combination of events that no\n"
    "            single event shows, though on planted pairs in 1000 charts\n"
    "            it did not (see the README's benchmarks).\n"
    "  intervals the bootstrap 95 % intervals of the final network's testing\n"
    "            reliability and AUC (2000 resamples of the testing persons):\n"
    "            the spread from which testing charts happened to be drawn,\n"
    "            not from the learning run's randomness (--folds shows that).\n"
    "  events    permutation importance: how much the testing AUC drops when\n"
    "            one event's column is shuffled among the testing persons,\n"
    "            strongest first. It ranks what this network uses; it is no\n"
    "            test of each event.\n"
    "Null and placebo p-values are (k + 1) / (N + 1) as above: with N runs no\n"
    "p-value can be below 1 / (N + 1). A small null p-value with a placebo\n"
    "p-value that is not small means the controls differ from the charts by\n"
    "the way they were made, not by the sky at the births.\n"
    "\n"
    "Progress goes to standard error. Exit code: 0 done, 1 the run failed\n"
    "(a learning error, a save or report that failed on writing: the figures\n"
    "are printed first) or records of the chart file could not be read (the\n"
    "study ran without them), 2 bad usage or input, or an output that cannot\n"
    "be written (a missing or read-only folder, an input named as output),\n"
    "found before the study runs.\n";

// Each constant is XORed with the one user seed: the first seeds the study's network and the
// second seeds the testing evaluation. The plain seed goes to group creation and the referee
// checks. This way one --seed drives several distinct random streams and still reproduces all of
// them.
constexpr std::uint64_t kNetworkSeedMix = 0x6A09E667F3BCC909ull;
constexpr std::uint64_t kShuffleSeedMix = 0xBB67AE8584CAA73Bull;

// A leading '-' is refused because strtoull would otherwise accept it and wrap the value. errno is
// cleared first so that a number above the unsigned 64-bit range is caught as ERANGE. The *end
// test refuses trailing text, as in "12x".
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  if (text.empty() || text[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) return false;
  seed = v;
  return true;
}

// Parsed options with the usage's defaults. seed starts at 0 but ReadArgs always replaces it,
// either from --seed or from the clock. shard is 0-based, and shardCount 1 with sharded false
// means the whole run. folds and threads stay 0 when not given.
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
  bool earlyStop = false;
  int validationPercent = 20;
  int patience = 10;
  int controlMixes = workflow::DefaultControlMixes;
  int nullRuns = 0, placebo = 0, folds = 0, repeats = 1, threads = 0;
  int shard = 0, shardCount = 1;
  bool sharded = false;
  std::string report;
};

// "I/N" with 1 <= I <= N: shard I - 1 of N.
bool ParseShard(const std::string& text, int& index, int& count) {
  // The first number must end exactly at the slash, so "1x/3" and "/3" fail. The explicit check
  // for an empty part after the slash is needed because strtol on an empty string leaves end
  // pointing at '\0', which would pass the *end test. For example, "2/4" gives index 1 and count
  // 4, while "0/4" and "5/4" are refused.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  char* end = nullptr;
  const long i = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + slash) return false;
  const long n = std::strtol(text.c_str() + slash + 1, &end, 10);
  if (*end != '\0' || slash + 1 == text.size() || n < 1 || n > 100000 || i < 1 || i > n)
    return false;
  index = static_cast<int>(i - 1);
  count = static_cast<int>(n);
  return true;
}

// --preset careful: what finds weak planted signals best without raising
// false positives (measured in bench/workflow; see the README). Options
// given explicitly win.
void ApplyPreset(Args& args, TStudyArgs& a) {
  // Tests args.Value rather than the fields of a, because ReadArgs has already put defaults into a
  // and only presence tells whether an option was given. --hidden 4 applies only when neither
  // --hidden nor --scheme was given, so a linear scheme keeps its own size.
  if (!args.Value("scheme") && !args.Value("hidden")) a.hidden = 4;
  // An explicit --early-stop none is present, so it keeps early stopping off under the preset.
  if (!args.Value("early-stop")) a.earlyStop = true;
  if (!args.Value("steps")) a.steps = 200000;
}

// Empty on success, else the one-line message.
std::string ReadArgs(const std::vector<std::string>& argv, TStudyArgs& a, bool& help) {
  Args args(argv,
            {"charts",
             "model",
             "test-percent",
             "mix",
             "hidden",
             "scheme",
             "recalc",
             "steps",
             "stop-test",
             "seed",
             "save",
             "early-stop",
             "validation-percent",
             "patience",
             "preset",
             "control-mixes",
             "null-runs",
             "placebo",
             "folds",
             "repeats",
             "threads",
             "shard",
             "report"},
            {"json"});
  // Help is read before the error check, but an argument error still wins: --help with a malformed
  // option exits with 2.
  help = args.Help();
  if (!args.Ok()) return args.Error();
  if (help) return {};
  // The study takes no positionals; every input comes through an option.
  if (!args.Positional().empty()) return "unexpected argument \"" + args.Positional()[0] + "\"";
  if (!args.Value("charts")) return "--charts FILE is required";
  if (!args.Value("model")) return "--model FILE.HYP is required";
  a.charts = *args.Value("charts");
  a.model = *args.Value("model");
  a.save = args.Value("save").value_or("");
  // value_or turns --save "" into an empty string, which would look like no --save at all, so that
  // case is refused here explicitly.
  if (args.Value("save") && a.save.empty()) return "--save expects a file name BASE, got \"\"";
  a.json = args.Has("json");
  // Each Int takes the option's default and allowed range. A bad number is reported by the single
  // Ok check after the whole group.
  a.testPercent = static_cast<int>(args.Int("test-percent", 20, 1, 95));
  a.hidden = static_cast<int>(args.Int("hidden", 24, 1, 3000));
  a.recalc = static_cast<int>(args.Int("recalc", 500, 10, 1000000));
  a.steps = args.Int("steps", 50000, 1, 100000000);
  a.stopTest = static_cast<int>(args.Int("stop-test", 25, 1, 80));
  a.validationPercent = static_cast<int>(args.Int("validation-percent", 20, 5, 50));
  a.patience = static_cast<int>(args.Int("patience", 10, 1, 100000));
  a.controlMixes =
      static_cast<int>(args.Int("control-mixes", workflow::DefaultControlMixes, 1, 1000));
  a.nullRuns = static_cast<int>(args.Int("null-runs", 0, 0, 1000000));
  a.placebo = static_cast<int>(args.Int("placebo", 0, 0, 1000000));
  // The default 0 lies outside the range 2..100, so folds stays 0 (no cross-validation) when
  // --folds is absent. threads works the same way with 1..256.
  a.folds = static_cast<int>(args.Int("folds", 0, 2, 100));
  a.repeats = static_cast<int>(args.Int("repeats", 1, 1, 10000));
  a.threads = static_cast<int>(args.Int("threads", 0, 1, 256));
  a.report = args.Value("report").value_or("");
  if (!args.Ok()) return args.Error();
  // --repeats counts repetitions of the K folds, so without --folds it has nothing to repeat.
  if (args.Value("repeats") && !args.Value("folds")) return "--repeats needs --folds K";
  if (auto early = args.Value("early-stop")) {
    if (*early == "validation")
      a.earlyStop = true;
    else if (*early != "none")
      return "--early-stop expects validation or none, got \"" + *early + "\"";
  }
  // The preset runs after --early-stop is parsed. An explicit "validation" has already turned
  // early stopping on, and an explicit "none" stops ApplyPreset from turning it on.
  if (auto preset = args.Value("preset")) {
    if (*preset != "careful") return "--preset expects careful, got \"" + *preset + "\"";
    ApplyPreset(args, a);
  }
  // Checked after the preset, because --preset careful can turn early stopping on and so make
  // these two options valid.
  for (const char* option : {"patience", "validation-percent"})
    if (args.Value(option) && !a.earlyStop)
      return std::string("--") + option +
             " steers the early stop only: it needs --early-stop validation (or --preset "
             "careful)";
  if (auto shard = args.Value("shard")) {
    if (!ParseShard(*shard, a.shard, a.shardCount))
      return "--shard expects I/N with 1 <= I <= N, got \"" + *shard + "\"";
    a.sharded = true;
    // Every share must draw the same groups and jobs, which only a seed given
    // to all of them ensures.
    if (!args.Value("seed")) return "--shard needs --seed N, the same for every share";
    // Only null, placebo and fold runs are shared out, so a shard with none of them would have
    // nothing to do.
    if (a.nullRuns + a.placebo + a.folds == 0)
      return "--shard needs --null-runs, --placebo or --folds to share out";
    // A shard holds only part of the replicates, so a report from it would be incomplete.
    if (!a.report.empty()) return "--report cannot be written by one shard; merge the shards first";
  }
  if (auto mix = args.Value("mix")) {
    if (!workflow::MixFromName(*mix, a.mix))
      return "--mix expects year-month, time-shift or time-shift-inside, got \"" + *mix + "\"";
  }
  if (auto scheme = args.Value("scheme")) {
    if (*scheme == "linear")
      a.linear = true;
    else if (*scheme != "nonlinear")
      return "--scheme expects nonlinear or linear, got \"" + *scheme + "\"";
  }
  // --hidden 1 with a linear scheme is accepted, since it agrees with the single hidden neuron.
  // Any other explicit --hidden is refused.
  if (a.linear && args.Value("hidden") && a.hidden != 1)
    return "--hidden cannot be set with --scheme linear (a linear network has 1 hidden neuron)";
  if (auto seed = args.Value("seed")) {
    if (!ParseSeed(*seed, a.seed))
      return "--seed expects a whole number from 0 to 18446744073709551615, got \"" + *seed + "\"";
  } else {
    // Without --seed the clock supplies one. RunStudy prints it in text mode so that the run can
    // be repeated.
    a.seed = workflow::ClockSeed();
  }
  // Only the model file is checked here. Problems with the chart file are reported by
  // LoadChartFile in RunStudy.
  if (const std::string problem = NotAFile(a.model); !problem.empty())
    return "model file \"" + a.model + "\" " + problem;
  // Every output is checked before the long run, not after it.
  if (!a.save.empty()) {
    // Both network files derived from BASE are checked, each against the chart and model files, so
    // that neither output can replace an input.
    for (const char* extension : {".NN1", ".NN2"}) {
      const std::string file = workflow::WithExtension(a.save, extension);
      if (const std::string problem = OutputProblem(file, {a.charts, a.model}); !problem.empty())
        return "--save " + problem;
    }
  }
  if (args.Value("report")) {
    if (const std::string problem = OutputProblem(a.report, {a.charts, a.model}); !problem.empty())
      return "--report " + problem;
  }
  // An empty string means every option was read and every output can be written.
  return {};
}

// The report's inputs: the two files, every option as given, seed, version.
workflow::TReportInputs ReportInputs(const TStudyArgs& a, const std::vector<std::string>& argv) {
  // Records the run's inputs for the report, taken from the raw argv.
  workflow::TReportInputs in;
  in.Files = {a.charts, a.model};
  for (std::size_t i = 0; i < argv.size(); ++i) {
    // Each word starting with "--" is recorded with the next word as its value, unless that next
    // word also starts with "--". For example, "--hidden 4 --json" gives ("--hidden", "4") and
    // ("--json", "").
    if (argv[i].rfind("--", 0) != 0) continue;
    const bool hasValue = i + 1 < argv.size() && argv[i + 1].rfind("--", 0) != 0;
    in.Options.emplace_back(argv[i], hasValue ? argv[i + 1] : "");
  }
  in.Seed = a.seed;
  in.Version = common::VersionLine("kestrova");
  return in;
}

// The control check, the intervals, the events' importance and the
// requested replicates (null, placebo, folds: this shard's share of them).
workflow::TRefereeFigures RefereeChecks(workflow::TStudy& study, const workflow::TRunFigures& run,
                                        const TStudyArgs& a, CommandIo& io) {
  // The event test and the other study checks always run, each with its own progress bar. The
  // bar's scope ends before the replicate bar opens, so the two bars never overlap.
  workflow::TRefereeFigures f;
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Event test");
    f = workflow::StudyChecks(study, run.Testing, a.seed, a.controlMixes,
                              [&](int percent) { bar.Update(percent); });
    bar.Update(100);
  }
  f.Request.NullRuns = a.nullRuns;
  f.Request.PlaceboRuns = a.placebo;
  f.Request.Folds = a.folds;
  // Repeats is sent as 0 when no folds were requested, even though a.repeats defaults to 1.
  f.Request.Repeats = a.folds > 0 ? a.repeats : 0;
  f.Request.Shard = a.shard;
  f.Request.ShardCount = a.shardCount;
  f.Request.Seed = a.seed;
  f.Request.Threads = a.threads;
  f.Request.ControlMixes = a.controlMixes;
  const workflow::TReplicator replicator(study, workflow::TrainPlanOfStudy(study));
  // JobCount is zero when no null, placebo or fold runs were requested, or when this shard's share
  // is empty. In that case no bar is shown and Replicates is left as default-constructed.
  if (replicator.JobCount(f.Request) > 0) {
    ProgressBar bar(io.err, io.errIsTerminal, "Null, placebo and folds");
    // The callback only updates the bar and always returns false.
    f.Replicates = replicator.Run(f.Request, [&](int percent) {
      bar.Update(percent);
      return false;
    });
    bar.Update(100);
  }
  return f;
}

int RunStudy(const std::vector<std::string>& argv, CommandIo& io) {
  TStudyArgs a;
  bool help = false;
  // Any refused option exits with 2 before the chart file is opened.
  if (const std::string error = ReadArgs(argv, a, help); !error.empty()) {
    io.err << "kestrova study: " << error << "\n";
    return 2;
  }
  if (help) {
    io.out << kUsage;
    return 0;
  }
  // The network gets its own stream, derived from the seed through kNetworkSeedMix.
  workflow::TStudy study(a.seed ^ kNetworkSeedMix);
  const workflow::TChartLoadResult loaded = study.LoadChartFile(a.charts);
  // Only a status other than Ok stops the run. Unread records are reported just below, and they
  // turn the final exit code into 1.
  if (loaded.Status != chartdata::ChartFileStatus::Ok) {
    io.err << "kestrova study: " << loaded.Error << "\n";
    return 2;
  }
  if (loaded.Unread > 0)
    io.err << "kestrova study: " << a.charts << ": " << loaded.Unread
           << " records could not be read\n";
  SayChartNotes(io, "kestrova study: " + a.charts + ": ", study.FCharts, study.FSwissEphemeris);
  study.UpdateChartStatistics();
  if (const natal::TEvFileResult r = study.FModel.LoadFromFile(a.model); !r) {
    io.err << "kestrova study: " << r.Message << "\n";
    return 2;
  }
  if (const std::string refusal =
          natal::PhaseTableRefusal(study.FModel, natal::ProgramPhaseTableProblem());
      !refusal.empty()) {
    io.err << "kestrova study: " << a.model << ": " << refusal << "\n";
    return 2;
  }
  // More than 10 charts and more than 5 events are required, and the message reports both counts
  // found.
  if (!study.CanCreateGroups()) {
    io.err << "kestrova study: a study needs more than 10 charts and a model of more than 5 "
              "events; got "
           << study.ChartCount() << " charts and " << study.EventCount() << " events\n";
    return 2;
  }

  // HiddenCount and the scheme are set before RebuildNetwork, so the network is rebuilt with the
  // chosen size and scheme. The remaining options are set after the rebuild.
  study.FOptions.HiddenCount = a.hidden;
  if (a.linear) study.SetScheme(1);
  study.RebuildNetwork();
  study.FOptions.TestGroupPercent = a.testPercent;
  study.FOptions.Mix = a.mix;
  study.FOptions.RecalculateAfter = a.recalc;
  study.FOptions.StopTestReliability = a.stopTest;
  study.FOptions.MaxSteps = a.steps;
  study.FOptions.EarlyStop = a.earlyStop;
  study.FOptions.ValidationPercent = a.validationPercent;
  study.FOptions.Patience = a.patience;
  study.FThreads = a.threads;

  // The seed before the long steps, so that a run broken off can be repeated.
  if (!a.json) io.err << "Seed: " << a.seed << "\n";
  {
    ProgressBar bar(io.err, io.errIsTerminal, "Computing factors");
    // Uses the plain seed. The callback always returns false.
    study.CreateRandomizeGroups(a.seed, {[&](int percent) {
                                           bar.Update(percent);
                                           return false;
                                         },
                                         {}});
    bar.Update(100);
  }
  // Random assignment with --test-percent can leave a group empty, especially with few charts.
  // That is refused with exit 2 rather than running a learning pass that cannot work.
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
  // Only an Error ends the command here, with exit 1. Every other way of ending, such as reaching
  // the step limit, the stop-test reliability or the early stop, goes on to evaluation.
  if (run.Learn.End == workflow::TLearnEnd::Error) {
    io.err << "kestrova study: learning stopped at step " << run.Learn.Steps << ": "
           << run.Learn.Message << "\n";
    return 1;
  }
  // The testing groups are evaluated with the stream derived through kShuffleSeedMix.
  run.Testing = study.EvaluateTestingGroups(a.seed ^ kShuffleSeedMix);
  // A failed save is reported after the figures, which are printed all the same.
  std::string saveError;

  {
    ProgressBar bar(io.err, io.errIsTerminal, "I don't know level");
    const workflow::TStudyCallbacks progress{[&](int percent) {
                                               bar.Update(percent);
                                               return false;
                                             },
                                             {}};
    // With --save, WriteNN receives this bar's progress in place of a ComputeDontKnowLevel call.
    // Its failure is only stored, so the figures are still printed.
    if (!a.save.empty()) {
      if (const workflow::TNetFileResult r = study.WriteNN(a.save, progress); !r)
        saveError = r.Message;
    } else {
      study.ComputeDontKnowLevel(progress);
    }
    bar.Update(100);
  }

  const workflow::TRefereeFigures figures = RefereeChecks(study, run, a, io);
  // Sharded output takes precedence over --json and prints the share's JSON, which merge expects.
  // Otherwise the output is full JSON or the text form.
  if (a.sharded)
    io.out << workflow::ShardJson(workflow::StudyJson(study, run), figures);
  else if (a.json)
    io.out << workflow::WithRefereeJson(workflow::StudyJson(study, run), figures);
  else
    io.out << workflow::StudyText(study, run) << workflow::RefereeText(figures);
  // The exit code starts at 1 when chart records were unread, and a failed report also sets it to
  // 1. Neither prevents the rest of the output.
  int code = loaded.Unread > 0 ? 1 : 0;
  if (!a.report.empty()) {
    const workflow::TReportInputs inputs = ReportInputs(a, argv);
    // A report failure is reported but does not stop the run, so a pending save error is still
    // reported below.
    if (const auto r = workflow::WriteStudyReport(a.report, study, run, figures, inputs); !r) {
      io.err << "kestrova study: " << r.Message << "\n";
      code = 1;
    } else if (!a.json) {
      io.out << "Report: " << a.report << "\n";
    }
  }
  // The save error is checked last, after the figures and the report, and exits with 1 regardless
  // of code.
  if (!saveError.empty()) {
    io.err << "kestrova study: the figures above hold, but the network was not saved: " << saveError
           << "\n";
    return 1;
  }
  // Names the two files written, in text mode only.
  if (!a.save.empty() && !a.json)
    io.out << "Saved: " << workflow::WithExtension(a.save, ".NN1") << ", "
           << workflow::WithExtension(a.save, ".NN2") << "\n";
  // The result holds, but without the charts that could not be read.
  return code;
}

}  // namespace

// Registers the command under "study", with kUsage as its help text.
KESTROVA_COMMAND("study",
                 "run a whole study: groups, learning, reliability (--seed for repeatable runs)",
                 kUsage, RunStudy);

}  // namespace cli
