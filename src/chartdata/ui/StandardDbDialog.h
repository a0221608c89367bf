#pragma once
// The standard database browser ("Data Base"): every chart of Tyb_db.qnt,
// ticked by hand or by category; "Get selected charts" hands the ticked
// charts back.

#include <QDialog>
#include <string>
#include <vector>

#include "chartdata/ChartRecord.h"

class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace chartdata_ui {

class TWW_Standard_DB : public QDialog {
  Q_OBJECT
 public:
  // The progress window shows on work that runs longer than progressDelayMs.
  explicit TWW_Standard_DB(const std::string& file, QWidget* parent = nullptr,
                           int progressDelayMs = 300);

  QListWidget* Charts() const { return charts_; }
  QListWidget* Categories() const { return categories_; }
  QPushButton* GetSelected() const { return get_; }
  // The ticked charts, in file order (valid after "Get selected charts").
  const std::vector<chartdata::TChartRecord>& Selected() const { return selected_; }

  void SelectByCriteria(bool tick);
  void SetAll(int mode);  // 1 tick, 0 untick, -1 flip

 private:
  void UpdateCounts();
  void SetTicks(const std::vector<bool>& ticks, const QString& text);

  std::vector<chartdata::TChartRecord> records_;
  std::vector<chartdata::TChartRecord> selected_;
  QListWidget* charts_;
  QListWidget* categories_;
  QPushButton* get_;
  QStatusBar* status_;
  QLabel* counts_;
  int progressDelayMs_;
};

// Shows the browser on the standard database in the program folder and
// appends the charts ticked on "Get selected charts" to `list`. Nothing
// happens when the database is missing.
void SelectStandardCharts(QWidget* parent, std::vector<chartdata::TChartRecord>& list);

}  // namespace chartdata_ui
