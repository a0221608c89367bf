#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace common {
namespace {

std::string Reason(int error) { return std::strerror(error); }

FileResult Fail(const std::string& what, const std::string& path, int error) {
  return FileResult::Failure(what + " \"" + path + "\": " + Reason(error));
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Creates a new file beside `path` under a name no one else uses.
int CreateTemporary(const std::string& path, std::string& tempPath, int& error) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view content, int& error) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::string_view content) {
  if (path.empty()) return FileResult::Failure("Cannot save: no file name");
  struct stat old {};
  const bool hadOld = ::stat(path.c_str(), &old) == 0;
  if (hadOld && S_ISDIR(old.st_mode)) return Fail("Cannot save", path, EISDIR);

  std::string tempPath;
  int error = 0;
  const int fd = CreateTemporary(path, tempPath, error);
  if (fd < 0) return Fail("Cannot create a file beside", path, error);

  bool ok = WriteAll(fd, content, error);
  if (ok && hadOld && ::fchmod(fd, old.st_mode & 07777) != 0) {
    error = errno;
    ok = false;
  }
  if (ok && ::fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(tempPath.c_str());
    return Fail("Cannot save", path, error);
  }
  // Make the rename itself durable; a failure here loses nothing already written.
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return FileResult::Success();
}

FileResult ReadWholeFile(const std::string& path, std::string& content, bool& missing,
                         std::size_t maxBytes) {
  missing = false;
  content.clear();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    missing = error == ENOENT || error == ENOTDIR;
    return Fail("Cannot open", path, error);
  }
  if (S_ISDIR(st.st_mode)) return Fail("Cannot read", path, EISDIR);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("Cannot open", path, errno ? errno : EIO);
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (content.size() > maxBytes) {
      content.clear();
      return FileResult::Failure("Cannot read \"" + path + "\": larger than " +
                                 std::to_string(maxBytes) + " bytes");
    }
  }
  if (in.bad()) return Fail("Cannot read", path, EIO);
  return FileResult::Success();
}

}  // namespace common
