/*
 * Shows one study group through Qt's model/view. rowCount reports shownCount_, the size last
 * announced to the view. data formats the person at a row only when asked, converting its
 * Windows-1251 text to UTF-8. Refresh keeps the two in step.
 */
#include "workflow/ui/GroupListModel.h"

#include "common/CodePages.h"

namespace workflow_ui {

TGroupListModel::TGroupListModel(const workflow::TStudy& study, workflow::TGroup group,
                                 QObject* parent)
    : QAbstractListModel(parent), study_(study), group_(group) {
  shownCount_ = static_cast<int>(study_.Group(group_).size());
}

int TGroupListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownCount_;
}

QVariant TGroupListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto& persons = study_.Group(group_);
  const auto row = static_cast<std::size_t>(index.row());
  // A row beyond the group's current size, which can happen after a shrink before Refresh runs,
  // gives an empty value.
  if (index.row() < 0 || row >= persons.size()) return {};
  return QString::fromStdString(common::Win1251ToUtf8(persons[row].Describe()));
}

void TGroupListModel::Refresh() {
  const int count = static_cast<int>(study_.Group(group_).size());
  // A changed size resets the whole model, since rows are never inserted or removed one by one. An
  // empty group of unchanged size sends nothing.
  if (count != shownCount_) {
    beginResetModel();
    shownCount_ = count;
    endResetModel();
  } else if (count > 0) {
    emit dataChanged(index(0), index(count - 1), {Qt::DisplayRole});
  }
}

}  // namespace workflow_ui
