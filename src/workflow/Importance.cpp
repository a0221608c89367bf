/*
 * Measures how much each event column matters to a network by shuffling that column among the
 * pooled testing rows and taking the drop in ROC AUC. PermutationImportance packs both groups into
 * one flat byte buffer, Yes rows first. It builds every shuffled column serially from one
 * generator, then scores the baseline and each event in parallel on per-thread copies of the
 * network and rows. Finally it runs one extra Compute on the caller's network so that it ends as a
 * sequential run would leave it, and sorts by drop. StudyImportance adapts a study's testing
 * persons and names the events from the model's lines.
 */
#include "workflow/Importance.h"

#include <algorithm>
#include <array>
#include <memory>

#include "natal/Glyphs.h"
#include "neural/Input.h"
#include "workflow/OrderedParallel.h"
#include "workflow/Study.h"
#include "workflow/TestingFigures.h"

namespace workflow {

namespace {

// The AUC of the network on the rows, the input noise drawn from `seed`.
double AucOf(neural::TNeuroNet& net, int events, const std::vector<std::uint8_t>& rows,
             std::size_t nYes, std::uint64_t seed) {
  // The generator is reseeded from the same seed on every call, so the baseline and each shuffled
  // pass draw identical noise.
  common::TRandom noise(seed);
  // The rows are flat, n x events, and the first nYes of them belong to the Yes group.
  const std::size_t n = rows.size() / static_cast<std::size_t>(events);
  std::vector<double> yes, no;
  std::array<double, 1> out{};
  for (std::size_t i = 0; i < n; ++i) {
    const neural::TInputBytes input(std::span<const std::uint8_t>(
        rows.data() + i * static_cast<std::size_t>(events), static_cast<std::size_t>(events)));
    net.Compute(input, out, noise);
    (i < nYes ? yes : no).push_back(out[0]);
  }
  return RocAuc(yes, no);
}

}  // namespace

std::vector<TEventImportance> PermutationImportance(neural::TNeuroNet& net, int events,
                                                    const TRows& testYes, const TRows& testNo,
                                                    std::uint64_t seed, int threads) {
  std::vector<TEventImportance> result;
  // An AUC needs both groups, so either one being empty yields an empty result.
  if (testYes.empty() || testNo.empty() || events < 1) return result;
  const auto e = static_cast<std::size_t>(events);
  std::vector<std::uint8_t> rows;
  // The Yes rows go in first, which is what lets AucOf split the rows by index at testYes.size().
  for (const TRows* group : {&testYes, &testNo})
    for (const auto* r : *group) rows.insert(rows.end(), r, r + e);
  const std::size_t n = testYes.size() + testNo.size();
  // XOR with a fixed constant gives the network noise a seed distinct from the shuffle seed.
  const std::uint64_t noiseSeed = seed ^ 0xA0761D6478BD642Full;

  // Every event's shuffled column first, in event order from one generator.
  common::TRandom shuffler(seed);
  std::vector<std::uint8_t> columns(e * n);
  // Fisher-Yates per column: each position i swaps with i plus an offset from Below(n - i). Doing
  // all of this before the threads start keeps the shuffles independent of the thread count.
  for (std::size_t k = 0; k < e; ++k) {
    std::uint8_t* column = columns.data() + k * n;
    for (std::size_t i = 0; i < n; ++i) column[i] = rows[i * e + k];
    for (std::size_t i = 0; i + 1 < n; ++i)
      std::swap(
          column[i],
          column[i + static_cast<std::size_t>(shuffler.Below(static_cast<std::int64_t>(n - i)))]);
  }

  // Then the baseline (item 0) and each event (item k + 1) on all cores,
  // each thread on its own copy of the network and of the rows.
  struct TWorker {
    neural::TNeuroNet net;
    std::vector<std::uint8_t> rows;
  };
  TWorkingCopies<TWorker> copies;
  // Slot 0 holds the baseline and slot k + 1 holds event k; each item writes only its own slot.
  std::vector<double> auc(e + 1);
  RunOrdered(events + 1, WorkerCount(threads, events + 1),
             [&](int item) {
               // Take reuses an idle worker copy or builds one from the factory, and Give returns
               // it after the item.
               std::unique_ptr<TWorker> w = copies.Take([&] {
                 return std::unique_ptr<TWorker>(new TWorker{net.Copy(), rows});
               });
               // For item 0 this wraps around, but k is only used under item > 0.
               const std::size_t k = static_cast<std::size_t>(item) - 1;
               if (item > 0)
                 for (std::size_t i = 0; i < n; ++i) w->rows[i * e + k] = columns[k * n + i];
               auc[static_cast<std::size_t>(item)] =
                   AucOf(w->net, events, w->rows, testYes.size(), noiseSeed);
               // Restoring the real column leaves the worker's rows clean for the next item it
               // takes.
               if (item > 0)
                 for (std::size_t i = 0; i < n; ++i) w->rows[i * e + k] = rows[i * e + k];
               copies.Give(std::move(w));
             },
             {}, {});
  // A positive drop means shuffling the event lowered the AUC.
  for (std::size_t k = 0; k < e; ++k)
    result.push_back({static_cast<int>(k), {}, auc[0] - auc[k + 1]});

  // The network ends as after the one-after-another loop: its last pass was
  // the last row with the last event shuffled.
  std::vector<std::uint8_t> last(rows.end() - static_cast<std::ptrdiff_t>(e), rows.end());
  // Rebuilds the last row exactly as the final sequential pass would have seen it, with the last
  // event's shuffled value.
  last[e - 1] = columns[(e - 1) * n + n - 1];
  const neural::TInputBytes input(last);
  common::TRandom noise(noiseSeed);
  // Skipping the draws of the first n - 1 rows makes this Compute see the same noise as that final
  // pass.
  noise.Discard(static_cast<std::uint64_t>(n - 1) *
                static_cast<std::uint64_t>(neural::TNeuroNet::DrawsPerCompute(input)));
  std::array<double, 1> out{};
  net.Compute(input, out, noise);

  // The stable sort keeps model order among equal drops.
  std::stable_sort(
      result.begin(), result.end(),
      [](const TEventImportance& a, const TEventImportance& b) { return a.AucDrop > b.AucDrop; });
  return result;
}

std::vector<TEventImportance> StudyImportance(TStudy& study, std::uint64_t seed) {
  // There is nothing to measure without a network or while the study is busy.
  if (!study.FNet || study.Busy()) return {};
  const int events = study.EventCount();
  std::vector<std::vector<std::uint8_t>> copies;
  TRows yes, no;
  for (const auto* group : {&study.FTestYes, &study.FTestNo})
    for (const auto& p : *group) {
      copies.push_back(p.Factors);
      // Each row is padded or cut to exactly events bytes. The row pointers are taken only after
      // copies stops growing, so they stay valid.
      copies.back().resize(static_cast<std::size_t>(events), 0);
    }
  std::size_t k = 0;
  for (std::size_t i = 0; i < study.FTestYes.size(); ++i) yes.push_back(copies[k++].data());
  for (std::size_t i = 0; i < study.FTestNo.size(); ++i) no.push_back(copies[k++].data());
  std::vector<TEventImportance> result =
      PermutationImportance(*study.FNet, events, yes, no, seed, study.FThreads);
  const std::vector<std::string> lines = study.ModelLines();
  // Only events that have a model line get a text.
  for (auto& imp : result)
    if (imp.Event < static_cast<int>(lines.size()))
      imp.Text = natal::EventTextToUtf8(lines[static_cast<std::size_t>(imp.Event)]);
  return result;
}

}  // namespace workflow
