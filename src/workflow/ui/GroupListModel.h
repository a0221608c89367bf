#pragma once
// One group list of the "Step 3,4" tab (ListBox1..4) as a list model over
// the study's group: a line is made only when the view shows it, so a
// recalculation every few hundred learning steps costs one notification,
// not thousands of list items.

#include <QAbstractListModel>

#include "workflow/ui/StudyHeader.h"

namespace workflow_ui {

class TGroupListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  TGroupListModel(const workflow::TStudy& study, workflow::TGroup group, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Follows the group: a new size resets the view, the same size only
  // refreshes the lines.
  void Refresh();

 private:
  const workflow::TStudy& study_;
  workflow::TGroup group_;
  int shownCount_ = 0;
};

}  // namespace workflow_ui
