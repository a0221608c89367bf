/*
 * Reads a chart file into records_ and lists one checkable row per record, in record order, so row
 * i of the chart list stands for records_[i]; the ticks are the selection. The buttons change
 * ticks in bulk through SetTicks, by category through chartdata::TickByCategory, or flip them.
 * UpdateCounts keeps the count label and the "Get selected charts" button in step, on item changes
 * and on a 300 ms timer. Getting the charts copies the ticked records into selected_ and accepts,
 * and SelectStandardCharts wraps this for callers. Long loops report to a TProgressSteps window
 * that appears after the given delay.
 */
#include "chartdata/ui/StandardDbDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/StandardDatabase.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/Strings.h"
#include "common/ui/ProgressWindow.h"

namespace chartdata_ui {

TWW_Standard_DB::TWW_Standard_DB(const std::string& file, QWidget* parent, int progressDelayMs)
    : QDialog(parent), progressDelayMs_(progressDelayMs) {
  setWindowTitle("Data Base");
  charts_ = new QListWidget;
  categories_ = new QListWidget;
  status_ = new QStatusBar;
  counts_ = new QLabel;
  status_->addPermanentWidget(counts_);
  get_ = new QPushButton("Get selected charts");
  for (std::string_view c : chartdata::StandardCategories) {
    auto* item = new QListWidgetItem(QString::fromUtf8(c.data(), static_cast<int>(c.size())));
    item->setCheckState(Qt::Unchecked);
    categories_->addItem(item);
  }
  auto* select = new QPushButton("Select by criteria");
  auto* unselect = new QPushButton("Unselect by criteria");
  auto* all = new QPushButton("Select All");
  auto* none = new QPushButton("Unselect All");
  auto* inverse = new QPushButton("Inverse");

  auto* chartsBox = new QGroupBox("All Charts");
  (new QVBoxLayout(chartsBox))->addWidget(charts_);
  auto* criteriaBox = new QGroupBox("Select by criteria");
  auto* criteria = new QVBoxLayout(criteriaBox);
  criteria->addWidget(categories_);
  criteria->addWidget(select);
  criteria->addWidget(unselect);
  auto* grid = new QGridLayout(this);
  grid->addWidget(chartsBox, 0, 0, 1, 4);
  grid->addWidget(criteriaBox, 0, 4, 1, 2);
  grid->addWidget(all, 1, 0);
  grid->addWidget(none, 1, 1);
  grid->addWidget(inverse, 1, 2);
  grid->addWidget(get_, 1, 5);
  grid->addWidget(status_, 2, 0, 1, 6);
  resize(820, 520);

  {
    common_ui::TProgressSteps progress("Data Base", "Reading the charts", progressDelayMs_);
    // The first half of the gauge is the reading, the second the listing.
    chartdata::TChartFileContents contents = chartdata::ReadChartFile(
        file, [&progress](int percent) { progress.Step(static_cast<std::size_t>(percent), 200); });
    records_ = std::move(contents.Records);
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
      auto* item = new QListWidgetItem(
          QString::fromStdString(common::Win1251ToUtf8(records_[i].Name.View())));
      item->setCheckState(Qt::Unchecked);
      charts_->addItem(item);
      // With 1000 charts, row 500 is step 1500 of 2000, that is 75 percent, so the listing goes on
      // from where the reading stopped.
      progress.Step(count + i, 2 * count);
    }
  }

  connect(select, &QPushButton::clicked, this, [this] { SelectByCriteria(true); });
  connect(unselect, &QPushButton::clicked, this, [this] { SelectByCriteria(false); });
  connect(all, &QPushButton::clicked, this, [this] { SetAll(1); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(0); });
  connect(inverse, &QPushButton::clicked, this, [this] { SetAll(-1); });
  connect(charts_, &QListWidget::itemChanged, this, [this] { UpdateCounts(); });
  connect(get_, &QPushButton::clicked, this, [this] {
    // Cleared first, so a second press does not append the same charts again.
    selected_.clear();
    common_ui::TProgressSteps progress("Data Base", "Getting the selected charts",
                                       progressDelayMs_);
    const auto count = static_cast<std::size_t>(charts_->count());
    for (std::size_t i = 0; i < count; ++i) {
      // Row i maps to records_[i], which holds only while the rows stay in the order they were
      // added in.
      if (charts_->item(static_cast<int>(i))->checkState() == Qt::Checked)
        selected_.push_back(records_[i]);
      progress.Step(i, count);
    }
    accept();
  });
  auto* timer = new QTimer(this);
  // Refreshes the counts every 300 ms as well as on itemChanged, which SetTicks blocks while it
  // works.
  connect(timer, &QTimer::timeout, this, &TWW_Standard_DB::UpdateCounts);
  timer->start(300);
  UpdateCounts();
}

void TWW_Standard_DB::SelectByCriteria(bool tick) {
  // Passes every chart name, the current ticks and the names of the ticked categories to
  // TickByCategory. The ticks, as it leaves them, are then written back to the list, and its
  // returned count goes to the status bar.
  std::vector<std::string> names, categories;
  std::vector<bool> ticks;
  for (const auto& r : records_) names.push_back(r.Name.Str());
  for (int i = 0; i < charts_->count(); ++i)
    ticks.push_back(charts_->item(i)->checkState() == Qt::Checked);
  for (int i = 0; i < categories_->count(); ++i)
    if (categories_->item(i)->checkState() == Qt::Checked)
      categories.push_back(categories_->item(i)->text().toStdString());
  const int count = chartdata::TickByCategory(names, ticks, categories, tick);
  SetTicks(ticks, tick ? "Selecting by criteria" : "Unselecting by criteria");
  status_->showMessage(QString::number(count) +
                       (tick ? " charts selected by criteria" : " charts unselected by criteria"));
}

void TWW_Standard_DB::SetTicks(const std::vector<bool>& ticks, const QString& text) {
  common_ui::TProgressSteps progress("Data Base", text, progressDelayMs_);
  // Without the blocker, each setCheckState would emit itemChanged and recount the whole list, n
  // recounts for n charts; the single UpdateCounts below does it once.
  const QSignalBlocker block(charts_);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    charts_->item(static_cast<int>(i))->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    progress.Step(i, ticks.size());
  }
  UpdateCounts();
}

void TWW_Standard_DB::SetAll(int mode) {
  std::vector<bool> ticks;
  for (int i = 0; i < charts_->count(); ++i)
    ticks.push_back(mode < 0 ? charts_->item(i)->checkState() != Qt::Checked : mode > 0);
  SetTicks(ticks, mode < 0   ? "Inverting the selection"
                  : mode > 0 ? "Selecting all"
                             : "Unselecting all");
  // Clears a message left by a criteria selection, whose count no longer holds.
  status_->clearMessage();
}

void TWW_Standard_DB::UpdateCounts() {
  int ticked = 0;
  for (int i = 0; i < charts_->count(); ++i)
    ticked += charts_->item(i)->checkState() == Qt::Checked;
  // Get is enabled only while at least one chart is ticked.
  get_->setEnabled(ticked > 0);
  counts_->setText(QString(" %1 charts    %2 selected").arg(charts_->count()).arg(ticked));
}

void SelectStandardCharts(QWidget* parent, std::vector<chartdata::TChartRecord>& list) {
  const std::string folder = common::DataFolder();
  // With no standard database in the data folder, no dialog appears and `list` is unchanged.
  if (!chartdata::StandardDbPresent(folder)) return;
  TWW_Standard_DB dialog(folder + std::string(chartdata::StandardDbFile), parent);
  // On Cancel `list` stays as it was; on accept the selected charts go after its existing entries.
  if (dialog.exec() != QDialog::Accepted) return;
  list.insert(list.end(), dialog.Selected().begin(), dialog.Selected().end());
}

}  // namespace chartdata_ui
