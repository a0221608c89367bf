#pragma once
// Taking turns at rewriting files: an exclusive advisory lock (flock) on the
// folder that holds a file, held for the lifetime of the object. Two
// programs that read, change and replace a file of the same folder (a model
// that gets events added, a network pair saved) then run one after the
// other instead of losing one's change. The lock is on the folder, not on a
// lock file, so that nothing is left beside the user's files; a folder that
// cannot be opened is not locked (the write itself then reports the fault).

#include <string>

namespace common {

class FolderLock {
 public:
  // Locks the folder of `path` ("." for a bare name), waiting while another
  // process holds it.
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // True when another process held the lock and this one waited for it.
  bool Waited() const { return waited_; }

 private:
  int fd_ = -1;
  bool waited_ = false;
};

}  // namespace common
