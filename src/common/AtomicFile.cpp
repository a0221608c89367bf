/*
 * Files are replaced by preparing a complete, synced temporary beside each target, renaming it
 * over the target and then syncing the folder. Prepare follows symbolic links, checks the target,
 * creates the temporary with O_EXCL, writes it, copies the old mode, then fsyncs and closes it; on
 * any failure it removes the temporary. WriteFilesAtomically prepares every file before renaming
 * any, and keeps hard-linked backups of the existing files so that a failed rename can restore
 * those already replaced. Reading accepts only regular files, checked on the open descriptor, up
 * to a byte limit.
 */
#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
  // The process id and a shared counter keep names apart between processes and between calls.
  // O_EXCL refuses a name that is already taken, and such a name is retried up to 100 times; any
  // other error stops at once.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  // After 100 collisions, error holds EEXIST.
  return -1;
}

bool WriteAll(int fd, std::string_view content, int& error) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A write interrupted by a signal is retried; a short write advances p and loops for the
      // rest.
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file a write to `path` must replace: a symbolic link is followed to
// its target (which may not exist yet), so that the link stays a link.
std::string WriteTarget(const std::string& path) {
  std::string target = path;
  // At most 40 links are followed, so a loop of links still ends; the last name reached is then
  // used.
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    // A failed or empty readlink leaves the current name as the target.
    if (n <= 0) return target;
    link.resize(static_cast<std::size_t>(n));
    // A relative link is resolved against the folder of the link, not the working folder: a link
    // a/b pointing to c gives a/c.
    target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  return target;
}

// A complete, flushed temporary beside `path` holding `content`, with the
// access mode of the file it will replace.
struct Prepared {
  std::string path;  // the file to replace (links followed)
  std::string temp;
  bool hadOld = false;
};

FileResult Prepare(const std::string& requested, std::string_view content, Prepared& p) {
  if (requested.empty()) return FileResult::Failure("Cannot save: no file name");
  p.path = WriteTarget(requested);
  struct stat old {};
  // hadOld decides whether the old mode is copied here and whether WriteFilesAtomically makes a
  // backup.
  p.hadOld = ::stat(p.path.c_str(), &old) == 0;
  if (p.hadOld && S_ISDIR(old.st_mode)) return Fail("Cannot save", requested, EISDIR);
  if (p.hadOld && !S_ISREG(old.st_mode))
    return FileResult::Failure("Cannot save \"" + requested + "\": not a regular file");

  int error = 0;
  const int fd = CreateTemporary(p.path, p.temp, error);
  if (fd < 0) return Fail("Cannot create a file beside", requested, error);
  bool ok = WriteAll(fd, content, error);
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
  // bits.
  if (ok && p.hadOld && ::fchmod(fd, old.st_mode & 07777) != 0) {
    error = errno;
    ok = false;
  }
  // The data must reach the disk before the rename, or a crash could leave the target name with
  // incomplete content.
  if (ok && ::fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  // A close failure counts only when nothing failed before, so the first error is the one
  // reported.
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(p.temp.c_str());
    // An empty temp tells callers such as removeTemporaries that there is nothing left to unlink.
    p.temp.clear();
    return Fail("Cannot save", requested, error);
  }
  return FileResult::Success();
}

// Makes the renames in a folder durable; a failure here loses nothing already written.
void SyncFolder(const std::string& path) {
  const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

std::string NotARegularFile(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISFIFO(mode)) return "a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

FileResult WriteFileAtomically(const std::string& path, std::string_view content) {
  Prepared p;
  if (FileResult r = Prepare(path, content, p); !r) return r;
  if (::rename(p.temp.c_str(), p.path.c_str()) != 0) {
    const int error = errno;
    ::unlink(p.temp.c_str());
    return Fail("Cannot save", path, error);
  }
  SyncFolder(p.path);
  return FileResult::Success();
}

FileResult WriteFilesAtomically(std::span<const FileContent> files) {
  // Each entry matches the file at the same index; a non-empty temp means that a temporary still
  // exists on disk.
  std::vector<Prepared> prepared(files.size());
  const auto removeTemporaries = [&] {
    for (const Prepared& p : prepared)
      if (!p.temp.empty()) ::unlink(p.temp.c_str());
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (FileResult r = Prepare(files[i].Path, files[i].Content, prepared[i]); !r) {
      removeTemporaries();
      return r;
    }
  }
  // Every new file is complete; keep a second name of each old one so that
  // a failed rename can put the old set back.
  std::vector<std::string> backups(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!prepared[i].hadOld) continue;
    backups[i] = prepared[i].temp + ".old";
    // A hard link gives the old file a second name that survives the rename. When linking fails,
    // the name stays empty and that file cannot be restored later.
    if (::link(prepared[i].path.c_str(), backups[i].c_str()) != 0) backups[i].clear();
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::rename(prepared[i].temp.c_str(), prepared[i].path.c_str()) == 0) {
      // Once renamed, the temporary name no longer exists, so it is cleared to keep
      // removeTemporaries from unlinking it.
      prepared[i].temp.clear();
      continue;
    }
    const int error = errno;
    // Only files 0..i-1 are undone, since later files were never renamed. An old file comes back
    // from its backup, and a file that did not exist before is removed.
    for (std::size_t j = 0; j < i; ++j) {
      if (!backups[j].empty())
        ::rename(backups[j].c_str(), prepared[j].path.c_str());
      else if (!prepared[j].hadOld)
        ::unlink(prepared[j].path.c_str());
    }
    removeTemporaries();
    for (const std::string& b : backups)
      if (!b.empty()) ::unlink(b.c_str());
    return Fail("Cannot save", files[i].Path, error);
  }
  // After all renames succeed, the backups are only extra names of the old contents and are
  // removed.
  for (const std::string& b : backups)
    if (!b.empty()) ::unlink(b.c_str());
  for (const Prepared& p : prepared) SyncFolder(p.path);
  return FileResult::Success();
}

FileResult OpenRegularFile(const std::string& path, int& fd, bool* missing) {
  if (missing) *missing = false;
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (missing) *missing = error == ENOENT || error == ENOTDIR;
    return Fail("Cannot open", path, error);
  }
  struct stat st {};
  // When fstat fails, st stays zeroed and the message reads "not a regular file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return FileResult::Failure("Cannot read \"" + path + "\": it is " +
                               NotARegularFile(st.st_mode));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return FileResult::Success();
}

FileResult ReadWholeFile(const std::string& path, std::string& content, bool& missing,
                         std::size_t maxBytes) {
  content.clear();
  int fd = -1;
  // A device or a pipe could hand out bytes without end: refuse it unread.
  if (FileResult r = OpenRegularFile(path, fd, &missing); !r) return r;
  // Reading uses 64 KiB chunks. The limit is checked after each append, so up to one chunk beyond
  // maxBytes is held before the file is refused.
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      content.clear();
      return Fail("Cannot read", path, error);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
    if (content.size() > maxBytes) {
      ::close(fd);
      content.clear();
      return FileResult::Failure("Cannot read \"" + path + "\": larger than " +
                                 std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  return FileResult::Success();
}

}  // namespace common
