#pragma once
// Independent work items computed on several threads but handed over in
// index order on the calling thread, so that what a caller sees (progress,
// "Break", the order of results) is exactly what a plain loop would give.

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace workflow {

// Runs work(i) for i in [0, count) on up to `threads` threads, the calling
// thread among them. On the calling thread and in index order: before(i)
// once items 0 .. i-1 are committed, then commit(i) once item i is done.
// before(i) returning false stops the run: no item from i on is committed
// (items already under way finish and are dropped). work(i) must touch only
// what belongs to item i. Returns the number of items committed. An
// exception thrown by work(i), before(i) or commit(i) is rethrown here after
// every thread stopped.
int RunOrdered(int count, int threads, const std::function<void(int)>& work,
               const std::function<bool(int)>& before, const std::function<void(int)>& commit);

// The threads to use for `items` work items: `wanted` (0: one per core),
// never more than the items, at least 1.
int WorkerCount(int wanted, int items);

// Working copies (a network, rows) for work items on several threads: Take
// lends one that no other item uses until it is given back, made by `make`
// when none is free; so there are never more copies than threads at once.
template <class T>
class TWorkingCopies {
 public:
  template <class Make>
  std::unique_ptr<T> Take(Make&& make) {
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        std::unique_ptr<T> copy = std::move(free_.back());
        free_.pop_back();
        return copy;
      }
    }
    return std::forward<Make>(make)();
  }
  void Give(std::unique_ptr<T> copy) {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(copy));
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<T>> free_;
};

}  // namespace workflow
