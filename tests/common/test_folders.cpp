/*
 * Checks where the program looks for its data and user folders. DataFolders lists the program's
 * folder and then a sibling share folder under the same prefix. DataFolder and DataFile choose
 * between the two, depending on whether the share folder exists and where a file is found.
 * UserFolder builds config and data paths from a given or real environment, following the XDG
 * rules with home as the fallback, and the process form also creates the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"
#include "common/Folders.h"

namespace common {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

TEST(Folders, InstalledDataFolderIsBesideTheProgramsFolder) {
  // A trailing slash makes no difference: each result ends in '/'. The share folder sits beside
  // bin under the same prefix, so "/opt/k/bin" gives "/opt/k/share/...".
  EXPECT_EQ(DataFolders("/usr/bin/"),
            (std::vector<std::string>{"/usr/bin/", "/usr/share/kestrova/"}));
  EXPECT_EQ(DataFolders("/opt/k/bin"),
            (std::vector<std::string>{"/opt/k/bin/", "/opt/k/share/kestrova/"}));
}

// A prefix with bin/ and, when asked, share/kestrova/; files placed in either.
class DataLookup : public ::testing::Test {
 protected:
  // root is declared before bin and share, so it exists when their initialisers call root.Path();
  // reordering these members would break that.
  TempFolder root;
  std::string bin = (root.Path() / "bin").string() + "/";
  std::string share = (root.Path() / "share" / "kestrova").string() + "/";
  // Only bin is created here. A test calls Installed() to add the share folder, so each test
  // chooses between the build-tree layout and the installed layout.
  void SetUp() override { fs::create_directories(bin); }
  void Installed() { fs::create_directories(share); }
};

TEST_F(DataLookup, BuildTreeFindsFilesBesideTheProgram) {
  TempFolder::Write(bin + "Phase.dat", "x");
  // With no share folder the program's own folder is the data folder.
  EXPECT_EQ(DataFolder(bin), bin);
  EXPECT_EQ(DataFile("Phase.dat", bin), bin + "Phase.dat");
  // A file that is found nowhere still gets a path, inside the chosen data folder.
  EXPECT_EQ(DataFile("TOWNS.ND", bin), bin + "TOWNS.ND");  // missing: where it belongs
}

TEST_F(DataLookup, InstalledCopyFindsFilesInShare) {
  Installed();
  TempFolder::Write(share + "Phase.dat", "x");
  // Once the share folder exists it becomes the data folder, even though bin also exists.
  EXPECT_EQ(DataFolder(bin), share);
  EXPECT_EQ(DataFile("Phase.dat", bin), share + "Phase.dat");
  EXPECT_EQ(DataFile("TOWNS.ND", bin), share + "TOWNS.ND");
}

TEST_F(DataLookup, FileBesideTheProgramComesFirst) {
  Installed();
  TempFolder::Write(bin + "earthqk.HYP", "beside");
  TempFolder::Write(share + "earthqk.HYP", "installed");
  // When both folders hold the file, the copy beside the program is chosen.
  EXPECT_EQ(DataFile("earthqk.HYP", bin), bin + "earthqk.HYP");
  // A folder of that name is not a data file.
  fs::create_directories(bin + "Phase.dat");
  TempFolder::Write(share + "Phase.dat", "x");
  // The directory named Phase.dat in bin is passed over, so the lookup goes on to share.
  EXPECT_EQ(DataFile("Phase.dat", bin), share + "Phase.dat");
}

TEST(Folders, UserFoldersFollowTheXdgRules) {
  struct Case {
    const char* what;
    // The three fields are home, the XDG config value and the XDG data value, in the order the
    // cases give them.
    TUserEnvironment env;
    const char* config;
    const char* data;
  } cases[] = {
      {"defaults below home",
       {"/home/ada", "", ""},
       "/home/ada/.config/kestrova/",
       "/home/ada/.local/share/kestrova/"},
      {"XDG variables win", {"/home/ada", "/cfg", "/dat/"}, "/cfg/kestrova/", "/dat/kestrova/"},
      {"relative XDG paths are ignored",
       {"/home/ada", "cfg", "./dat"},
       "/home/ada/.config/kestrova/",
       "/home/ada/.local/share/kestrova/"},
      {"no home, XDG only", {"", "/cfg", ""}, "/cfg/kestrova/", ""},
      {"nothing known", {"", "", ""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UserFolder(TUserFolderKind::Config, c.env), c.config);
    EXPECT_EQ(UserFolder(TUserFolderKind::Data, c.env), c.data);
  }
}

TEST(Folders, ProcessUserFolderIsCreated) {
  TempFolder home;
  const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string config = (home.Path() / "deep" / "config").string();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Without an environment argument the real process environment is read. The folder is created
  // along with the missing "deep/config" parents.
  const std::string folder = UserFolder(TUserFolderKind::Config);
  // The variable is put back right after the call so later tests see it as before. An empty saved
  // value is treated as unset.
  if (saved.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  EXPECT_EQ(folder, config + "/kestrova/");
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace common
