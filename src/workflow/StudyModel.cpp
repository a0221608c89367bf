// The model of events and the network built for it.

#include <algorithm>

#include "natal/PhaseTable.h"
#include "neural/Limits.h"
#include "workflow/NatalPersonInput.h"
#include "workflow/Study.h"

namespace workflow {

namespace {
// These bounds on the hidden neuron count are applied both in RebuildNetwork and in
// SetHiddenCount.
constexpr int kMinHidden = 1;
constexpr int kMaxHidden = 3000;
}  // namespace

// The old network is dropped first, so a failed rebuild leaves FNet empty and networkProblem_
// holding the reason. Callers test FNet after a rebuild.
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
  const TNatalPersonInput input(person);
  // The network sees the address of the local input only while it is built.
  auto net = std::make_unique<neural::TNeuroNet>(3, &input, FSettings);
  const int hidden = std::clamp(FOptions.HiddenCount, kMinHidden, kMaxHidden);
  if (const neural::TNetStatus status = net->BuildNetwork(hidden, 1, FRandom); !status) {
    networkProblem_ = "No network: " + status.Message;
    return;
  }
  // The input is detached before the local goes out of scope, so the stored network keeps no
  // pointer to it.
  net->SetInput(nullptr);
  FNet = std::move(net);
  freshNet_ = FNet.get();
  netSteps_ = 0;
}

bool TStudy::NetworkHasLearned() const {
  // True after any learning step, or when FNet is not the network built or randomized here. ReadNN
  // replaces FNet without updating freshNet_.
  return FNet && (netSteps_ > 0 || FNet.get() != freshNet_);
}

std::string TStudy::DiscardNetworkQuestion() const {
  // Zero steps on a network that is not the fresh one can only mean it was replaced by ReadNN.
  if (netSteps_ == 0 && FNet && FNet.get() != freshNet_)
    return "The network was read from a file; rebuilding it discards it. Continue?";
  return "The network has learned " + std::to_string(netSteps_) +
         " steps; rebuilding it discards them. Continue?";
}

namespace {

bool Agrees(const TStudy& study, const TStudy::TConfirmFn& confirm) {
  // Proceeds without asking when no confirm function was given, or when nothing learned would be
  // lost.
  return !confirm || !study.NetworkHasLearned() || confirm(study.DiscardNetworkQuestion());
}

}  // namespace

// Every model change ends here once it is known to change the events.
TStudy::TModelChange TStudy::ApplyModelChange(const TConfirmFn& confirm,
                                              const std::function<void()>& apply) {
  // A refusal leaves the model and the network untouched. Otherwise the change is applied and the
  // network is rebuilt, whether or not the rebuild succeeds.
  if (!Agrees(*this, confirm)) return TModelChange::Declined;
  apply();
  RebuildNetwork();
  return TModelChange::Changed;
}

natal::TEvFileResult TStudy::OpenModelFile(const std::string& fileName, const TConfirmFn& confirm,
                                           TModelChange* change) {
  TModelChange ignored = TModelChange::Unchanged;
  // A null change pointer is redirected to the local, so the rest writes the outcome through one
  // reference.
  TModelChange& outcome = change ? *change : ignored;
  outcome = TModelChange::Unchanged;
  if (busy_) return {false, BusyMessage};
  // The file is loaded into a copy, so a failing read or a refused phase table leaves FModel as it
  // was.
  natal::TEvList loaded = FModel;
  natal::TEvFileResult result = loaded.LoadFromFile(fileName);
  if (!result) return result;
  if (std::string refusal = natal::PhaseTableRefusal(loaded, natal::ProgramPhaseTableProblem());
      !refusal.empty())
    return {false, fileName + ": " + refusal};
  // Header, style and cycle type follow the file even when it adds nothing.
  FModel.Header = loaded.Header;
  FModel.Style = loaded.Style;
  FModel.CycType = loaded.CycType;
  // When the loaded model has as many events as the current one, the events are left as they are
  // and only the three fields above are taken; the outcome stays Unchanged.
  if (loaded.Count() == FModel.Count()) return result;
  outcome = ApplyModelChange(confirm, [&] { FModel = std::move(loaded); });
  // The change was accepted and FModel replaced, but the rebuild failed, so its reason is returned
  // as the failure.
  if (outcome == TModelChange::Changed && !FNet) return {false, networkProblem_};
  return result;
}

TStudy::TModelChange TStudy::ReplaceModelEvents(std::span<const natal::TEvRecord> events,
                                                const TConfirmFn& confirm) {
  if (busy_) return TModelChange::Unchanged;
  // The models count as the same only when every entry holds the same event in the same order,
  // with no comment and a weight of exactly 1.0, which is the form this method writes.
  const auto same = [&] {
    if (static_cast<std::size_t>(FModel.Count()) != events.size()) return false;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const natal::TEvEntry& e = FModel.Entry(static_cast<int>(i));
      if (!(e.Event == events[i]) || e.Comment || e.Weight != 1.0) return false;
    }
    return true;
  };
  if (same()) return TModelChange::Unchanged;
  return ApplyModelChange(confirm, [&] {
    FModel.Clear();
    for (const auto& e : events) FModel.Add(e, {}, 1.0);
  });
}

TStudy::TModelChange TStudy::AppendModelEvents(std::span<const natal::TEvRecord> events,
                                               const TConfirmFn& confirm) {
  if (busy_ || events.empty()) return TModelChange::Unchanged;
  return ApplyModelChange(confirm, [&] {
    for (const auto& e : events) FModel.Add(e, {}, 1.0);
  });
}

TStudy::TModelChange TStudy::DeleteModelEvents(std::span<const int> indices,
                                               const TConfirmFn& confirm) {
  if (busy_) return TModelChange::Unchanged;
  // When every index is out of range, nothing changes and no confirmation is asked.
  const bool any = std::any_of(indices.begin(), indices.end(),
                               [&](int i) { return i >= 0 && i < FModel.Count(); });
  if (!any) return TModelChange::Unchanged;
  return ApplyModelChange(confirm, [&] { FModel.DeleteIndices(indices); });
}

TStudy::TModelChange TStudy::ClearModel(const TConfirmFn& confirm) {
  if (busy_ || FModel.Count() == 0) return TModelChange::Unchanged;
  return ApplyModelChange(confirm, [&] { FModel.Clear(); });
}

void TStudy::SetHiddenCount(int hidden) {
  // The count is clamped before the comparison, so 0 and 1 both mean 1 and cause no rebuild when
  // the count is already 1.
  hidden = std::clamp(hidden, kMinHidden, kMaxHidden);
  if (busy_) return;
  if (hidden == FOptions.HiddenCount) return;
  FOptions.HiddenCount = hidden;
  RebuildNetwork();
}

void TStudy::SetScheme(int index) {
  if (busy_ || (index != 0 && index != 1)) return;
  FSettings.ActivationKinds[0] = static_cast<std::uint8_t>(index);
  // Scheme 1 also forces one hidden neuron. A rebuild happens only through SetHiddenCount, and
  // only when the count actually changes.
  if (index == 1) SetHiddenCount(1);
}

std::vector<std::string> TStudy::ModelLines() const {
  std::vector<std::string> lines;
  FModel.ListTo(lines);
  return lines;
}

}  // namespace workflow
