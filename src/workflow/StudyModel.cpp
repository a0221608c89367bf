// The model of events and the network built for it.

#include <algorithm>

#include "natal/NatalPersonInput.h"
#include "neural/Limits.h"
#include "workflow/Study.h"

namespace workflow {

namespace {
constexpr int kMinHidden = 1;
constexpr int kMaxHidden = 3000;
}  // namespace

void TStudy::RebuildNetwork() {
  if (busy_) return;
  FNet.reset();
  networkProblem_.clear();
  if (EventCount() > neural::MaxNeurons) {
    // Checked here, before a single weight is drawn: a network never has
    // more inputs than a layer has neurons.
    networkProblem_ = "No network: the model has " + std::to_string(EventCount()) +
                      " events, more than the " + std::to_string(neural::MaxNeurons) +
                      " inputs a network can have. Delete events or clear the model.";
    return;
  }
  // The input layer is sized through an empty person over the model, as a
  // forward pass would see it.
  natal::TNatalPerson person = natal::TNatalPerson::Create();
  person.Model = &FModel;
  const natal::TNatalPersonInput input(person);
  auto net = std::make_unique<neural::TNeuroNet>(3, &input, FSettings);
  const int hidden = std::clamp(FOptions.HiddenCount, kMinHidden, kMaxHidden);
  if (const neural::TNetStatus status = net->BuildNetwork(hidden, 1, FRandom); !status) {
    networkProblem_ = "No network: " + status.Message;
    return;
  }
  net->SetInput(nullptr);
  FNet = std::move(net);
}

natal::TEvFileResult TStudy::OpenModelFile(const std::string& fileName) {
  if (busy_) return {false, BusyMessage};
  natal::TEvFileResult result = FModel.LoadFromFile(fileName);
  RebuildNetwork();
  if (result && !FNet) return {false, networkProblem_};
  return result;
}

void TStudy::ReplaceModelEvents(std::span<const natal::TEvRecord> events) {
  if (busy_) return;
  FModel.Clear();
  for (const auto& e : events) FModel.Add(e, {}, 1.0);
  RebuildNetwork();
}

void TStudy::AppendModelEvents(std::span<const natal::TEvRecord> events) {
  if (busy_) return;
  for (const auto& e : events) FModel.Add(e, {}, 1.0);
  RebuildNetwork();
}

void TStudy::DeleteModelEvents(std::span<const int> indices) {
  if (busy_) return;
  FModel.DeleteIndices(indices);
  RebuildNetwork();
}

void TStudy::ClearModel() {
  if (busy_) return;
  FModel.Clear();
  RebuildNetwork();
}

void TStudy::SetHiddenCount(int hidden) {
  hidden = std::clamp(hidden, kMinHidden, kMaxHidden);
  if (busy_) return;
  if (hidden == FOptions.HiddenCount) return;
  FOptions.HiddenCount = hidden;
  RebuildNetwork();
}

void TStudy::SetScheme(int index) {
  if (busy_ || (index != 0 && index != 1)) return;
  FSettings.ActivationKinds[0] = static_cast<std::uint8_t>(index);
  if (index == 1) SetHiddenCount(1);
}

std::vector<std::string> TStudy::ModelLines() const {
  std::vector<std::string> lines;
  FModel.ListTo(lines);
  return lines;
}

}  // namespace workflow
