/*
 * A Qt widget that browses folders and lists the chart files in the folder it shows. A combo box
 * offers starting places, and a list shows the chain from the root down to the current folder,
 * followed by its subfolders. A second list holds the chart file names of that folder. SetFolder
 * stores the cleaned folder and rebuilds everything through ShowFolder. Signals folderChosen and
 * fileChosen are emitted only on user actions; programmatic rebuilding and selection are kept
 * silent with signal blockers.
 */
#include "chartdata/ui/ChartFileLists.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include "chartdata/ChartFileLoader.h"
#include "common/Folders.h"
#include "common/ui/UserFolders.h"

namespace chartdata_ui {
namespace {

// Folder items keep their full path here, while the text carries indentation.
constexpr int PathRole = Qt::UserRole;

// Cleaned absolute paths let folder_, combo data and file locations be compared as strings.
QString Clean(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

}  // namespace

QStringList ChartFilesIn(const QString& folder) {
  QStringList names;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : entries)
    if (chartdata::GetChartFileKind(QFile::encodeName(f.fileName()).toStdString()) !=
        chartdata::ChartKindNone)
      names << f.fileName();
  return names;
}

TChartFileLists::TChartFileLists(QWidget* parent) : QWidget(parent) {
  Drives = new QComboBox;
  Folders = new QListWidget;
  Files = new QListWidget;
  path_ = new QLabel;
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel("  Fixed DB Files");
  layout->addWidget(title_);
  layout->addWidget(Drives);
  layout->addWidget(Folders, 3);
  layout->addWidget(path_);
  layout->addWidget(Files, 2);

  auto addPlace = [this](const QString& text, const QString& folder) {
    // Missing or empty places are skipped, and a cleaned path already listed is not added again.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    const QString clean = Clean(folder);
    if (Drives->findData(clean) < 0) Drives->addItem(text, clean);
  };
  addPlace("Home (" + QDir::homePath() + ")", QDir::homePath());
  addPlace("My chart files",
           QString::fromStdString(common_ui::UserFolder(common::TUserFolderKind::Data)));
  addPlace("Shipped charts", QString::fromStdString(common::DataFolder()));
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) addPlace(volume.rootPath(), volume.rootPath());

  connect(Drives, &QComboBox::activated, this, [this](int i) {
    // A place that is no longer a folder changes nothing and emits nothing.
    if (SetFolder(Drives->itemData(i).toString())) emit folderChosen(folder_);
  });
  connect(Folders, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { FolderActivated(Folders->row(item)); });
  connect(Files, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 comes from a cleared list and is ignored.
    if (row >= 0) emit fileChosen(CurrentFile());
  });
}

bool TChartFileLists::SetFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  folder_ = Clean(folder);
  ShowFolder();
  return true;
}

void TChartFileLists::ShowFolder() {
  // Blocking keeps clearing and refilling the lists from emitting fileChosen.
  const QSignalBlocker blockFolders(Folders);
  const QSignalBlocker blockFiles(Files);
  Folders->clear();
  Files->clear();
  path_->setText(folder_);

  // The place the folder lies in: the one with the longest path above it.
  int place = -1;
  qsizetype longest = -1;
  for (int i = 0; i < Drives->count(); ++i) {
    const QString root = Drives->itemData(i).toString();
    const bool above =
        folder_ == root || folder_.startsWith(root.endsWith('/') ? root : root + '/');
    // With roots "/" and "/home/u", the folder /home/u/charts picks /home/u because it is longer;
    // with no match the combo shows no item.
    if (above && root.size() > longest) place = i, longest = root.size();
  }
  {
    const QSignalBlocker blockDrives(Drives);
    Drives->setCurrentIndex(place);
  }

  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  QStringList chain;
  for (QDir d(folder_);;) {
    chain.prepend(d.absolutePath());
    // cdUp fails at the root, which ends the chain, and prepending puts the root first.
    if (!d.cdUp()) break;
  }
  for (int i = 0; i < chain.size(); ++i) {
    const QString name = i == 0 ? chain[i] : QFileInfo(chain[i]).fileName();
    // Each level is indented two spaces deeper; the root shows its full path and the current
    // folder comes last.
    auto* item = new QListWidgetItem(open, QString(i * 2, ' ') + name);
    item->setData(PathRole, chain[i]);
    Folders->addItem(item);
  }
  Folders->setCurrentRow(Folders->count() - 1);
  const QFileInfoList subfolders =
      QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& sub : subfolders) {
    // Subfolders sit one level below the current folder and use the closed icon.
    auto* item = new QListWidgetItem(closed, QString(chain.size() * 2, ' ') + sub.fileName());
    item->setData(PathRole, sub.absoluteFilePath());
    Folders->addItem(item);
  }
  Files->addItems(ChartFilesIn(folder_));
}

void TChartFileLists::FolderActivated(int row) {
  if (row < 0) return;
  // SetFolder checks again that the path is still a folder.
  if (SetFolder(Folders->item(row)->data(PathRole).toString())) emit folderChosen(folder_);
}

void TChartFileLists::HideFiles() {
  // Drives and Folders stay visible, leaving only folder picking.
  Files->hide();
  path_->hide();
  title_->hide();
}

bool TChartFileLists::SelectFile(const QString& path) {
  const QFileInfo info(path);
  // Switching folders here emits no folderChosen.
  if (Clean(info.absolutePath()) != folder_ && !SetFolder(info.absolutePath())) return false;
  const QList<QListWidgetItem*> found = Files->findItems(info.fileName(), Qt::MatchExactly);
  if (found.isEmpty()) return false;
  // Selecting silently means the caller gets no fileChosen; a missing or non-chart file returns
  // false.
  const QSignalBlocker block(Files);
  Files->setCurrentItem(found.front());
  return true;
}

QString TChartFileLists::CurrentFile() const {
  const QListWidgetItem* item = Files->currentItem();
  return item ? QDir(folder_).filePath(item->text()) : QString();
}

void TChartFileLists::Refresh() {
  // The full path is kept because ShowFolder clears the list; a file that has gone simply ends up
  // unselected.
  const QString current = CurrentFile();
  ShowFolder();
  if (!current.isEmpty()) SelectFile(current);
}

}  // namespace chartdata_ui
