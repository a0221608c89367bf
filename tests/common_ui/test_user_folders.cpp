// The windows and the command line must agree on the user's folders, or a
// default saved in a window would not be found by the other side.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "common/ui/UserFolders.h"

namespace {

class Environment {
 public:
  Environment(const char* name, const QString& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    setenv(name, value.toLocal8Bit().constData(), 1);
  }
  ~Environment() {
    if (had_)
      setenv(name_, saved_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

TEST(UserFolders, WindowsAndCommandLineAgree) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const Environment home("HOME", dir.filePath("home"));
  for (const bool xdg : {false, true}) {
    SCOPED_TRACE(xdg ? "XDG variables set" : "below home");
    const Environment config("XDG_CONFIG_HOME", xdg ? dir.filePath("config") : QString());
    const Environment data("XDG_DATA_HOME", xdg ? dir.filePath("data") : QString());
    for (const auto kind : {common::TUserFolderKind::Config, common::TUserFolderKind::Data}) {
      const std::string folder = common_ui::UserFolder(kind);
      EXPECT_EQ(folder, common::UserFolder(kind));
      EXPECT_EQ(folder.rfind(dir.path().toStdString(), 0), 0u) << folder;
      EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
  }
}

}  // namespace
