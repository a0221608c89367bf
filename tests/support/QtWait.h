#pragma once
// Waiting in window tests without fixed delays: acting on a modal dialog
// from inside its event loop, and processing events until a condition holds.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <type_traits>

namespace testing_support {

// `action` gets the active modal dialog as soon as there is one of type T,
// polled every 10 ms for up to a minute (also while a long run breathes).
// The polling ends with `context` (an object of the test that outlives the
// modal call), so a handler whose dialog never came cannot act on a dialog
// of a later test.
template <class T = QDialog>
void WhenModal(QObject* context, std::type_identity_t<std::function<void(T*)>> action,
               int triesLeft = 6000) {
  QTimer::singleShot(10, context, [context, action = std::move(action), triesLeft]() mutable {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      action(dialog);
    } else if (triesLeft > 0) {
      WhenModal<T>(context, std::move(action), triesLeft - 1);
    }
  });
}

// `action` runs once `condition` holds, polled every 10 ms for up to a
// minute while the event loop runs (also while a long run breathes); the
// polling ends with `context`.
inline void WhenTrue(QObject* context, std::function<bool()> condition,
                     std::function<void()> action, int triesLeft = 6000) {
  QTimer::singleShot(
      10, context,
      [context, condition = std::move(condition), action = std::move(action), triesLeft]() mutable {
        if (condition()) {
          action();
        } else if (triesLeft > 0) {
          WhenTrue(context, std::move(condition), std::move(action), triesLeft - 1);
        }
      });
}

// Chooses `path` in an open file dialog and accepts it. The name goes into
// the dialog's file name field itself: QFileDialog::selectFile leaves that
// field alone while it has the focus, which it now and then has by the time
// a test acts, and the dialog then stays open with nothing chosen.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
  if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
    edit->setText(path);
  else
    dialog->selectFile(path);
  static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept through the public slot
}

// Processes events until `condition` holds; false when it still does not
// after `limitMs` (a generous limit: the machine may be loaded).
inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 60000) {
  QDeadlineTimer deadline(limitMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace testing_support
