// The model of events and the network built for it.

#include <algorithm>

#include "workflow/NatalPersonInput.h"
#include "workflow/Study.h"

namespace workflow {

namespace {
constexpr int kMinHidden = 1;
constexpr int kMaxHidden = 3000;
}  // namespace

void TStudy::RebuildNetwork() {
  if (busy_) return;
  FNet.reset();
  // The input layer is sized through an empty person over the model, as a
  // forward pass would see it.
  natal::TNatalPerson person = natal::TNatalPerson::Create();
  person.Model = &FModel;
  const TNatalPersonInput input(person);
  auto net = std::make_unique<neural::TNeuroNet>(3, &input, FSettings);
  const int hidden = std::clamp(FOptions.HiddenCount, kMinHidden, kMaxHidden);
  (void)net->BuildNetwork(hidden, 1, FRandom);  // counts are within the network's limits
  net->SetInput(nullptr);
  FNet = std::move(net);
}

natal::TEvFileResult TStudy::OpenModelFile(const std::string& fileName) {
  if (busy_) return {false, "another operation is under way"};
  natal::TEvFileResult result = FModel.LoadFromFile(fileName);
  RebuildNetwork();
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
