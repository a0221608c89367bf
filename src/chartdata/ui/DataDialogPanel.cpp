// The database panel of the data entry dialog: the chart file whose records
// are listed, "Find", "Export Record", "New DB" and "Add to DB", and the
// panel's place remembered between openings.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include "chartdata/ChartFileLoader.h"
#include "chartdata/ChartFileWriter.h"
#include "chartdata/ui/ChartFileLists.h"
#include "chartdata/ui/DataDialog.h"
#include "chartdata/ui/FindRecordDialog.h"
#include "common/CodePages.h"
#include "common/Folders.h"
#include "common/ui/UserFolders.h"

namespace chartdata_ui {
namespace {

QString FromWin(std::string_view s) { return QString::fromStdString(common::Win1251ToUtf8(s)); }

// Where the panel was when the dialog last closed, for the program's run.
struct TPanelMemory {
  QString Folder;
  QString File;
  int Record = -1;
};
TPanelMemory& PanelMemory() {
  static TPanelMemory memory;
  return memory;
}

}  // namespace

TDATA_DLG::~TDATA_DLG() { RememberPanel(); }

void TDATA_DLG::RestorePanel() {
  const TPanelMemory& m = PanelMemory();
  if (m.Folder.isEmpty() || !Lists->SetFolder(m.Folder))
    Lists->SetFolder(QString::fromStdString(common::DataFolder()));
  if (m.File.isEmpty() || !Lists->SelectFile(m.File)) return;
  OpenChartFile(m.File);
  if (m.Record >= 0 && m.Record < Records->count()) Records->setCurrentRow(m.Record);
}

void TDATA_DLG::RememberPanel() {
  TPanelMemory& m = PanelMemory();
  m.Folder = Lists->Folder();
  m.File = DbFile->text();
  m.Record = m.File.isEmpty() ? -1 : Records->currentRow();
}

void TDATA_DLG::OpenChartFile(const QString& path) {
  Lists->SelectFile(path);
  DbFile->setText(path);
  records_.clear();
  unread_ = 0;
  if (chartdata::GetChartFileKind(path.toStdString()) != chartdata::ChartKindNone) {
    chartdata::TChartFileContents contents = chartdata::ReadChartFile(path.toStdString());
    for (chartdata::TChartRecord& r : contents.Records) r.FromFile = 1;
    records_ = std::move(contents.Records);
    unread_ = contents.Unread.size();
  }
  ShowRecords();
  PeriodicUpdate();
}

void TDATA_DLG::FindClicked() {
  QString file;
  int record = -1;
  if (!FindChartRecord(this, Lists->Folder(), file, record)) return;
  OpenChartFile(file);
  Records->setCurrentRow(record);
  Records->setFocus();
  Glide->Start(Records->mapToGlobal(QPoint(Records->width() / 2, 5)));
}

void TDATA_DLG::NewDb() {
  // The panel's folder when a file can be made there (the shipped charts of
  // an installed copy are read-only), else the user's own folder.
  const QFileInfo here(Lists->Folder());
  const QString start =
      here.isDir() && here.isWritable()
          ? Lists->Folder()
          : QString::fromStdString(common_ui::UserFolder(common::TUserFolderKind::Data));
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, "New DB", start,
      "Quintara (*.qnt);;Vellmar Windows (*.wdd);;Tarvex (*.tsj);;Vellmar Dos (*.ddd)", &filter);
  if (path.isEmpty()) return;
  if (chartdata::GetChartFileKind(path.toStdString()) == chartdata::ChartKindNone)
    path += filter.section("(*", 1).chopped(1);  // the chosen kind's extension
  const chartdata::TWriteResult made = chartdata::WriteChartFile({}, path.toStdString());
  if (!made.Ok()) {
    QMessageBox::warning(this, "New DB", QString::fromStdString(made.Error));
    return;
  }
  Lists->SetFolder(QFileInfo(path).absolutePath());
  OpenChartFile(path);
}

void TDATA_DLG::ShowRecords() {
  Records->clear();
  for (const chartdata::TChartRecord& r : records_) Records->addItem(FromWin(r.Name.View()));
  if (!records_.empty()) Records->setCurrentRow(0);
}

void TDATA_DLG::ExportRecord() {
  const int row = Records->currentRow();
  if (row < 0 || row >= static_cast<int>(records_.size())) return;
  SetRecord(records_[static_cast<std::size_t>(row)]);
}

bool TDATA_DLG::AddToDb() {
  const QString path = DbFile->text();
  if (path.isEmpty()) return false;
  // The file is written again from the list: records that could not be read
  // are not in it and would be lost.
  if (unread_ > 0) {
    QMessageBox::warning(this, "Add to DB",
                         QString("%1 record(s) of %2 could not be read. Writing the file again "
                                 "would lose them, so the chart is not added to it; add it to "
                                 "another file (\"New DB\").")
                             .arg(unread_)
                             .arg(path));
    return false;
  }
  chartdata::TChartRecord r = Record();
  r.FromFile = 0;
  r.Status = 0;
  std::vector<chartdata::TChartRecord> all = records_;
  all.push_back(r);
  const chartdata::TWriteResult written = chartdata::WriteChartFile(all, path.toStdString());
  if (!written.Ok()) {
    QMessageBox::warning(this, "Add to DB", QString::fromStdString(written.Error));
    return false;
  }
  records_ = std::move(all);
  ShowRecords();
  return true;
}

}  // namespace chartdata_ui
