#pragma once
// The record finder ("Find Record"): the chart files under a folder, those
// holding a chart whose name matches the search text marked, and the
// records of the chosen file.

#include <QDialog>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace chartdata_ui {

class TChartFileLists;

class TD_FindRecord : public QDialog {
  Q_OBJECT
 public:
  explicit TD_FindRecord(const QString& folder, QWidget* parent = nullptr);

  void Scan();  // lists the chart files under the folder
  // The progress window (with "Break") shows on a scan longer than this.
  int ProgressDelayMs = 300;
  void Find();  // marks the files that hold a match
  void Next();  // selects the next matching record

  QLineEdit* SearchText() const { return search_; }
  QListWidget* Files() const { return files_; }
  QListWidget* Records() const { return records_; }
  TChartFileLists* Lists() const { return lists_; }  // places and folders
  QLabel* ScanNote() const { return scanNote_; }     // says when a scan was stopped
  QString ChosenFile() const;
  int ChosenRecord() const;

 private:
  void ShowFile(int row);

  QLineEdit* folder_;
  TChartFileLists* lists_;
  QLineEdit* search_;
  QComboBox* mode_;
  QCheckBox* caseSensitive_;
  QListWidget* files_;
  QListWidget* records_;
  QLabel* scanNote_;
  std::vector<std::string> paths_;
  std::vector<std::string> names_;
  bool scanning_ = false;
};

// Runs the finder; true on OK with a file and a record chosen.
bool FindChartRecord(QWidget* parent, const QString& folder, QString& file, int& record);

}  // namespace chartdata_ui
