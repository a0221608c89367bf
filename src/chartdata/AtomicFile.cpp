/*
 * Replaces a file by letting the caller write a new, uniquely named file beside it, then flushing,
 * syncing and renaming it over the target. On any failure the new file is removed and `error`
 * describes the first failure.
 */
#include "chartdata/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace chartdata {
namespace {

std::atomic<unsigned> tempCounter{0};

std::string Describe(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& body,
                         std::string& error) {
  std::string temp;
  int fd = -1;
  // Each attempt uses the pid and a process-wide counter; O_EXCL never reuses an existing file.
  // Any error other than EEXIST stops at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(tempCounter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = Describe("cannot create a file beside", path, errno);
    return false;
  }
  struct stat old {};
  // An existing regular file lends its permission bits, so the replacement keeps them.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    error = Describe("cannot write", temp, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  // The first failure wins; err stays 0 when `body` gave up on its own.
  bool ok = true;
  int err = 0;
  auto fail = [&](int e) {
    if (ok) err = e;
    ok = false;
  };
  errno = 0;
  // When body fails without a stream error, err stays 0 and the message reads as abandoned.
  if (!body(f)) fail(std::ferror(f) ? (errno ? errno : EIO) : 0);
  if (ok && std::fflush(f) != 0) fail(errno);
  if (ok && std::ferror(f)) fail(EIO);
  if (ok && ::fsync(::fileno(f)) != 0) fail(errno);
  // fclose runs even after a failure, so the descriptor is always released.
  if (std::fclose(f) != 0) fail(errno);
  // Renaming within one directory replaces the target in one step; readers see the old file or the
  // new one.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) fail(errno);
  if (!ok) {
    ::unlink(temp.c_str());
    error = err ? Describe("cannot write", path, err) : "writing " + path + " was abandoned";
    return false;
  }
  return true;
}

}  // namespace chartdata
