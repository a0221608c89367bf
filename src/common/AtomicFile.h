#pragma once
// Replacing a file as a whole: the bytes go to a new file in the same folder,
// which is flushed to disk and then renamed over the target. Either the new
// content is in place or the old file is left as it was.

#include <span>
#include <string>
#include <string_view>

#include "common/FileResult.h"

namespace common {

// Writes `content` to `path` atomically. An existing file keeps its access
// mode. On failure the temporary file is removed and the message names the
// file and the system's reason.
// A symbolic link is followed: its target is replaced and the link stays.
// Anything but a regular file at `path` is refused.
FileResult WriteFileAtomically(const std::string& path, std::string_view content);

struct FileContent {
  std::string Path;
  std::string_view Content;
};

// Replaces several files that belong together (a network and its model):
// every new file is written completely first, then all are renamed into
// place. A failure before the renames leaves every old file as it was and no
// temporary behind; a failed rename puts back the files already renamed.
FileResult WriteFilesAtomically(std::span<const FileContent> files);

// What a file of this st_mode is, for a message: "a folder, not a file",
// "a device, not a regular file" ...
std::string NotARegularFile(unsigned mode);

// Opens `path` for reading only when it is a regular file. The file is
// opened without waiting, so that a pipe without a writer is refused instead
// of blocking, and checked on the open descriptor. On success `fd` is a
// blocking descriptor the caller closes; on failure it is -1 and the
// message names the file and what it is.
FileResult OpenRegularFile(const std::string& path, int& fd, bool* missing = nullptr);

// Reads a whole file of at most `maxBytes` bytes; anything but a regular
// file is refused before a byte is read. A missing file is reported
// with `missing` set (and Ok false), so that callers can treat it as empty.
FileResult ReadWholeFile(const std::string& path, std::string& content, bool& missing,
                         std::size_t maxBytes = 64u << 20);

}  // namespace common
