#pragma once
// The converter window: the source format list with its file masks, a folder
// tree (opened at and scrolled to the folder whose files are listed, with
// that folder's path written under it) and the file list of the folder,
// which reads a file on a click, on Enter and as the arrow keys move
// through it, the names of the charts read, the
// "Errors " group (shown only when there are errors), the status bar with
// the number of records, and the two conversions. Everything it shows and
// does comes from converter::TConverterSession.

#include <QMainWindow>
#include <QString>
#include <functional>

#include "converter/ConverterSession.h"

class QFileSystemModel;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeView;

namespace converter {

class TFormSolarFireConvert : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFormSolarFireConvert(QWidget* parent = nullptr);

  // Shows `folder` in the folder tree and its files in the file list.
  void SetFolder(const QString& folder);
  QString Folder() const { return folder_; }

  // Reads a file as a click, Enter or an arrow key in the file list does.
  void ReadFile(const QString& path);

  // The name to save to, asked from the user; an empty result cancels.
  // Arguments: caption, proposed name, filter. Tests replace it.
  std::function<QString(const QString&, const QString&, const QString&)> AskSaveName;
  // Shows an input/output error. Tests replace it.
  std::function<void(const QString&)> ShowError;

  const TConverterSession& Session() const { return session_; }
  QListWidget* FormatList() const { return formats_; }
  QListWidget* FileList() const { return files_; }
  QTreeView* FolderTree() const { return folders_; }
  QLabel* FolderPath() const { return folderPath_; }
  QListWidget* NamesList() const { return names_; }
  QListWidget* ErrorList() const { return errors_; }
  QGroupBox* ErrorBox() const { return errorBox_; }
  QPushButton* QuintaraButton() const { return toQuintara_; }
  QPushButton* ZetButton() const { return toZet_; }

 private slots:
  void FormatChanged();
  void FileClicked(QListWidgetItem* item);
  void ConvertToQuintara();
  void ConvertToZet();

 private:
  TSourceFormat ChosenFormat() const;
  void RefreshFiles();
  void ShowFolderInTree();
  void ShowSession();
  void Convert(const QString& caption, const QString& extension, const QString& filter,
               bool quintara);

  TConverterSession session_;
  QString folder_;
  QListWidget* formats_ = nullptr;
  QFileSystemModel* folderModel_ = nullptr;
  QTreeView* folders_ = nullptr;
  QLabel* folderPath_ = nullptr;  // the folder whose files are listed, in full
  QListWidget* files_ = nullptr;
  QListWidget* names_ = nullptr;
  QGroupBox* errorBox_ = nullptr;
  QListWidget* errors_ = nullptr;
  QPushButton* toQuintara_ = nullptr;
  QPushButton* toZet_ = nullptr;
};

}  // namespace converter
