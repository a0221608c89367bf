#include "workflow/OrderedParallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace workflow {

int WorkerCount(int wanted, int items) {
  int n = wanted > 0 ? wanted : static_cast<int>(std::thread::hardware_concurrency());
  if (n < 1) n = 1;
  return std::max(1, std::min(n, items));
}

int RunOrdered(int count, int threads, const std::function<void(int)>& work,
               const std::function<bool(int)>& before, const std::function<void(int)>& commit) {
  if (count <= 0) return 0;
  threads = std::clamp(threads, 1, count);

  std::vector<unsigned char> done(static_cast<std::size_t>(count), 0);
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable doneChanged;
  std::exception_ptr error;

  // Takes and computes one item; false when none is left or the run stops.
  auto takeOne = [&]() -> bool {
    if (stop.load(std::memory_order_relaxed)) return false;
    const int i = next.fetch_add(1, std::memory_order_relaxed);
    if (i >= count) return false;
    try {
      work(i);
    } catch (...) {
      std::lock_guard lock(mutex);
      if (!error) error = std::current_exception();
      stop.store(true);
    }
    {
      std::lock_guard lock(mutex);
      done[static_cast<std::size_t>(i)] = 1;
    }
    doneChanged.notify_all();
    return true;
  };

  std::vector<std::thread> pool;
  // Stops and joins the helpers however this function is left: a throwing
  // before(i) or commit(i), or a thread that cannot be started, reaches the
  // caller instead of ending the process (a joinable std::thread's
  // destructor calls std::terminate).
  struct StopAndJoin {
    std::atomic<bool>& stop;
    std::vector<std::thread>& pool;
    ~StopAndJoin() {
      stop.store(true);
      for (auto& t : pool)
        if (t.joinable()) t.join();
    }
  } stopAndJoin{stop, pool};
  pool.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t)
    pool.emplace_back([&] {
      while (takeOne()) {
      }
    });

  int committed = 0;
  for (; committed < count; ++committed) {
    if (before && !before(committed)) break;
    bool failed = false;
    for (;;) {
      {
        std::lock_guard lock(mutex);
        if (error) failed = true;
        if (failed || done[static_cast<std::size_t>(committed)]) break;
      }
      if (!takeOne()) {
        std::unique_lock lock(mutex);
        doneChanged.wait(lock, [&] { return error || done[static_cast<std::size_t>(committed)]; });
        failed = static_cast<bool>(error);
        break;
      }
    }
    if (failed) break;
    if (commit) commit(committed);
  }

  stop.store(true);
  for (auto& t : pool) t.join();
  if (error) std::rethrow_exception(error);
  return committed;
}

}  // namespace workflow
