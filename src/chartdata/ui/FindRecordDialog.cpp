/*
 * Lists the chart files found under a folder, marks those holding a record whose name matches the
 * search text, and lists the records of the chosen file. Scan fills paths_ and files_ row for row,
 * and Find and ShowFile index paths_ by those rows. ShowFile fills names_ and records_ row for
 * row, so a match index from Next is a row of records_. Search text is converted to Win1251 before
 * matching, the code page the names are kept in. FindChartRecord scans before showing the dialog
 * and reads the chosen file and row after OK.
 */
#include "chartdata/ui/FindRecordDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/StandardDatabase.h"
#include "chartdata/ui/ChartFileLists.h"
#include "common/CodePages.h"
#include "common/ui/ProgressWindow.h"

namespace chartdata_ui {
namespace {

// Follows the order of the items the constructor adds: the first is "Beginning with", and every
// other index counts as containing.
chartdata::TMatchMode Mode(const QComboBox* box) {
  return box->currentIndex() == 0 ? chartdata::TMatchMode::BeginningWith
                                  : chartdata::TMatchMode::Containing;
}

}  // namespace

TD_FindRecord::TD_FindRecord(const QString& folder, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Find Record");
  folder_ = new QLineEdit(folder);
  search_ = new QLineEdit;
  mode_ = new QComboBox;
  mode_->addItems({"Beginning with", "Containing the fragment"});
  caseSensitive_ = new QCheckBox("Case sensitive");
  files_ = new QListWidget;
  records_ = new QListWidget;
  auto* scan = new QPushButton("Scan");
  auto* find = new QPushButton("Find");
  auto* next = new QPushButton("Next");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

  lists_ = new TChartFileLists;
  lists_->HideFiles();
  lists_->SetFolder(folder);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lists_, 0, 0, 5, 1);
  grid->addWidget(new QLabel("Folder"), 0, 1);
  grid->addWidget(folder_, 0, 2, 1, 3);
  grid->addWidget(scan, 0, 5);
  grid->addWidget(new QLabel("Search"), 1, 1);
  grid->addWidget(search_, 1, 2);
  grid->addWidget(mode_, 1, 3);
  grid->addWidget(caseSensitive_, 1, 4);
  grid->addWidget(find, 1, 5);
  grid->addWidget(new QLabel("Chart files"), 2, 1, 1, 2);
  grid->addWidget(new QLabel("   Record of DB"), 2, 3, 1, 2);
  grid->addWidget(files_, 3, 1, 1, 2);
  grid->addWidget(records_, 3, 3, 1, 2);
  grid->addWidget(next, 3, 5, Qt::AlignTop);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(2, 2);
  grid->setColumnStretch(4, 2);
  scanNote_ = new QLabel;
  scanNote_->setWordWrap(true);
  scanNote_->hide();
  grid->addWidget(scanNote_, 4, 1, 1, 5);
  grid->addWidget(buttons, 5, 0, 1, 6);
  resize(1080, 480);

  connect(scan, &QPushButton::clicked, this, &TD_FindRecord::Scan);
  // Going to another folder in the lists scans it; a folder typed in moves
  // the lists there.
  connect(lists_, &TChartFileLists::folderChosen, this, [this](const QString& chosen) {
    folder_->setText(chosen);
    Scan();
  });
  connect(folder_, &QLineEdit::editingFinished, this, [this] {
    // Only a typed folder that differs from the one the lists show moves them.
    if (folder_->text() != lists_->Folder()) lists_->SetFolder(folder_->text());
  });
  connect(find, &QPushButton::clicked, this, &TD_FindRecord::Find);
  connect(next, &QPushButton::clicked, this, &TD_FindRecord::Next);
  connect(files_, &QListWidget::currentRowChanged, this, &TD_FindRecord::ShowFile);
  connect(records_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) records_->setToolTip(records_->item(row)->text());
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A scan of a large tree (a whole disk) shows the progress window, whose
// "Break" stops it with the files found so far.
void TD_FindRecord::Scan() {
  // processEvents below can deliver another Scan, from the button or from a folder chosen in the
  // lists, while the listing runs; this flag drops it.
  if (scanning_) return;
  scanning_ = true;
  files_->clear();
  records_->clear();
  const QString folder = folder_->text();
  QElapsedTimer running;
  QElapsedTimer sinceBreath;
  running.start();
  sinceBreath.start();
  bool shown = false;
  paths_ = chartdata::ListChartFiles(folder.toStdString(), [&] {
    // The progress window appears only once the scan has run ProgressDelayMs (300 by default), so
    // a shorter scan never shows it; events are pumped every 15 ms either way to keep the dialog
    // responsive.
    if (!shown && running.elapsed() >= ProgressDelayMs) {
      common_ui::ShowProgress("Find Record", "Searching the chart files below " + folder, true);
      shown = true;
      QApplication::processEvents();
    } else if (sinceBreath.elapsed() >= 15) {
      QApplication::processEvents();
      sinceBreath.start();
    }
    // Break counts only after the progress window is up; returning false asks the listing to stop.
    return !(shown && common_ui::BreakRequested());
  });
  // Checked again after the listing so the note below can tell a stopped scan from a finished one.
  const bool stopped = shown && common_ui::BreakRequested();
  if (shown) common_ui::CloseProgress();
  for (const std::string& p : paths_) files_->addItem(QString::fromStdString(p));
  scanNote_->setText(stopped ? "The search was stopped: not every folder below " + folder +
                                   " was searched."
                             : QString());
  scanNote_->setVisible(stopped);
  scanning_ = false;
}

void TD_FindRecord::Find() {
  const std::string text = common::Utf8ToWin1251(search_->text().toStdString());
  for (int i = 0; i < files_->count(); ++i) {
    const bool hit = chartdata::ChartFileHasMatch(paths_[static_cast<std::size_t>(i)], text,
                                                  Mode(mode_), caseSensitive_->isChecked());
    QListWidgetItem* item = files_->item(i);
    // A hit gets a red dot of radius 4 centred at (6, 6) in a 12-pixel square; a miss gets no
    // icon, and Qt::UserRole keeps the same result.
    item->setIcon(hit ? QIcon(QPixmap::fromImage([] {
      QImage dot(12, 12, QImage::Format_ARGB32);
      dot.fill(Qt::transparent);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
          if ((x - 6) * (x - 6) + (y - 6) * (y - 6) <= 16) dot.setPixelColor(x, y, Qt::red);
      return dot;
    }()))
                      : QIcon());
    item->setData(Qt::UserRole, hit);
    // Each file is opened in turn, so events are pumped after every one to keep the window
    // redrawn.
    QApplication::processEvents();
  }
}

void TD_FindRecord::ShowFile(int row) {
  records_->clear();
  names_.clear();
  if (row < 0 || row >= static_cast<int>(paths_.size())) return;
  const chartdata::TChartFileContents contents =
      chartdata::ReadChartFile(paths_[static_cast<std::size_t>(row)]);
  for (const auto& r : contents.Records) {
    // names_ keeps the Win1251 names for matching, while the list shows them converted to UTF-8.
    names_.push_back(r.Name.Str());
    records_->addItem(QString::fromStdString(common::Win1251ToUtf8(r.Name.View())));
  }
  if (!search_->text().isEmpty()) {
    // With a search text, clearing the selection makes Next start at row 0 and select the first
    // match; with no match nothing is selected and ChosenRecord stays -1.
    records_->setCurrentRow(-1);
    Next();
  } else if (records_->count() > 0) {
    records_->setCurrentRow(0);
  }
}

void TD_FindRecord::Next() {
  if (search_->text().isEmpty()) return;
  // The search starts just after the current row; when nothing is found the selection stays.
  const int found = chartdata::NextMatchingName(
      names_, records_->currentRow() + 1, common::Utf8ToWin1251(search_->text().toStdString()),
      Mode(mode_), caseSensitive_->isChecked());
  if (found >= 0) records_->setCurrentRow(found);
}

QString TD_FindRecord::ChosenFile() const {
  const int row = files_->currentRow();
  return row >= 0 ? files_->item(row)->text() : QString();
}

int TD_FindRecord::ChosenRecord() const { return records_->currentRow(); }

bool FindChartRecord(QWidget* parent, const QString& folder, QString& file, int& record) {
  TD_FindRecord dialog(folder, parent);
  // Scanning before exec fills the file list as the dialog opens.
  dialog.Scan();
  if (dialog.exec() != QDialog::Accepted) return false;
  // Cancel, an empty list, or no chosen file or record all return false and leave file and record
  // untouched.
  if (dialog.Files()->count() == 0 || dialog.Records()->count() == 0 ||
      dialog.ChosenFile().isEmpty() || dialog.ChosenRecord() < 0)
    return false;
  file = dialog.ChosenFile();
  record = dialog.ChosenRecord();
  return true;
}

}  // namespace chartdata_ui
