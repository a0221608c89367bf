#pragma once
// Acts on the modal dialog that the code under test opens, from inside its
// event loop: `action` gets the dialog once it is the active modal widget.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace natal_ui_test {

inline void WhenModal(std::function<void(QDialog*)> action, int triesLeft = 200) {
  QTimer::singleShot(10, [action = std::move(action), triesLeft]() mutable {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      action(dialog);
    } else if (triesLeft > 0) {
      WhenModal(std::move(action), triesLeft - 1);
    }
  });
}

}  // namespace natal_ui_test
