// The converter window and the launcher, driven as a user would, offscreen.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "LauncherWindow.h"
#include "converter/ui/ConverterWindow.h"

namespace {

// An ASSERT inside this void helper leaves only the helper, but the failure still marks the test
// as failed.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QStringList Texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Exactly one item must match. The list is scrolled so that the item is visible before the click
// goes to its centre in viewport coordinates; otherwise the click could land outside the item.
void ClickItem(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << text.toStdString();
  list->scrollToItem(items[0]);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

// Each test starts with two Zet files whose extensions differ in case, one .asc file, and the
// window already showing that folder.
class ConverterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("people.zbs"),
          "Ann; 1.2.1980; 10:00; 1:00; Bern; 46N57; 7E26\r\n"
          "broken line\r\n"
          "\xCF\xE5\xF2\xF0; 3.4.1970; 11:30; 3:00; Moscow; 55N45; 37E37\r\n");  // a Cyrillic name
    Write(dir.filePath("CLEAN.ZBS"), "Bob; 3.4.1970; 11:30; -5:00; Boston; 42N21; 71W03\r\n");
    Write(dir.filePath("export.asc"), "header\r\n");
    // Error messages are collected instead of being shown, so a test can check them without a
    // dialog blocking it.
    window.ShowError = [this](const QString& message) { shownErrors << message; };
    window.show();
    window.SetFolder(dir.path());
  }

  // Members are destroyed in reverse order, so dir, declared first, outlives the window that lists
  // its files.
  QTemporaryDir dir;
  converter::TFormSolarFireConvert window;
  QStringList shownErrors;
};

// Row 0 lists only the .asc file, row 5 lists both Zet files sorted by name, and row 8 matches
// none of them.
TEST_F(ConverterWindowTest, FormatListSetsTheMaskOfTheFileList) {
  EXPECT_EQ(window.windowTitle(), "Quintara Convertor");
  ASSERT_EQ(window.FormatList()->count(), 9);
  EXPECT_EQ(window.FormatList()->currentRow(), 0);
  EXPECT_EQ(window.FormatList()->item(7)->text(), "Vellmar v6-7 (*.wwd)");
  EXPECT_EQ(Texts(window.FileList()), QStringList{"export.asc"});
  window.FormatList()->setCurrentRow(5);
  EXPECT_EQ(Texts(window.FileList()),
            (QStringList{"CLEAN.ZBS", "people.zbs"}));  // masks ignore case
  window.FormatList()->setCurrentRow(8);
  EXPECT_TRUE(Texts(window.FileList()).isEmpty());
}

// people.zbs has two good lines and one broken one: the names list shows the two charts, and the
// broken line goes into the error box. The third name in the file must show as the Cyrillic
// string, so the reader has to convert the file's single-byte text.
TEST_F(ConverterWindowTest, ClickReadsTheFileAndShowsNamesErrorsAndCount) {
  window.FormatList()->setCurrentRow(5);
  EXPECT_TRUE(window.ErrorBox()->isHidden());
  ClickItem(window.FileList(), "people.zbs");
  EXPECT_EQ(Texts(window.NamesList()), (QStringList{"Ann", QString::fromUtf8("Петр")}));
  EXPECT_EQ(Texts(window.ErrorList()), QStringList{"broken line"});
  EXPECT_FALSE(window.ErrorBox()->isHidden());
  EXPECT_EQ(window.ErrorBox()->title(), "Errors ");
  // The count is of charts read, 2, not of the 3 lines in the file.
  EXPECT_EQ(window.statusBar()->currentMessage(), "2 records");

  // Reading a file without errors replaces the names and hides the error box again.
  ClickItem(window.FileList(), "CLEAN.ZBS");
  EXPECT_EQ(Texts(window.NamesList()), QStringList{"Bob"});
  EXPECT_TRUE(window.ErrorBox()->isHidden());
  EXPECT_EQ(window.statusBar()->currentMessage(), "1 records");
  EXPECT_TRUE(shownErrors.isEmpty());
}

// The file list answers the keyboard: the arrow keys read the file they
// move to, Enter reads the current one.
TEST_F(ConverterWindowTest, ArrowsAndEnterReadFilesToo) {
  window.FormatList()->setCurrentRow(5);
  QListWidget* files = window.FileList();
  ASSERT_EQ(Texts(files), (QStringList{"CLEAN.ZBS", "people.zbs"}));
  files->setFocus();
  files->setCurrentRow(0);
  QTest::keyClick(files, Qt::Key_Down);
  EXPECT_EQ(files->currentRow(), 1);
  EXPECT_EQ(Texts(window.NamesList()), (QStringList{"Ann", QString::fromUtf8("Петр")}));
  QTest::keyClick(files, Qt::Key_Up);
  EXPECT_EQ(Texts(window.NamesList()), QStringList{"Bob"});
  // This reads people.zbs directly while the list stays on CLEAN.ZBS, so Return is shown to read
  // the current list entry rather than the file read last.
  window.ReadFile(dir.filePath("people.zbs"));
  ASSERT_EQ(window.NamesList()->count(), 2);
  QTest::keyClick(files, Qt::Key_Return);  // CLEAN.ZBS is still the current file
  EXPECT_EQ(Texts(window.NamesList()), QStringList{"Bob"});
  EXPECT_TRUE(shownErrors.isEmpty());
}

// The folder tree opens at the folder whose files are listed and scrolls it
// into view, and the folder's path is written in full under the tree.
TEST_F(ConverterWindowTest, TheTreeShowsTheListedFolderAndItsPath) {
  QDir deep(dir.path());
  ASSERT_TRUE(deep.mkpath("a/b/c/d"));
  // cleanPath gives the same form of the path that the file system model reports, so the
  // comparison in shown can match.
  const QString folder = QDir::cleanPath(deep.filePath("a/b/c/d"));
  Write(folder + "/deep.zbs", "Bob; 3.4.1970; 11:30; -5:00; Boston; 42N21; 71W03\r\n");
  window.FormatList()->setCurrentRow(5);
  window.SetFolder(folder);
  EXPECT_EQ(window.FolderPath()->text(), QDir::toNativeSeparators(folder));
  EXPECT_EQ(Texts(window.FileList()), QStringList{"deep.zbs"});
  QTreeView* tree = window.FolderTree();
  const auto* model = tree->model();
  // The tree fills in the background: poll until the folder is current and
  // in view, for up to a minute.
  QModelIndex current;
  // True only when the tree's current index is the folder itself and the centre of its row lies
  // inside the visible viewport.
  const auto shown = [&] {
    current = tree->currentIndex();
    if (!current.isValid() ||
        model->data(current, QFileSystemModel::FilePathRole).toString() != folder)
      return false;
    const QRect r = tree->visualRect(current);
    return r.isValid() && tree->viewport()->rect().contains(r.center());
  };
  // 6000 waits of 10 ms add up to the minute mentioned above.
  for (int i = 0; i < 6000 && !shown(); ++i) QTest::qWait(10);
  EXPECT_TRUE(shown());
  // Every ancestor of the folder must be expanded, or the folder row could not be seen.
  for (QModelIndex p = current.parent(); p.isValid(); p = p.parent())
    EXPECT_TRUE(tree->isExpanded(p)) << model->data(p).toString().toStdString();
}

// The save dialog is replaced: each call records its caption, proposed name and filter, and
// returns answer. Because answer is captured by reference, clearing it later acts as a cancel.
TEST_F(ConverterWindowTest, ConvertButtonsAskForANameAndWriteWithTheirExtension) {
  QStringList asked;
  // The answer ends in .txt, but the files checked are out.QNT and out.ZBS, so each button
  // replaces the chosen extension with its own.
  QString answer = dir.filePath("out.txt");
  window.AskSaveName = [&](const QString& caption, const QString& proposed, const QString& filter) {
    asked << caption << proposed << filter;
    return answer;
  };
  // Before any click there is nothing to convert: no name is asked, nothing
  // is written, and the message says why.
  QTest::mouseClick(window.QuintaraButton(), Qt::LeftButton);
  QTest::mouseClick(window.ZetButton(), Qt::LeftButton);
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.QNT")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.ZBS")));
  ASSERT_EQ(shownErrors.size(), 2);
  EXPECT_TRUE(shownErrors[0].startsWith("No chart was read")) << shownErrors[0].toStdString();
  shownErrors.clear();

  window.FormatList()->setCurrentRow(5);
  ClickItem(window.FileList(), "people.zbs");
  asked.clear();
  QTest::mouseClick(window.QuintaraButton(), Qt::LeftButton);
  // The proposed name is the path of the file just read with the button's extension.
  EXPECT_EQ(asked, (QStringList{"Convert to Quintara Format", dir.filePath("people.QNT"),
                                "Quintara File (*.QNT)"}));
  // The two good charts give two records of 369 bytes each; the broken line writes nothing.
  EXPECT_EQ(QFileInfo(dir.filePath("out.QNT")).size(), 2 * 369);

  asked.clear();
  QTest::mouseClick(window.ZetButton(), Qt::LeftButton);
  EXPECT_EQ(asked, (QStringList{"Convert to Zet Format", dir.filePath("people.ZBS"),
                                "Zet Format (*.ZET)"}));
  QFile zet(dir.filePath("out.ZBS"));
  ASSERT_TRUE(zet.open(QIODevice::ReadOnly));
  // The written line shows the writer's form: a space after the date, seconds in the time,
  // two-digit zone hours, degrees padded to two digits and a CRLF ending.
  EXPECT_TRUE(
      zet.readAll().startsWith("Ann; 1.2.1980 ; 10:00:00; 01:00; Bern; 46\xB0"
                               "57'00\"N; 07\xB0"
                               "26'00\"E\r\n"));

  // Cancelling writes nothing.
  answer.clear();
  QFile::remove(dir.filePath("out.QNT"));
  QTest::mouseClick(window.QuintaraButton(), Qt::LeftButton);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.QNT")));
  EXPECT_TRUE(shownErrors.isEmpty());
}

TEST_F(ConverterWindowTest, UnreadableAndUnwritableFilesShowAnError) {
  window.FormatList()->setCurrentRow(5);
  ClickItem(window.FileList(), "people.zbs");
  // The name points into a folder that does not exist. The message has to name out.ZBS, which
  // shows the extension is added before the write fails.
  window.AskSaveName = [&](const QString&, const QString&, const QString&) {
    return dir.filePath("no/such/folder/out");
  };
  QTest::mouseClick(window.ZetButton(), Qt::LeftButton);
  ASSERT_EQ(shownErrors.size(), 1);
  EXPECT_TRUE(shownErrors[0].contains("out.ZBS"));

  // A missing source file gives a message naming it, and the window clears the names and shows 0
  // records.
  window.ReadFile(dir.filePath("vanished.zbs"));
  ASSERT_EQ(shownErrors.size(), 2);
  EXPECT_TRUE(shownErrors[1].contains("vanished.zbs"));
  EXPECT_EQ(window.NamesList()->count(), 0);
  EXPECT_EQ(window.statusBar()->currentMessage(), "0 records");
}

// The starter is replaced so that starts are only recorded. SettleMs sets how long the window
// counts as starting. The timer fires while the first click is still being handled, which shows
// the window processes events while it settles; both clicks sent then are ignored.
TEST(LauncherWindow, ButtonsStartTheProgramsAndIgnoreClicksWhileStarting) {
  launcher::TForm1 window;
  window.ProgramFolder = "/opt/kestrova";
  window.SettleMs = 300;
  struct Start {
    QString program;
    QStringList arguments;
    QString folder;
  };
  std::vector<Start> starts;
  window.Starter = [&](const QString& program, const QStringList& arguments,
                       const QString& folder) {
    starts.push_back({program, arguments, folder});
    return true;
  };
  window.show();
  EXPECT_EQ(window.windowTitle(), "Kestrova Analyser");
  EXPECT_EQ(window.ResearchButton()->text(), "Research Module");
  EXPECT_EQ(window.ConverterButton()->text(), "Convertor");

  bool sawStarting = false;
  QTimer::singleShot(50, &window, [&] {
    sawStarting = window.Starting();
    QTest::mouseClick(window.ConverterButton(), Qt::LeftButton);  // arrives while starting: ignored
    QTest::mouseClick(window.ResearchButton(), Qt::LeftButton);
  });
  QTest::mouseClick(window.ResearchButton(), Qt::LeftButton);
  EXPECT_TRUE(sawStarting);
  EXPECT_FALSE(window.Starting());
  ASSERT_EQ(starts.size(), 1u);
  // The program path is ProgramFolder joined with the program name; the argument is "Quorvanta"
  // and the working folder is ProgramFolder.
  EXPECT_EQ(starts[0].program, "/opt/kestrova/Neuro");
  EXPECT_EQ(starts[0].arguments, QStringList{"Quorvanta"});
  EXPECT_EQ(starts[0].folder, "/opt/kestrova");

  // Once the settle time is over, a click starts a program again.
  QTest::mouseClick(window.ConverterButton(), Qt::LeftButton);  // after the start: taken
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].program, "/opt/kestrova/VelConv");
  EXPECT_EQ(starts[1].arguments, QStringList{"Quorvanta"});
}

// With the real starter and an empty folder there is no program to start. The click must return,
// starting must end, and no other top-level window such as a message box may be visible.
TEST(LauncherWindow, MissingProgramIsPassedOverInSilence) {
  QTemporaryDir empty;
  launcher::TForm1 window;  // the real starter
  window.ProgramFolder = empty.path();
  window.SettleMs = 50;
  window.show();
  QTest::mouseClick(window.ResearchButton(), Qt::LeftButton);
  EXPECT_FALSE(window.Starting());
  EXPECT_TRUE(QApplication::topLevelWidgets().contains(&window));
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && w != &window) << w->metaObject()->className();
}

}  // namespace
