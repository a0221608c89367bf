#pragma once
// The user's folders for the windows, from QStandardPaths: the same places as
// common::UserFolder on Linux (the XDG base folders + "kestrova"), so that the
// windows and the command line share the user's files.

#include <QString>
#include <string>

#include "common/Folders.h"

namespace common_ui {

// The user's folder of the given kind, created when missing, as a path in the
// file system's encoding, ending with the separator.
std::string UserFolder(common::TUserFolderKind kind);

}  // namespace common_ui
