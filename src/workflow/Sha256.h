#pragma once
// SHA-256 (FIPS 180-4) of bytes and of files, as lower-case hexadecimal:
// the study report names its input files by their digest.

#include <string>
#include <string_view>

namespace workflow {

std::string Sha256Hex(std::string_view bytes);
// Empty when the file cannot be read.
std::string FileSha256Hex(const std::string& path);

}  // namespace workflow
