// The research module keeps the user's files apart: network pairs in one
// folder, the generator's defaults in another, neither beside the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "natal/Generator.h"
#include "natal/ui/GeneratorDialog.h"
#include "test_network_support.h"
#include "workflow/ui/MainWindow.h"
#include "workflow/ui/NetworkDialogs.h"

namespace {

using network_test::WhenModal;

TEST(UserFoldersInForm, NetworksAndGeneratorDefaultsGoToTheirOwnFolders) {
  QTemporaryDir networks, options;
  workflow_ui::TForm1 form;
  QObject scope;
  // The networks folder and the options folder are passed as separate paths; the checks below tell
  // them apart by which folder each file lands in.
  workflow_ui::InstallNetworkWindows(form, networks.path().toStdString(),
                                     options.path().toStdString());
  const QString defaults = QString::fromUtf8(natal::GeneratorDefaultsFileName.data(),
                                             natal::GeneratorDefaultsFileName.size());

  using Generator = natal_ui::TNeuroNeuroNetMaster1;
  // The handler is registered before the click that opens the dialog, because the dialog's modal
  // loop holds SpeedButton2Click until the dialog closes.
  WhenModal<Generator>(&scope, [](Generator* d) { d->OkButton()->click(); });
  form.SpeedButton2Click();
  // The ASSERT stops the test here if the generator produced no model.
  ASSERT_EQ(form.Study().EventCount(), 669);
  EXPECT_TRUE(QDir(options.path()).exists(defaults));
  EXPECT_FALSE(QDir(networks.path()).exists(defaults));

  // A pair named "pair" is written into the networks folder, so the read dialog's list shows that
  // folder and not the options folder's defaults file.
  ASSERT_TRUE(workflow_ui::WriteNetworkTo(nullptr, form.Study(), networks.filePath("pair")));
  QStringList listed;
  // Items are copied out inside the handler because the dialog exists only while its modal loop
  // runs; Cancel then closes it without reading.
  WhenModal<workflow_ui::TWKestrovaWriteNN>(&scope, [&listed](workflow_ui::TWKestrovaWriteNN* d) {
    for (int i = 0; i < d->FileList()->count(); ++i) listed << d->FileList()->item(i)->text();
    d->CancelButton()->click();
  });
  form.ReadNNClick();
  EXPECT_EQ(listed, QStringList{"pair.NN1"});
}

}  // namespace
