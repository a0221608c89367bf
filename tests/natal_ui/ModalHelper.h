#pragma once
// Acts on the modal dialog that the code under test opens, from inside its
// event loop: `action` gets the dialog once it is the active modal widget.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace natal_ui_test {

// `action` gets the active modal dialog as soon as there is one of type T.
// The wait ends with `context` (an object of the test that outlives the
// modal call), so a handler whose dialog never came cannot act on a dialog of
// a later test.
template <class T>
void WhenModal(QObject* context, std::function<void(T*)> action, int triesLeft = 300) {
  QTimer::singleShot(10, context, [context, action = std::move(action), triesLeft]() mutable {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      action(dialog);
    } else if (triesLeft > 0) {
      WhenModal<T>(context, std::move(action), triesLeft - 1);
    }
  });
}

}  // namespace natal_ui_test
