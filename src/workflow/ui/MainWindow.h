#pragma once
// TForm1, "KVTL": the research module's main window. It owns one study
// (workflow::TStudy) and only shows and drives it: the page control leads
// through the steps of a study, the 500 ms timer derives every enabled state
// and status text from the study, and long operations hand the window's
// event loop a breath every few milliseconds through the study's callbacks.
//
// Windows that are built elsewhere (the model generator and editor, the
// network read/write dialogs, the weights window) plug in through Hooks();
// the guided demonstration is there from the start (a test may replace it).
// The network diagram goes into NetworkDiagramHost() and repaints on
// networkChanged().

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "natal/EventRecord.h"
#include "workflow/ui/StudyHeader.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;

namespace workflow_ui {

class TBusyAnimation;
class TCaptionBanner;
class TDataDistributionBox;
class TGaugeBox;
class TGroupListModel;
class TSpanPlot;
class TTextBox;
class TTimeDistributionBox;
class TWKestrovaReliab;
class TForm1;

// Events made by a model dialog; nothing when it was cancelled.
using TModelDialogFn = std::function<std::optional<std::vector<natal::TEvRecord>>(TForm1&)>;
using TWindowFn = std::function<void(TForm1&)>;

struct TForm1Hooks {
  TModelDialogFn Generator;  // its events replace the model
  TModelDialogFn Editor;     // its events are appended to the model
  TWindowFn ReadNN, WriteNN, Weights, Demonstration;
};

// The controls, for the hooks and the tests.
struct TForm1Controls {
  QTabWidget* PageControl = nullptr;
  TCaptionBanner* Banner = nullptr;
  // "Step 1: Load Natal Charts"
  QWidget* Step1Panel = nullptr;
  QPushButton* ReadCharts = nullptr;  // SpeedButton1
  QPushButton* Clear = nullptr;       // BitBtn2
  QPushButton* Delete = nullptr;      // BitBtn1 (Click4)
  QToolButton* Demonstration = nullptr;
  QPushButton* DelDouble = nullptr;  // SpeedButton10
  QFrame* CloseFrame = nullptr;
  QPushButton* DeleteClose = nullptr;  // BitBtn3
  QDoubleSpinBox* DTMin = nullptr;     // "dT Min="
  QProgressBar* CloseProgress = nullptr;
  QListWidget* Charts = nullptr;  // ListBox5
  TTextBox* ChartStatus = nullptr;
  TDataDistributionBox* DataDistribution = nullptr;
  QToolButton* TMinTMax = nullptr;       // SpeedButton11
  QPushButton* DeleteOutside = nullptr;  // SpeedButton12
  QLabel* MouseMoment = nullptr;
  QToolButton* LoadDetails = nullptr;  // "Details": the records the last load skipped
  TTimeDistributionBox* TimeDistribution = nullptr;
  QStatusBar* StatusBar = nullptr;
  // "Step 2: Create Neuro Net"
  QWidget* Step2Panel = nullptr;
  QToolButton* Generator = nullptr;     // SpeedButton2
  QToolButton* OpenModel = nullptr;     // SpeedButton13
  QToolButton* Editor = nullptr;        // SpeedButton14
  QToolButton* DeleteEvents = nullptr;  // BitBtn17
  QToolButton* ClearModel = nullptr;    // SpeedButton16
  QPushButton* ReadNN = nullptr;
  QPushButton* WriteNN = nullptr;
  QListWidget* Models = nullptr;
  QGroupBox* NetworkDiagram = nullptr;  // "Neure Net"
  QSpinBox* NHidden = nullptr;          // SpinEdit1
  QComboBox* Scheme = nullptr;          // ComboBox1, "Sheme"
  TTextBox* EventsCount = nullptr;
  // "Step 3,4: Create Control Group and Learning NN"
  QPushButton* CreateGroups = nullptr;  // BitBtn1
  QPushButton* Learn = nullptr;         // SpeedButton3
  QPushButton* Break = nullptr;         // SpeedButton4
  QPushButton* RandomizeNN = nullptr;   // SpeedButton5
  QSpinBox* TestGroup = nullptr;        // "Test Group="
  QSpinBox* Recalculate = nullptr;      // "Recalculate after"
  QComboBox* Mix = nullptr;
  TTextBox* StepCounter = nullptr;
  QGroupBox* GroupBoxes[4] = {};  // in workflow::TGroup order
  QListView* GroupLists[4] = {};  // ListBox1, ListBox2, ListBox3, ListBox4
  TTextBox* WTexts[4] = {};
  TGaugeBox* Gauges[4] = {};  // PaintBox4, PaintBox7, PaintBox5, PaintBox8
  TTextBox* LearningReliability = nullptr;
  TTextBox* TestReliability = nullptr;
  QSplitter* YesSplitter = nullptr;  // Splitter2
  QSplitter* NoSplitter = nullptr;   // Splitter3
  QPushButton* Options = nullptr;    // BitBtn7
  QPushButton* DontKnow = nullptr;   // BitBtn15
  QPushButton* Weights = nullptr;
  QPushButton* SaveReport = nullptr;
  QPushButton* RandomizeTesting = nullptr;  // SpeedButton6
  QDoubleSpinBox* RandomizeDT = nullptr;    // "dT="
  TBusyAnimation* Animation = nullptr;
  QLabel* StepWarning = nullptr;           // why "Step 4" cannot run (stale groups, no network)
  QToolButton* ShowReliability = nullptr;  // SpeedButton8
  // "Analyze"
  QTabWidget* AnalyzePages = nullptr;  // PageControl2, shown once a network exists
  QLabel* AnalyzeWaiting = nullptr;    // what the pages wait for while hidden
  QLabel* AnalyzeWarning = nullptr;    // why "Analyze" and "Calculate" cannot run
  // "Analyze a List of Charts"
  QPushButton* LoadAnalysisCharts = nullptr;  // BitBtn4, "Load Charts"
  QPushButton* ClearAnalysis = nullptr;       // BitBtn5, "Clear"
  QPushButton* Analyze = nullptr;             // BitBtn6
  QListWidget* AnalysisList = nullptr;        // ListBox7
  QLabel* AnalysisStatus = nullptr;           // what the last load read
  // "Analyze Natal Time Span"
  QPushButton* TMin = nullptr;  // BitBtn10
  QPushButton* TMax = nullptr;  // BitBtn11
  QLabel* TMinText = nullptr;
  QLabel* TMaxText = nullptr;
  QSpinBox* NPoints = nullptr;       // "N Points", 10..50000
  QPushButton* Calculate = nullptr;  // BitBtn12
  QLabel* SpanMoment = nullptr;      // the moment under the mouse
  TSpanPlot* SpanPlot = nullptr;     // PaintBox3
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // `seed` seeds the study, and through it every group the window makes: the
  // program passes workflow::ClockSeed(); the default gives a window whose
  // groups and runs repeat (tests, screenshots).
  explicit TForm1(QWidget* parent = nullptr, std::uint64_t seed = 1);
  ~TForm1() override;

  workflow::TStudy& Study() { return study_; }
  const TForm1Controls& Controls() const { return c_; }
  TForm1Hooks& Hooks() { return hooks_; }
  TWKestrovaReliab& ReliabilityWindow() { return *reliab_; }
  QWidget* NetworkDiagramHost() const;
  QTimer* Timer1() const { return timer_; }
  // A long operation (groups, learning, "I don't know" level ...) is running.
  bool Busy() const { return busy_ > 0; }

  // The program's arguments without the program name; the first two name a
  // chart file and a model file, loaded when the window is first shown.
  void SetCommandLine(QStringList arguments) { arguments_ = std::move(arguments); }

  // Operations of the window.
  void LoadChartFile(const QString& fileName);
  void LoadCommandLine();
  void ShowCharts();
  void ShowModel();
  // The model changed: its list, the network diagram and the enabled states.
  void AfterModelChange();
  void ShowGroups();
  void ShowAnalysis();  // the result list, one line per chart of the list page
  void ShowSpanEnds();  // the texts of "TMin" and "TMax"
  // "Load Charts" without its file dialog.
  void LoadAnalysisChartFile(const QString& fileName);
  void RefreshPlots();
  void RepaintGauges();
  // The study report of the groups and network as they are (control check,
  // intervals, events' importance; no replicates), written to `fileName`.
  // Empty on success, else the message; nothing without groups or network.
  QString SaveReportTo(const QString& fileName);

 signals:
  // The network was replaced or its size changed (the diagram repaints).
  void networkChanged();

 public slots:
  void Timer1Timer();
  // Step 1
  void SpeedButton1Click();   // "Read Charts"
  void BitBtn2Click();        // "Clear"
  void BitBtn1Click4();       // "Delete": the selected chart (unrelated to BitBtn1Click)
  void SpeedButton10Click();  // "Del Double Charts"
  void BitBtn3Click();        // "Delete close Charts"
  void SpeedButton11Click();  // "TMin/TMax"
  void SpeedButton12Click();  // "Delete Charts Outside Interval"
  // Step 2
  void SpeedButton2Click();   // generator
  void SpeedButton13Click();  // open a model file
  void SpeedButton14Click();  // model editor
  void BitBtn17Click();       // delete the selected events
  void SpeedButton16Click();  // clear the model
  void SpinEdit1Change(int hidden);
  void ComboBox1Click(int index);
  void ReadNNClick();
  void WriteNNClick();
  // Step 3,4
  void BitBtn1Click();       // "Step 3: Create Randomize Groups" (not BitBtn1Click4)
  void SpeedButton6Click();  // "Randomize Testing Group"
  void SpeedButton3Click();  // "Step 4 : Learn Neuro Net"
  void SpeedButton4Click();  // "Break"
  void SpeedButton5Click();  // "Randomize NN"
  void SpeedButton8Click();  // shows the reliability window
  void BitBtn15Click();      // "Calculate "I don't know" level"
  void BitBtn7Click();       // " Options"
  void WeightsClick();       // "Weights"
  void SaveReportClick();    // "Save report": asks for the file
  // Analyze
  void BitBtn4Click();   // "Load Charts"
  void BitBtn5Click();   // "Clear"
  void BitBtn6Click();   // "Analyze"
  void BitBtn10Click();  // "TMin"
  void BitBtn11Click();  // "TMax"
  void BitBtn12Click();  // "Calculate"

 protected:
  void showEvent(QShowEvent* e) override;  // FormShow, once
  void closeEvent(QCloseEvent* e) override;

 private:
  class TBusyScope;
  friend class TBusyScope;

  QWidget* BuildStep1();
  QWidget* BuildStep2();
  QWidget* BuildStep34();
  QWidget* BuildGroupBox(workflow::TGroup group, const QString& caption);
  QWidget* BuildAnalyze();
  QWidget* BuildAnalyzeList();
  QWidget* BuildAnalyzeSpan();
  void UpdateAnalyzeStates(bool idle);
  // "TMin" (start) or "TMax": the entered end; the other takes its place and zone.
  void EditSpanEnd(bool start);
  void ConnectOptions();
  workflow::TStudy::TConfirmFn DiscardNetworkConfirm();
  // The status line after a chart file was read: the error, or what was
  // loaded and skipped, and what the set's figures rest on (polar charts,
  // an approximate Pluto); "Details" lists the skipped records.
  void ShowLoadResult(const workflow::TChartLoadResult& result);
  void ShowLoadDetails();
  void UpdateReliabilityTexts();
  void KeepTestingBoxesLevel(QSplitter* moved, QSplitter* other);
  workflow::TStudyCallbacks ProgressCallbacks(const QString& text);
  static void Breathe();

  workflow::TStudy study_;
  TForm1Controls c_;
  TForm1Hooks hooks_;
  TWKestrovaReliab* reliab_ = nullptr;    // child window, owned by this
  TGroupListModel* groupModels_[4] = {};  // owned by this
  QTimer* timer_ = nullptr;
  QStringList arguments_;
  QStringList loadDetails_;  // the last load's skipped records and notes
  bool shown_ = false;
  int busy_ = 0;
  bool closePending_ = false;
};

// The chart-file dialog of "Read Charts" and "Load Charts", opened in the
// program folder; empty when cancelled.
QString ChooseChartFile(QWidget* parent);

}  // namespace workflow_ui
