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

namespace chartdata_ui {

TWW_Standard_DB::TWW_Standard_DB(const std::string& file, QWidget* parent) : QDialog(parent) {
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

  const chartdata::TChartFileContents contents = chartdata::ReadChartFile(file);
  records_ = contents.Records;
  QStringList names;
  for (const auto& r : records_)
    names << QString::fromStdString(common::Win1251ToUtf8(r.Name.View()));
  charts_->addItems(names);
  for (int i = 0; i < charts_->count(); ++i) charts_->item(i)->setCheckState(Qt::Unchecked);

  connect(select, &QPushButton::clicked, this, [this] { SelectByCriteria(true); });
  connect(unselect, &QPushButton::clicked, this, [this] { SelectByCriteria(false); });
  connect(all, &QPushButton::clicked, this, [this] { SetAll(1); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(0); });
  connect(inverse, &QPushButton::clicked, this, [this] { SetAll(-1); });
  connect(charts_, &QListWidget::itemChanged, this, [this] { UpdateCounts(); });
  connect(get_, &QPushButton::clicked, this, [this] {
    selected_.clear();
    for (int i = 0; i < charts_->count(); ++i)
      if (charts_->item(i)->checkState() == Qt::Checked)
        selected_.push_back(records_[static_cast<std::size_t>(i)]);
    accept();
  });
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &TWW_Standard_DB::UpdateCounts);
  timer->start(300);
  UpdateCounts();
}

void TWW_Standard_DB::SelectByCriteria(bool tick) {
  std::vector<std::string> names, categories;
  std::vector<bool> ticks;
  for (const auto& r : records_) names.push_back(r.Name.Str());
  for (int i = 0; i < charts_->count(); ++i)
    ticks.push_back(charts_->item(i)->checkState() == Qt::Checked);
  for (int i = 0; i < categories_->count(); ++i)
    if (categories_->item(i)->checkState() == Qt::Checked)
      categories.push_back(categories_->item(i)->text().toStdString());
  const int count = chartdata::TickByCategory(names, ticks, categories, tick);
  const QSignalBlocker block(charts_);
  for (int i = 0; i < charts_->count(); ++i)
    charts_->item(i)->setCheckState(ticks[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                       : Qt::Unchecked);
  UpdateCounts();
  status_->showMessage(QString::number(count) +
                       (tick ? " charts selected by criteria" : " charts unselected by criteria"));
}

void TWW_Standard_DB::SetAll(int mode) {
  const QSignalBlocker block(charts_);
  for (int i = 0; i < charts_->count(); ++i) {
    QListWidgetItem* item = charts_->item(i);
    const bool on = mode < 0 ? item->checkState() != Qt::Checked : mode > 0;
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  status_->clearMessage();
  UpdateCounts();
}

void TWW_Standard_DB::UpdateCounts() {
  int ticked = 0;
  for (int i = 0; i < charts_->count(); ++i)
    ticked += charts_->item(i)->checkState() == Qt::Checked;
  get_->setEnabled(ticked > 0);
  counts_->setText(QString(" %1 charts    %2 selected").arg(charts_->count()).arg(ticked));
}

void SelectStandardCharts(QWidget* parent, std::vector<chartdata::TChartRecord>& list) {
  const std::string folder = common::DataFolder();
  if (!chartdata::StandardDbPresent(folder)) return;
  TWW_Standard_DB dialog(folder + std::string(chartdata::StandardDbFile), parent);
  if (dialog.exec() != QDialog::Accepted) return;
  list.insert(list.end(), dialog.Selected().begin(), dialog.Selected().end());
}

}  // namespace chartdata_ui
