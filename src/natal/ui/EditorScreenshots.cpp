/*
 * Renders the model editor and two smaller widgets and saves each one as a PNG in a folder.
 * SaveEditorScreenshots reuses one TWWEv_Iter over a shared editor memory and event list. For each
 * page it clears the list, fills that page's memory, shows the buttons, activates the page and
 * adds to the list, then grabs the picture. Save shows a widget, lets events run, grabs it and
 * reports the path. If one file fails, the rest are still written, and the result is false.
 */
#include "natal/ui/EditorScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "natal/ui/EditorDialog.h"

namespace natal_ui {

namespace {

// Runs the event loop five times after show() so pending layout and paint events reach the widget
// before grab(). Success prints the path to stdout and failure prints a message to stderr.
bool Save(QWidget& w, const QDir& dir, const char* name) {
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QString path = dir.filePath(QString::fromUtf8(name));
  if (w.grab().save(path)) {
    std::printf("%s\n", qPrintable(path));
    return true;
  }
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

bool SaveEditorScreenshots(const QString& folder) {
  const QDir dir(folder);
  bool ok = true;
  natal::TEditorMemory memory;
  natal::TEvList list;
  TWWEv_Iter editor(memory, list, true);

  // Mars and Saturn to the planets: one event per pair and aspect.
  memory.Set(natal::TEditorPage::Aspects, "first") = natal::TEvSet{4, 6};
  editor.ShowButtons();
  editor.SetActivePage(natal::TEditorPage::Aspects);
  editor.AddToList();
  // Save stands before `&& ok` so it still runs after an earlier failure; `ok && Save(...)` would
  // short-circuit and skip the remaining files.
  ok = Save(editor, dir, "editor-aspects.png") && ok;

  // Empties the shared list so the next page's picture starts without the events added for the
  // previous page.
  list.Clear();
  memory.Set(natal::TEditorPage::Position, "signs") = natal::TEvSet{1, 5, 9};
  editor.ShowButtons();
  editor.SetActivePage(natal::TEditorPage::Position);
  editor.AddToList();
  ok = Save(editor, dir, "editor-position.png") && ok;

  list.Clear();
  memory.Set(natal::TEditorPage::Stellium, "harmonics") = natal::TEvSet{1, 5};
  editor.ShowButtons();
  editor.SetActivePage(natal::TEditorPage::Stellium);
  editor.AddToList();
  ok = Save(editor, dir, "editor-stellium.png") && ok;

  list.Clear();
  memory.Set(natal::TEditorPage::Coordinates, "objects") = natal::TEvSet{0};
  editor.ShowButtons();
  editor.SetActivePage(natal::TEditorPage::Coordinates);
  editor.AddToList();
  ok = Save(editor, dir, "editor-coordinates.png") && ok;
  editor.hide();

  natal::TEvQualifier q;
  natal::TEvQualifier::Put(q.Signs, 1);
  natal::TEvQualifier::Put(q.Signs, 8);
  natal::TEvQualifier::Put(q.Houses, 10);
  q.Direction = 2;
  q.Logic = 1;
  {
    // Scoped so each standalone widget is destroyed right after its grab.
    TW_EdEvStatus status(q);
    ok = Save(status, dir, "status.png") && ok;
  }
  {
    TSS_S50_Master_PickH harmonics(natal::StelliumHarmonicCount, natal::TEvSet{1, 5, 7});
    ok = Save(harmonics, dir, "harmonics.png") && ok;
  }
  return ok;
}

}  // namespace natal_ui
