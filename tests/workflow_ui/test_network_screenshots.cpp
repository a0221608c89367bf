#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "test_network_support.h"
#include "workflow/ui/NetworkDialogsScreenshots.h"

namespace {

// The pictures are written into KESTROVA_SCREENSHOTS when it is set (to look
// at them), into a temporary folder otherwise.
TEST(NetworkScreenshots, WritesTheFourPictures) {
  workflow::TStudy study(21);
  network_test::MakeModel(study, {{0, 1}, {1, 2}, {4, 5}, {2, 7}, {3, 12}, {5, 9}}, 8);
  QTemporaryDir temporary;
  const QString dir = qEnvironmentVariableIsEmpty("KESTROVA_SCREENSHOTS")
                          ? temporary.path()
                          : qEnvironmentVariable("KESTROVA_SCREENSHOTS");
  ASSERT_TRUE(workflow_ui::SaveNnWindowScreenshots(dir, study));
  for (const char* name : {"weights.png", "generator.png", "picker.png", "read-network.png"}) {
    SCOPED_TRACE(name);
    const QImage image(dir + "/" + name);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 200);
    EXPECT_GT(image.height(), 150);
  }
}

}  // namespace
