// "Write NN", "Read NN" and the figures of the weights window.

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/FolderLock.h"
#include "common/Hash.h"
#include "common/NumberText.h"
#include "natal/EventText.h"
#include "natal/ModelFile.h"
#include "natal/PhaseTable.h"
#include "neural/Input.h"
#include "workflow/Study.h"

namespace workflow {

namespace {

std::string Weight9(double w) { return common::Fixed(w, 5, 9); }

TNetFileResult Fail(std::string message) { return {false, std::move(message)}; }

}  // namespace

TNetFileResult TStudy::WriteNN(const std::string& fileName, const TStudyCallbacks& callbacks) {
  if (busy_) return Fail(BusyMessage);
  if (!FNet) return Fail("there is no network to write");
  if (GroupsStale()) return Fail(StaleGroupsMessage);
  ComputeDontKnowLevel(callbacks);
  if (fileName.empty()) return Fail("no file name for the network");
  // Both file names come from one base name, the network in ".NN1" and its model text in ".NN2".
  const std::string netFile = WithExtension(fileName, ".NN1");
  const std::string modelFile = WithExtension(fileName, ".NN2");
  // Both files are written completely before either replaces an old one,
  // and the network carries the fingerprint of the model text beside it.
  const std::string modelText = natal::ModelFileText(FModel);
  std::vector<std::uint8_t> netBytes;
  if (const neural::TNetStatus status =
          FNet->EncodeFile(netFile, FSummary, common::Fnv1a64(modelText), netBytes);
      !status)
    return Fail(status.Message);
  const common::FileContent files[] = {
      {netFile, {reinterpret_cast<const char*>(netBytes.data()), netBytes.size()}},
      {modelFile, modelText}};
  // Two saves of one pair at once take turns, so that the pair on disk is
  // always one save's two files.
  const common::FolderLock lock(netFile);
  // A failed encoding returns before this, so no old file is replaced. The folder lock is held
  // until return.
  if (const common::FileResult r = common::WriteFilesAtomically(files); !r) return Fail(r.Message);
  return {};
}

// Both files are checked before the study changes. The model file must exist and be a regular
// file, the network must decode, and the model must match the network's fingerprint when there is
// one, pass the phase table check, and have as many events as the network has inputs.
TNetFileResult TStudy::ReadNN(const std::string& fileName) {
  if (busy_) return Fail(BusyMessage);
  const std::string netFile = WithExtension(fileName, ".NN1");
  const std::string modelFile = WithExtension(fileName, ".NN2");
  struct stat modelStat {};
  if (::stat(modelFile.c_str(), &modelStat) != 0)
    return Fail(modelFile + ": the model of the network is missing");
  if (!S_ISREG(modelStat.st_mode))
    return Fail(modelFile + ": the model of the network is " +
                common::NotARegularFile(modelStat.st_mode));

  // Read into new objects; the study changes only when both files were read.
  const neural::TNetSettings settingsBefore = FSettings;
  // The new network receives FSettings. settingsBefore is restored by the failures that follow the
  // network's read.
  auto net = std::make_unique<neural::TNeuroNet>(3, nullptr, FSettings);
  neural::TNetSummary summary = FSummary;
  std::optional<std::uint64_t> modelTag;
  if (const neural::TNetStatus status = net->CreateFromFile(netFile, summary, FRandom, &modelTag);
      !status)
    return Fail(status.Message);
  std::string note;
  // With a fingerprint, the whole model text must hash to it, so any changed byte is refused.
  // Without one, the note is returned and only the event count below ties the files together.
  if (modelTag) {
    std::string modelText;
    bool missing = false;
    if (const common::FileResult r = common::ReadWholeFile(modelFile, modelText, missing); !r) {
      FSettings = settingsBefore;
      return Fail(r.Message);
    }
    if (common::Fnv1a64(modelText) != *modelTag) {
      FSettings = settingsBefore;
      return Fail(modelFile + ": not the model the network " + netFile +
                  " was trained on (the model file was changed or belongs to another network)");
    }
  } else {
    note = netFile + " was written without the fingerprint of its model: the model " + modelFile +
           " is checked only by its number of events";
  }
  natal::TEvList model;
  if (const natal::TEvFileResult r = model.LoadFromFile(modelFile); !r) {
    FSettings = settingsBefore;
    return Fail(r.Message);
  }
  if (std::string refusal = natal::PhaseTableRefusal(model, natal::ProgramPhaseTableProblem());
      !refusal.empty()) {
    FSettings = settingsBefore;
    return Fail(modelFile + ": " + refusal);
  }
  // The number of model events must equal the size of the input layer, LayerSize(1).
  if (model.Count() != net->LayerSize(1)) {
    FSettings = settingsBefore;
    return Fail(modelFile + ": the model has " + std::to_string(model.Count()) +
                " events but the network " + std::to_string(net->LayerSize(1)) + " inputs");
  }
  // Everything is committed only after all checks pass. freshNet_ is left as it was, so
  // NetworkHasLearned reports true for a read network.
  FNet = std::move(net);
  networkProblem_.clear();
  FModel = std::move(model);
  FSummary = summary;
  // The hidden count is taken from the read network, so a later SetHiddenCount compares against
  // that network's actual size.
  FOptions.HiddenCount = FNet->LayerSize(2);
  // The persons' outputs came from the previous network, so they are cleared.
  ResetGroupOutputs();
  return {true, std::move(note)};
}

common::TVelDoubleAndStringList TStudy::InputWeights() {
  common::TVelDoubleAndStringList list;
  if (!FNet) return list;
  const int events = FModel.Count();
  std::array<double, 1> out{};
  // Event i, counted from 1, gets its own input built from the event count and i. The single
  // output is listed beside that event's text, and the output is reset to NotComputed before each
  // compute.
  for (int i = 1; i <= events; ++i) {
    const neural::TInputSingleForFindWeight input(events, i);
    out[0] = common::NotComputed;
    FNet->Compute(input, out, FRandom);
    list.Add(natal::EventText(FModel.Entry(i - 1).Event), out[0]);
  }
  list.Sort(1);
  return list;
}

common::TVelDoubleAndStringList TStudy::HiddenInfluences() const {
  common::TVelDoubleAndStringList list;
  if (!FNet || FNet->LayerCount() < 3) return list;
  const int hidden = FNet->LayerSize(2);
  const int outputLayer = FNet->LayerCount();
  // For each hidden neuron h, searches the connections of output neuron 1 for the one from neuron
  // h of the layer before; the weight is 0 when none exists. The label ends in "@h" for
  // HiddenNeuronOf, and the listed figure is |w|.
  for (int h = 1; h <= hidden; ++h) {
    double w = 0;
    const int used = FNet->ConnectionCount(outputLayer, 1);
    for (int slot = 1; slot <= used; ++slot) {
      const neural::TConnection c = FNet->GetConnection(outputLayer, 1, slot);
      if (c.SourceLayer == outputLayer - 1 && c.SourceIndex == h) {
        w = c.Weight;
        break;
      }
    }
    list.Add("Neuro-" + std::to_string(h) + "  W=" + Weight9(w) + "@" + std::to_string(h),
             std::fabs(w));
  }
  list.Sort(1);
  return list;
}

common::TVelDoubleAndStringList TStudy::HiddenNeuronInputs(int h) const {
  common::TVelDoubleAndStringList list;
  // h counts from 1 and must name an existing neuron of layer 2; otherwise the list is empty.
  if (!FNet || h < 1 || h > FNet->LayerSize(2)) return list;
  const int used = FNet->ConnectionCount(2, h);
  for (int slot = 1; slot <= used; ++slot) {
    const neural::TConnection c = FNet->GetConnection(2, h, slot);
    const int s = c.SourceIndex;
    // Source indices are event numbers counted from 1. An index outside the model gets empty text.
    const std::string text =
        s >= 1 && s <= FModel.Count() ? natal::EventText(FModel.Entry(s - 1).Event) : std::string();
    list.Add(text + "@" + Weight9(c.Weight), std::fabs(c.Weight));
  }
  list.Sort(1);
  return list;
}

// Reads the digits after the last '@', so "Neuro-12  W=...@12" gives 12. No '@', nothing after it,
// any non-digit or a value above 1000000 gives 0. The limit ends the loop before int can overflow.
int TStudy::HiddenNeuronOf(const std::string& text) {
  const auto at = text.rfind('@');
  if (at == std::string::npos) return 0;
  int h = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    h = h * 10 + (text[i] - '0');
    if (h > 1000000) return 0;
  }
  return h;
}

}  // namespace workflow
