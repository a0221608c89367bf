#pragma once
// The place, folder and file lists of the data entry dialog's database panel
// ("  Fixed DB Files"): a list of places to start from (the home folder, the
// user's and the shipped chart folders, the mounted volumes: what drives are
// elsewhere), the folder list (the path from the root down to the current
// folder, then its subfolders; activating a line goes there) and the chart
// files of the current folder (*.QNT, *.DDD, *.TSJ, *.WDD in any case).

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;

namespace chartdata_ui {

// The chart files of a folder (names only), sorted without regard to case.
QStringList ChartFilesIn(const QString& folder);

class TChartFileLists : public QWidget {
  Q_OBJECT
 public:
  explicit TChartFileLists(QWidget* parent = nullptr);

  // Moves to a folder (false, and nothing changed, when it is not one).
  bool SetFolder(const QString& folder);
  QString Folder() const { return folder_; }
  // Moves to the file's folder and selects it, without signalling a choice;
  // false when the file is not listed there.
  bool SelectFile(const QString& path);
  // The selected file's path, or empty.
  QString CurrentFile() const;
  // Lists the current folder again (after a file was made).
  void Refresh();
  // Without the file list: the places and folders only.
  void HideFiles();

  QComboBox* Drives;
  QListWidget* Folders;
  QListWidget* Files;

 signals:
  // The user chose a file in the file list.
  void fileChosen(const QString& path);
  // The user went to another folder (a place or a folder line).
  void folderChosen(const QString& folder);

 private:
  void ShowFolder();
  void FolderActivated(int row);

  QString folder_;
  QLabel* path_;
  QLabel* title_;
};

}  // namespace chartdata_ui
