#pragma once
// Replacing a file as a whole: the bytes go to a new file in the same folder,
// which is flushed to disk and then renamed over the target. Either the new
// content is in place or the old file is left as it was.

#include <string>
#include <string_view>

#include "common/FileResult.h"

namespace common {

// Writes `content` to `path` atomically. An existing file keeps its access
// mode. On failure the temporary file is removed and the message names the
// file and the system's reason.
FileResult WriteFileAtomically(const std::string& path, std::string_view content);

// Reads a whole file of at most `maxBytes` bytes. A missing file is reported
// with `missing` set (and Ok false), so that callers can treat it as empty.
FileResult ReadWholeFile(const std::string& path, std::string& content, bool& missing,
                         std::size_t maxBytes = 64u << 20);

}  // namespace common
