/*
 * Works out where shipped data files are read from and where user files are written. DataFolders
 * gives the two candidate folders beside the program, and DataFolder and DataFile choose between
 * them by checking the disk; the overloads without a folder pass ProgramFolder. The user folders
 * are computed only from a TUserEnvironment, which FromProcess fills from the process environment,
 * and only the one-argument UserFolder touches the disk, to create the folder.
 */
#include "common/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/Strings.h"

namespace common {

namespace fs = std::filesystem;

namespace {

// The error_code form gives false instead of throwing when the path cannot be examined, so a
// folder that cannot be checked counts as absent.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it is an absolute path, otherwise
// the default below the home folder.
std::string BaseFolder(const std::string& variable, const std::string& home,
                       const char* belowHome) {
  // Example: ConfigHome "cfg", which is relative, with Home "/home/u" gives "/home/u/.config";
  // with no usable variable and an empty Home the result is empty, and UserFolder passes that on.
  if (!variable.empty() && fs::path(variable).is_absolute()) return variable;
  if (home.empty()) return std::string();
  return (fs::path(home) / belowHome).string();
}

}  // namespace

std::vector<std::string> DataFolders(const std::string& programFolder) {
  const fs::path program(programFolder);
  const fs::path installed = (program / std::string(InstalledDataFolder)).lexically_normal();
  return {AddBackslash(programFolder), AddBackslash(installed.string())};
}

std::string DataFolder(const std::string& programFolder) {
  const std::vector<std::string> folders = DataFolders(programFolder);
  return IsFolder(folders[1]) ? folders[1] : folders[0];
}

std::string DataFile(std::string_view name, const std::string& programFolder) {
  for (const std::string& folder : DataFolders(programFolder)) {
    const std::string path = folder + std::string(name);
    if (IsFile(path)) return path;
  }
  return DataFolder(programFolder) + std::string(name);
}

std::string DataFolder() { return DataFolder(ProgramFolder()); }

std::string DataFile(std::string_view name) { return DataFile(name, ProgramFolder()); }

TUserEnvironment TUserEnvironment::FromProcess() {
  TUserEnvironment env;
  env.Home = Variable("HOME");
  if (env.Home.empty()) {
    // A HOME that is set but empty also falls back to the password entry of the real user id; if
    // that lookup gives nothing, Home stays empty.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) env.Home = entry->pw_dir;
  }
  env.ConfigHome = Variable("XDG_CONFIG_HOME");
  env.DataHome = Variable("XDG_DATA_HOME");
  return env;
}

std::string UserFolder(TUserFolderKind kind, const TUserEnvironment& env) {
  const std::string base = kind == TUserFolderKind::Config
                               ? BaseFolder(env.ConfigHome, env.Home, ".config")
                               : BaseFolder(env.DataHome, env.Home, ".local/share");
  if (base.empty()) return std::string();
  return AddBackslash((fs::path(base) / std::string(UserFolderName)).string());
}

std::string UserFolder(TUserFolderKind kind) {
  const std::string folder = UserFolder(kind, TUserEnvironment::FromProcess());
  if (!folder.empty()) {
    std::error_code ec;
    // A failure to create the folder is ignored here, and the error_code keeps create_directories
    // from throwing.
    fs::create_directories(folder, ec);
  }
  return folder;
}

}  // namespace common
