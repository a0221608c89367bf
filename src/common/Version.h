#pragma once
// The version of the programs: the project's version from CMake and, when
// they were built from a git checkout, the commit. Defined in a source file
// that the build writes (cmake/Version.cpp.in), linked by the programs only,
// so that a new commit relinks four programs and nothing else.

#include <string>
#include <string_view>

namespace common {

// "0.1": the project's version.
std::string_view VersionNumber();
// "02186d5", with "-dirty" when the checkout had changes not committed;
// empty when the sources were not a git checkout.
std::string_view BuildCommit();
// The line that every program prints for --version:
// "Neuro 0.1 (commit 02186d5)", or "Neuro 0.1" without a commit.
std::string VersionLine(std::string_view program);
// For the windowed programs, before any window exists: when the command line
// is exactly "PROGRAM --version", prints the version line on standard output
// and returns the exit code (0, or 2 when standard output cannot be written,
// which standard error then says); -1 when the version was not asked for.
int PrintVersionIfAsked(int argc, char** argv, std::string_view program);

}  // namespace common
