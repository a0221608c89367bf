#pragma once
// Whole-file reading with a size limit, and saving through a temporary file
// in the same folder that replaces the target only when it is complete.

#include <cstdint>
#include <string>
#include <string_view>

namespace converter {

// Reads the whole file into `content`. False with a message naming the file
// when it cannot be opened or read, or when it is larger than `maxSize`.
bool ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string& content, std::string& error);

// Writes `bytes` to a new temporary file beside `path`, flushes it to disk
// and renames it over `path`. On any failure the temporary file is removed,
// an existing file at `path` is left as it was, and the result is false with
// a message naming the file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace converter
