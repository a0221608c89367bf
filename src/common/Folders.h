#pragma once
// Where the programs find the data files they ship with, and where they put
// the files a user writes.
//
// Shipped data (Phase.dat, the demonstration files, the atlas, the standard
// database) is looked up beside the program first (the build tree, or a copy
// unpacked into one folder), then in ../share/kestrova beside the program's
// folder (an installed copy: /usr/bin/Neuro finds /usr/share/kestrova).
//
// Files the user writes (generator defaults, options, network pairs) go to the
// user's own folders as the XDG base directory rules name them, never into
// the program's folder, which is read-only when installed. The windows ask Qt
// for the same folders (common/ui/UserFolders.h); on Linux both agree.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The folder of the shipped data files below an installation prefix,
// relative to the folder of the programs.
inline constexpr std::string_view InstalledDataFolder = "../share/kestrova";
// The name of the user's folders below the XDG base folders.
inline constexpr std::string_view UserFolderName = "kestrova";

// The folders searched for a shipped data file, in order, each ending with
// the separator: `programFolder` itself, then its ../share/kestrova (made
// lexically normal, whether or not it exists).
std::vector<std::string> DataFolders(const std::string& programFolder);

// The folder that holds the shipped data files: ../share/kestrova when that
// folder exists (an installed copy), otherwise `programFolder` (the build
// tree). File dialogs that offer the demonstration files start here.
std::string DataFolder(const std::string& programFolder);

// The path of the shipped data file `name`: in the first of DataFolders that
// holds a file of that name, otherwise in DataFolder (so that a message about
// a missing file names the place where it belongs).
std::string DataFile(std::string_view name, const std::string& programFolder);

// The same for the running program (ProgramFolder).
std::string DataFolder();
std::string DataFile(std::string_view name);

// The environment variables that decide the user's folders.
struct TUserEnvironment {
  std::string Home;        // $HOME, or the home folder of the password database
  std::string ConfigHome;  // $XDG_CONFIG_HOME
  std::string DataHome;    // $XDG_DATA_HOME
  static TUserEnvironment FromProcess();
};

enum class TUserFolderKind {
  Config,  // settings and defaults: $XDG_CONFIG_HOME/kestrova, ~/.config/kestrova
  Data,    // the user's own documents: $XDG_DATA_HOME/kestrova, ~/.local/share/kestrova
};

// The user's folder of the given kind, ending with the separator. An XDG
// variable that is empty or not an absolute path is ignored, as the XDG rules
// say. Empty when neither the variable nor a home folder is known. Does not
// touch the disk.
std::string UserFolder(TUserFolderKind kind, const TUserEnvironment& env);

// The user's folder of the running process, created (with its parents) when
// missing. When it cannot be made, the path is still returned: the write that
// follows reports the failure with the file's name.
std::string UserFolder(TUserFolderKind kind);

}  // namespace common
