#pragma once
// Saving a file so that nothing is lost on failure: the content goes to a
// new temporary file in the target's folder, is flushed to the disk, and
// only then replaces the target by a rename. A failure at any step removes
// the temporary file and leaves the old target exactly as it was.

#include <cstdio>
#include <functional>
#include <string>

namespace chartdata {

// Calls `body` with the temporary file open for binary writing; `body`
// returns false to abandon the save. True when the target now holds what
// `body` wrote; otherwise false with a one-line message in `error`. A
// target that exists keeps its permission bits.
bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& body,
                         std::string& error);

}  // namespace chartdata
