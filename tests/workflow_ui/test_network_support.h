#pragma once
// Helpers of the network-window tests: acting on a modal dialog from inside
// its event loop, and a small study with a hand-made model.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "natal/EventRecord.h"
#include "support/QtWait.h"
#include "workflow/ui/StudyHeader.h"

namespace network_test {

using ::testing_support::WhenModal;

// Object `object` in sign `sign`: a position event of the natal chart.
inline natal::TEvRecord InSign(int object, int sign) {
  natal::TEvRecord e;
  e.T = natal::ekPosition;
  e.Position.P1 = natal::TEvSet{object};
  e.Position.P3 = natal::TEvSet{sign};
  return e;
}

// A study whose model has one event per (object, sign) pair and a fresh
// network with `hidden` hidden neurons.
inline void MakeModel(workflow::TStudy& study, std::initializer_list<std::pair<int, int>> events,
                      int hidden) {
  study.FModel.Clear();
  for (const auto& [object, sign] : events) study.FModel.Add(InSign(object, sign), {}, 1.0);
  study.FOptions.HiddenCount = hidden;
  study.RebuildNetwork();
}

}  // namespace network_test
