/*
 * POSIX file helpers for the converter. ReadWholeFile checks the path with stat, then reads it in
 * 64 KiB chunks under a size cap. WriteFileAtomically writes to a mkstemp file in the target's
 * folder, sets its mode, syncs and closes it, then renames it over the target. A reader of the
 * target sees either the old file or the complete new one.
 */
#include "converter/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace converter {
namespace {

std::string SystemMessage(int code) { return std::strerror(code); }

// For example, "/x/y.qnt" gives "/x", "y.qnt" gives "." and "/y.qnt" gives "/".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Short writes are continued and EINTR is retried. On any other error, false returns with errno
// still set for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string& content, std::string& error) {
  content.clear();
  std::ifstream in(path, std::ios::binary);
  struct stat st {};
  // When errno is 0, the message uses ENOENT's text instead.
  if (!in || ::stat(path.c_str(), &st) != 0) {
    error = "cannot open \"" + path + "\": " + SystemMessage(errno ? errno : ENOENT);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "cannot read \"" + path + "\": it is a folder";
    return false;
  }
  // The stat size is checked before reading; the check inside the loop also stops a file that grew
  // after stat. The limit is printed in whole MiB, so a 32 MiB cap reads "larger than 32 MiB".
  if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
    error = "cannot read \"" + path + "\": larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    content.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (content.size() > maxSize) {
      error = "cannot read \"" + path + "\": larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
      return false;
    }
  }
  // End of file sets only eof and fail, so bad() singles out a real input error.
  if (in.bad()) {
    error = "cannot read \"" + path + "\": input/output error";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  // The temporary file sits in the target's folder so the rename stays on one filesystem.
  std::string temp = FolderOf(path) + "/.kestrova-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create \"" + path + "\": " + SystemMessage(errno);
    return false;
  }
  // A replaced file keeps its permissions; a new one gets the usual 0644.
  struct stat st {};
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = WriteAll(fd, bytes);
  // Each errno is captured right after its failing call, before later calls can overwrite it.
  int code = ok ? 0 : errno;
  if (ok && (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)) {
    ok = false;
    code = errno;
  }
  // Close runs even after a failure so the descriptor is released. Its error is reported only when
  // nothing failed earlier.
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  // The temporary file is removed on every failure, including a failed rename.
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write \"" + path + "\": " + SystemMessage(code);
  }
  return ok;
}

}  // namespace converter
