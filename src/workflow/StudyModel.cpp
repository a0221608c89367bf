// The model of events and the network built for it.

#include <algorithm>

#include "natal/NatalPersonInput.h"
#include "workflow/Study.h"

namespace workflow {

namespace {
constexpr int kMinHidden = 1;
constexpr int kMaxHidden = 3000;
}  // namespace

void TStudy::RebuildNetwork() {
  FNet.reset();
  // The input layer is sized through an empty person over the model, as a
  // forward pass would see it.
  natal::TNatalPerson person = natal::TNatalPerson::Create();
  person.Model = &FModel;
  const natal::TNatalPersonInput input(person);
  auto net = std::make_unique<neural::TNeuroNet>(3, &input, FSettings);
  const int hidden = std::clamp(FOptions.HiddenCount, kMinHidden, kMaxHidden);
  (void)net->BuildNetwork(hidden, 1, FRandom);  // counts are within the network's limits
  net->SetInput(nullptr);
  FNet = std::move(net);
}

natal::TEvFileResult TStudy::OpenModelFile(const std::string& fileName) {
  natal::TEvFileResult result = FModel.LoadFromFile(fileName);
  RebuildNetwork();
  return result;
}

void TStudy::ReplaceModelEvents(std::span<const natal::TEvRecord> events) {
  FModel.Clear();
  for (const auto& e : events) FModel.Add(e, {}, 1.0);
  RebuildNetwork();
}

void TStudy::AppendModelEvents(std::span<const natal::TEvRecord> events) {
  for (const auto& e : events) FModel.Add(e, {}, 1.0);
  RebuildNetwork();
}

void TStudy::DeleteModelEvents(std::span<const int> indices) {
  FModel.DeleteIndices(indices);
  RebuildNetwork();
}

void TStudy::ClearModel() {
  FModel.Clear();
  RebuildNetwork();
}

void TStudy::SetHiddenCount(int hidden) {
  hidden = std::clamp(hidden, kMinHidden, kMaxHidden);
  if (hidden == FOptions.HiddenCount) return;
  FOptions.HiddenCount = hidden;
  RebuildNetwork();
}

void TStudy::SetScheme(int index) {
  if (index != 0 && index != 1) return;
  FSettings.ActivationKinds[0] = static_cast<std::uint8_t>(index);
  if (index == 1) SetHiddenCount(1);
}

std::vector<std::string> TStudy::ModelLines() const {
  std::vector<std::string> lines;
  FModel.ListTo(lines);
  return lines;
}

}  // namespace workflow
