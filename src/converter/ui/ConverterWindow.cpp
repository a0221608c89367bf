/*
 * Builds the converter's main window around one TConverterSession. Choosing a format or a folder
 * refills the file list through RefreshFiles. Choosing a file passes its locally encoded path and
 * the chosen format to the session. ShowSession then rewrites the names, the errors group and the
 * status bar from what the session holds. Both convert buttons go through Convert, which asks for
 * a save name through the replaceable AskSaveName and reports failures through ShowError. folder_
 * is the one folder shown by the path label, the tree and the file list, and in this file only
 * SetFolder assigns it.
 */
#include "converter/ui/ConverterWindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/CodePages.h"

namespace converter {
namespace {

// Engine texts are bytes in the Windows Cyrillic code page.
QString Shown(const std::string& text) {
  // fromStdString reads its bytes as UTF-8, so the code-page bytes are converted first; passed
  // unconverted, Cyrillic letters would come out garbled.
  return QString::fromStdString(common::Win1251ToUtf8(text));
}

// Uses the encoding Qt uses for local file names, so the session opens the file the list or dialog
// named; QFile::decodeName turns the session's paths and messages back.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QWidget* Titled(const QString& title, QWidget* content) {
  // Stacks a caption above the content with no outer margins, so titled panes line up with the
  // splitter edges.
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(title));
  layout->addWidget(content);
  return box;
}

// A list that reports, besides clicks, the item Enter was pressed on and
// the item a key moved to.
class TKeyboardList : public QListWidget {
 public:
  explicit TKeyboardList(std::function<void(QListWidgetItem*)> chosen)
      : chosen_(std::move(chosen)) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The current item is compared before and after the base class handles the key. A move reports
    // the new item, and Enter reports the unchanged one. A key that moves nothing, or leaves no
    // current item, reports nothing. Clicks come through itemClicked instead.
    QListWidgetItem* before = currentItem();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QListWidget::keyPressEvent(e);
    QListWidgetItem* now = currentItem();
    if (now && (enter || now != before)) chosen_(now);
  }

 private:
  std::function<void(QListWidgetItem*)> chosen_;
};

}  // namespace

TFormSolarFireConvert::TFormSolarFireConvert(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FormSolarFireConvert");
  setWindowTitle("Quintara Convertor");

  formats_ = new QListWidget;
  for (const TSourceFormatInfo& f : SourceFormats)
    formats_->addItem(QString::fromLatin1(f.Caption.data(), static_cast<int>(f.Caption.size())));
  // Fits every format row without scrolling: row height times the count, plus both frame edges and
  // a small extra. The items are added first so row 0 can be measured.
  formats_->setMaximumHeight(formats_->sizeHintForRow(0) * SourceFormatCount +
                             2 * formats_->frameWidth() + 4);

  folderModel_ = new QFileSystemModel(this);
  // Only folders and drives, without . and .., since files are listed separately under the
  // format's mask.
  folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folderModel_->setRootPath(QDir::rootPath());
  folders_ = new QTreeView;
  folders_->setModel(folderModel_);
  // Hides every column but the name.
  for (int column = 1; column < folderModel_->columnCount(); ++column) folders_->hideColumn(column);
  folders_->header()->hide();

  // The keyboard too: Enter reads the current file, the arrow keys (and
  // Page Up/Down, Home, End) read the file they move to.
  files_ = new TKeyboardList([this](QListWidgetItem* item) { FileClicked(item); });
  names_ = new QListWidget;
  errors_ = new QListWidget;
  errorBox_ = new QGroupBox("Errors ");
  auto* errorLayout = new QVBoxLayout(errorBox_);
  errorLayout->addWidget(errors_);
  // Hidden until ShowSession finds at least one error line.
  errorBox_->setVisible(false);

  toQuintara_ = new QPushButton("Convert to Quintara Format");
  toZet_ = new QPushButton("Convert to Zet Format");

  auto* left = new QWidget;
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->addWidget(Titled("Format", formats_));
  folderPath_ = new QLabel;
  folderPath_->setObjectName("FolderPath");
  folderPath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folderPath_->setMinimumWidth(1);
  auto* folderBox = new QWidget;
  auto* folderLayout = new QVBoxLayout(folderBox);
  folderLayout->setContentsMargins(0, 0, 0, 0);
  folderLayout->addWidget(new QLabel("Folders"));
  folderLayout->addWidget(folders_, 1);
  folderLayout->addWidget(folderPath_);
  auto* browse = new QSplitter(Qt::Vertical);
  browse->addWidget(folderBox);
  browse->addWidget(Titled("Files", files_));
  leftLayout->addWidget(browse, 1);

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->addWidget(Titled("Names", names_), 2);
  rightLayout->addWidget(errorBox_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(toQuintara_);
  buttons->addWidget(toZet_);
  rightLayout->addLayout(buttons);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  setCentralWidget(split);
  resize(860, 600);

  // Default dialogs; tests assign their own function objects to these public members after
  // construction.
  AskSaveName = [this](const QString& caption, const QString& proposed, const QString& filter) {
    return QFileDialog::getSaveFileName(this, caption, proposed, filter);
  };
  ShowError = [this](const QString& message) {
    QMessageBox::critical(this, windowTitle(), message);
  };

  connect(formats_, &QListWidget::currentRowChanged, this, &TFormSolarFireConvert::FormatChanged);
  connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // Invalid indexes are ignored. When ShowFolderInTree selects folder_ itself, this
            // reaches SetFolder with the same path, which returns early instead of refreshing
            // again.
            if (index.isValid()) SetFolder(folderModel_->filePath(index));
          });
  // The tree fills in the background: show the folder once its path is loaded.
  connect(folderModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    // directoryLoaded fires for each folder the model reads. A loaded path that begins folder_'s
    // path may be an ancestor that can now give an index for folder_, so the tree is opened again.
    if (folder_.startsWith(loaded)) ShowFolderInTree();
  });
  connect(files_, &QListWidget::itemClicked, this, &TFormSolarFireConvert::FileClicked);

  connect(toQuintara_, &QPushButton::clicked, this, &TFormSolarFireConvert::ConvertToQuintara);
  connect(toZet_, &QPushButton::clicked, this, &TFormSolarFireConvert::ConvertToZet);

  // Selecting row 0 fires currentRowChanged and so RefreshFiles, while folder_ is still empty;
  // that call only clears the list.
  formats_->setCurrentRow(0);
  SetFolder(QDir::currentPath());
  // Shows the empty session: no names, the errors group hidden, and the session's initial status
  // text.
  ShowSession();
}

TSourceFormat TFormSolarFireConvert::ChosenFormat() const {
  return FormatFromIndex(formats_->currentRow());
}

void TFormSolarFireConvert::SetFolder(const QString& folder) {
  // Makes the path absolute and drops ".", ".." and doubled separators, so one folder written two
  // ways compares equal and the early return skips a needless refresh.
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (clean == folder_) return;
  folder_ = clean;
  ShowFolderInTree();
  RefreshFiles();
}

void TFormSolarFireConvert::ShowFolderInTree() {
  folderPath_->setText(QDir::toNativeSeparators(folder_));
  folderPath_->setToolTip(folderPath_->text());
  const QModelIndex index = folderModel_->index(folder_);
  // The model may not have loaded this path yet; the directoryLoaded handler calls this again once
  // it has.
  if (!index.isValid()) return;
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    folders_->expand(parent);
  // Set only when different, because setting it fires currentChanged and so SetFolder.
  if (folders_->currentIndex() != index) folders_->setCurrentIndex(index);
  folders_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  // Expanding lays the tree out later, and rows keep arriving while the
  // model reads the folders: scroll again once that is done.
  QTimer::singleShot(0, this, [this] {
    const QModelIndex again = folderModel_->index(folder_);
    if (again.isValid()) folders_->scrollTo(again, QAbstractItemView::PositionAtCenter);
  });
}

void TFormSolarFireConvert::FormatChanged() { RefreshFiles(); }

void TFormSolarFireConvert::RefreshFiles() {
  files_->clear();
  if (folder_.isEmpty()) return;
  const std::string_view mask = FormatInfo(ChosenFormat()).Mask;
  QDir dir(folder_);
  dir.setNameFilters({QString::fromLatin1(mask.data(), static_cast<int>(mask.size()))});
  dir.setFilter(QDir::Files | QDir::Readable);
  // Sorted by name without regard to case, so the order does not depend on how the platform lists
  // the folder.
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  files_->addItems(dir.entryList());
}

void TFormSolarFireConvert::FileClicked(QListWidgetItem* item) {
  // The item text is the bare file name, joined to folder_; a null item is ignored.
  if (item) ReadFile(QDir(folder_).filePath(item->text()));
}

void TFormSolarFireConvert::ReadFile(const QString& path) {
  // The session is asked to read on every call, so choosing the same file again reads it again.
  session_.ReadFile(LocalPath(path), ChosenFormat());
  ShowSession();
  // The lists are updated first, so the window already shows the new state behind the modal
  // message.
  if (!session_.FileError().empty()) ShowError(QFile::decodeName(session_.FileError().c_str()));
}

void TFormSolarFireConvert::ShowSession() {
  names_->clear();
  for (const std::string& name : session_.Names()) names_->addItem(Shown(name));
  errors_->clear();
  for (const std::string& line : session_.ErrorTexts()) errors_->addItem(Shown(line));
  errorBox_->setVisible(errors_->count() > 0);
  statusBar()->showMessage(QString::fromStdString(session_.StatusText()));
}

void TFormSolarFireConvert::ConvertToQuintara() {
  // The last argument makes Convert call the session's Quintara conversion; ConvertToZet passes
  // false.
  Convert("Convert to Quintara Format", ".QNT", "Quintara File (*.QNT)", true);
}

void TFormSolarFireConvert::ConvertToZet() {
  Convert("Convert to Zet Format", ".ZBS", "Zet Format (*.ZET)", false);
}

void TFormSolarFireConvert::Convert(const QString& caption, const QString& extension,
                                    const QString& filter, bool quintara) {
  if (session_.Charts().empty()) {
    // Converting nothing would replace the chosen file with an empty one.
    ShowError("No chart was read: click a file that holds charts first.");
    return;
  }
  const QString proposed =
      QFile::decodeName(session_.ProposedName(extension.toStdString()).c_str());
  const QString chosen = AskSaveName(caption, proposed, filter);
  // An empty name means the dialog was cancelled: nothing is written and no error is shown.
  if (chosen.isEmpty()) return;
  std::string written, error;
  const bool ok = quintara ? session_.ConvertToQuintara(LocalPath(chosen), written, error)
                           : session_.ConvertToZet(LocalPath(chosen), written, error);
  // Only failures are reported; a successful write changes nothing in the window.
  if (!ok) ShowError(QFile::decodeName(error.c_str()));
}

}  // namespace converter
