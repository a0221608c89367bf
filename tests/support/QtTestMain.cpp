// main() of the window tests: GoogleTest inside a QApplication, offscreen
// unless the caller chose another platform.
//
// A watchdog fails the running test when a modal dialog stays open that the
// test did not expect: a test that expects one acts on it within
// milliseconds (window_test::WhenModal), so a dialog still open after
// kModalLimitMs is reported with its class, title and text, and closed, so
// the test goes on instead of waiting for the test timeout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <clocale>

namespace {

constexpr int kModalLimitMs = 8000;

QString Describe(QWidget* w) {
  QString text =
      QString::fromLatin1(w->metaObject()->className()) + " \"" + w->windowTitle() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(w)) text += ": " + box->text();
  return text;
}

class ModalWatchdog : public QObject {
 public:
  ModalWatchdog() {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { Check(); });
    timer_.start();
  }

 private:
  void Check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != seen_) {
      seen_ = modal;
      since_.start();
      return;
    }
    if (!modal || since_.elapsed() < kModalLimitMs) return;
    ADD_FAILURE() << "an unexpected modal dialog stayed open: " << Describe(modal).toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    seen_ = nullptr;
  }

  QTimer timer_;
  QPointer<QWidget> seen_;
  QElapsedTimer since_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // as the programs do
  ::testing::InitGoogleTest(&argc, argv);
  ModalWatchdog watchdog;
  return RUN_ALL_TESTS();
}
