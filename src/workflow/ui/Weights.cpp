/*
 * Shows, in a modal dialog with three tabs, what the study's trained network makes of each event.
 * Each time the dialog is shown, FormShow copies the study's input weights and hidden-neuron
 * influences into member lists. It then rebuilds the summary grid below a header row, refills the
 * hidden-neuron list and clears the per-neuron input grid. Choosing a hidden neuron runs
 * ListBox1Click, which fetches that neuron's input weights from the study and fills the input
 * grid. The event-importance page is filled lazily by FillImportance the first time its tab is
 * current after a show, guarded by importanceDone_.
 */
#include "workflow/ui/Weights.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "common/NumberText.h"
#include "common/ui/VelFontForm.h"
#include "natal/Glyphs.h"
#pragma push_macro("slots")
#undef slots
#include "workflow/Importance.h"
#include "workflow/RefereeFigures.h"
#pragma pop_macro("slots")

namespace workflow_ui {

namespace {

// The glyph font of the lists (see natal/Glyphs.h for the symbol table).
QFont GlyphFont() {
  QFont f("DejaVu Sans");
  f.setPixelSize(12);
  return f;
}

// Builds a read-only two-column table with hidden headers and whole-row selection. Each row is as
// tall as the grid font's line height plus 4 pixels. Callers that need more columns add them
// afterwards.
QTableWidget* MakeGrid(QWidget* parent, int firstWidth, int secondWidth) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setFont(GlyphFont());
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setColumnWidth(0, firstWidth);
  grid->setColumnWidth(1, secondWidth);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(grid->font()).height() + 4);
  return grid;
}

// Shows the engine's event text converted to UTF-8, coloured by common_ui::ItemTextColor with
// black as the fallback. The colour is chosen from the unconverted text.
QTableWidgetItem* EngineTextItem(const std::string& engineText) {
  auto* item = new QTableWidgetItem(QString::fromStdString(natal::EventTextToUtf8(engineText)));
  item->setForeground(common_ui::ItemTextColor(engineText, Qt::black, false));
  return item;
}

// "<event text>@<weight>": the weight never holds an "@", the text might.
std::pair<std::string, std::string> SplitAt(const std::string& text) {
  const auto at = text.rfind('@');
  if (at == std::string::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace

TWNeuroWeights::TWNeuroWeights(workflow::TStudy& study, QWidget* parent)
    : QDialog(parent), study_(study) {
  setObjectName("WNeuroWeights");
  setWindowTitle("Weights");
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(531, 480);

  tabs_ = new QTabWidget(this);

  summaryGrid_ = MakeGrid(tabs_, 180, 111);
  tabs_->addTab(summaryGrid_, "Summary input weights");

  auto* structure = new QWidget(tabs_);
  auto* left = new QVBoxLayout;
  auto* inputCaption = new QLabel("Input influence", structure);
  // The "...." placeholder stays until a hidden neuron is chosen, and FormShow puts it back.
  titlePanel_ = new QLabel("....", structure);
  titlePanel_->setObjectName("TitlePanel");
  titlePanel_->setFrameShape(QFrame::Panel);
  titlePanel_->setFrameShadow(QFrame::Raised);
  titlePanel_->setAlignment(Qt::AlignCenter);
  titlePanel_->setMinimumHeight(22);
  inputGrid_ = MakeGrid(structure, 180, 106);
  left->addWidget(inputCaption);
  left->addWidget(titlePanel_);
  left->addWidget(inputGrid_, 1);
  auto* right = new QVBoxLayout;
  auto* hiddenCaption = new QLabel("Influence of the hidden neurons", structure);
  hiddenList_ = new QListWidget(structure);
  hiddenList_->setFont(GlyphFont());
  right->addWidget(hiddenCaption);
  right->addWidget(hiddenList_, 1);
  auto* columns = new QHBoxLayout(structure);
  // Stretch factors 3 and 2 give the input side three fifths of the width.
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  tabs_->addTab(structure, "NN Structure");
  importanceGrid_ = MakeGrid(tabs_, 180, 111);
  importanceGrid_->setObjectName("ImportanceGrid");
  // Beside each event's importance to the network, the event test's figures.
  importanceGrid_->setColumnCount(6);
  // The four added columns hold the event test's chart rate, expected rate, p and q.
  for (int column = 2; column < 6; ++column) importanceGrid_->setColumnWidth(column, 70);
  tabs_->addTab(importanceGrid_, "Event importance");
  // The importance page is computed only when it becomes current and has not been filled since the
  // last FormShow. Leaving the page and coming back does not recompute it.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    if (tabs_->widget(page) == importanceGrid_ && !importanceDone_) FillImportance();
  });

  // Both signals call the same handler, so mouse clicks and keyboard moves each refill the input
  // grid. A click on the row that is already current refills it again.
  connect(hiddenList_, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(hiddenList_, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
}

// FormShow runs before the base handler, so the contents are rebuilt on every show, reshows
// included.
void TWNeuroWeights::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

void TWNeuroWeights::FormShow() {
  // These are copies taken at show time, so later learning in the study is not seen until the next
  // show.
  inputWeights_ = study_.InputWeights();
  hiddenInfluences_ = study_.HiddenInfluences();

  const int events = inputWeights_.Count();
  summaryGrid_->clearContents();
  // The extra row is row 0, which holds the bold, selectable-free "Event" and "Weight" headers.
  // With zero events only the header row remains.
  summaryGrid_->setRowCount(events + 1);
  for (int column = 0; column < 2; ++column) {
    auto* header = new QTableWidgetItem(column == 0 ? "Event" : "Weight");
    header->setFlags(Qt::ItemIsEnabled);
    header->setBackground(palette().button());
    QFont f = header->font();
    f.setBold(true);
    header->setFont(f);
    summaryGrid_->setItem(0, column, header);
  }
  for (int i = 0; i < events; ++i) {
    const common::TDoubleAndString& item = inputWeights_.Items(i);
    summaryGrid_->setItem(i + 1, 0, EngineTextItem(item.Text));
    summaryGrid_->setItem(
        i + 1, 1, new QTableWidgetItem(QString::fromStdString(common::Fixed(item.Value, 2))));
  }

  // Signals are blocked so that clearing and refilling the list does not call ListBox1Click on a
  // half-built list.
  hiddenList_->blockSignals(true);
  hiddenList_->clear();
  for (const common::TDoubleAndString& item : hiddenInfluences_.Values())
    hiddenList_->addItem(QString::fromStdString(SplitAt(item.Text).first));
  hiddenList_->blockSignals(false);
  titlePanel_->setText("....");
  neuronInputs_.Clear();
  inputGrid_->setRowCount(0);
  // Clearing the flag makes the next visit to the importance page recompute it. If that page is
  // already current, no currentChanged signal will come, so it is filled right away.
  importanceDone_ = false;
  if (tabs_->currentWidget() == importanceGrid_) FillImportance();
}

void TWNeuroWeights::FillImportance() {
  // The flag is set before the long computation, so the page is filled at most once per show.
  importanceDone_ = true;
  // The shuffles and the control mixes draw from the study's own random source.
  const std::vector<workflow::TEventImportance> rows =
      workflow::StudyImportance(study_, study_.FRandom.Next());
  // The event test runs only when there are importance rows. Otherwise an empty test is used, and
  // one draw fewer is taken from the random source.
  const workflow::TEventTest test =
      rows.empty()
          ? workflow::TEventTest{}
          : workflow::StudyEventTest(study_, workflow::DefaultControlMixes, study_.FRandom.Next());
  // Test rows are keyed by event number so that each importance row can find its figures; a later
  // duplicate event replaces the earlier pointer. The pointers refer into test.Rows, which lives
  // until the method returns.
  std::map<int, const workflow::TEventTestRow*> byEvent;
  for (const auto& r : test.Rows) byEvent[r.Event] = &r;
  importanceGrid_->clearContents();
  importanceGrid_->setRowCount(static_cast<int>(rows.size()) + 1);
  // With no rows, the header row shows "No testing groups" in the first column and leaves the
  // other columns blank.
  const char* heads[6] = {"Event", "AUC drop", "Charts", "Expected", "p", "q"};
  for (int column = 0; column < 6; ++column)
    importanceGrid_->setItem(
        0, column,
        new QTableWidgetItem(rows.empty() ? (column == 0 ? "No testing groups" : "")
                                          : heads[column]));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const auto& r = rows[static_cast<std::size_t>(i)];
    auto* text = new QTableWidgetItem(QString::fromStdString(r.Text));
    text->setFont(GlyphFont());
    importanceGrid_->setItem(i + 1, 0, text);
    importanceGrid_->setItem(
        i + 1, 1, new QTableWidgetItem(QString::fromStdString(common::Fixed(r.AucDrop, 4))));
    const auto found = byEvent.find(r.Event);
    // An event without a test row keeps only its text and AUC drop, and columns 2 to 5 stay empty.
    if (found == byEvent.end()) continue;
    const workflow::TEventTestRow& e = *found->second;
    // Rates are fractions shown as percentages with one decimal; for example, 0.1234 becomes "12.3
    // %".
    const QString cells[4] = {QString::fromStdString(common::Fixed(100 * e.ChartRate, 1) + " %"),
                              QString::fromStdString(common::Fixed(100 * e.ExpectedRate, 1) + " %"),
                              QString::fromStdString(workflow::SmallPText(e.P)),
                              QString::fromStdString(workflow::SmallPText(e.Q))};
    for (int column = 2; column < 6; ++column) {
      auto* cell = new QTableWidgetItem(cells[column - 2]);
      // When the event's q is below workflow::EventTestQ, all four of its test cells get the
      // highlight colour.
      if (e.Q < workflow::EventTestQ) cell->setForeground(QColor(0xd9, 0x5f, 0x0e));
      importanceGrid_->setItem(i + 1, column, cell);
    }
  }
}

void TWNeuroWeights::ListBox1Click() {
  const int row = hiddenList_->currentRow();
  // Returns on a missing current row (-1, as after clear) and on a row beyond the stored
  // influences.
  if (row < 0 || row >= hiddenInfluences_.Count()) return;
  // The neuron number is parsed from the stored text, not taken from the row index.
  const int h = workflow::TStudy::HiddenNeuronOf(hiddenInfluences_.Items(row).Text);
  titlePanel_->setText(QString("Hidden %1").arg(h));
  neuronInputs_ = study_.HiddenNeuronInputs(h);
  inputGrid_->clearContents();
  // One row per input of the neuron. Each entry's text is split at its last "@" into event text
  // and a weight string, which is shown as given.
  inputGrid_->setRowCount(neuronInputs_.Count());
  for (int i = 0; i < neuronInputs_.Count(); ++i) {
    const auto [text, weight] = SplitAt(neuronInputs_.Items(i).Text);
    inputGrid_->setItem(i, 0, EngineTextItem(text));
    inputGrid_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(weight)));
  }
}

void ShowWeightsWindow(QWidget* parent, workflow::TStudy& study) {
  // The window lives on the stack and runs through exec(), so the call blocks until it closes and
  // the window is destroyed on return.
  TWNeuroWeights window(study, parent);
  window.exec();
}

}  // namespace workflow_ui
