// OrderedWork: a row of jobs done ahead on a few threads, their results taken in order on the
// caller's thread; the way the readers spread the files of a run over the machine's cores.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tqs {

// Jobs 0 to n-1; job i makes result i. Worker threads take the jobs in order, never more than
// `threads` ahead of the last result taken, so at most that many results (and the files behind
// them) are in hand at once. With one thread, or when no thread can be started, nothing runs ahead
// and Take does each job itself on the caller's thread.
template <typename Result>
class OrderedWork {
 public:
  OrderedWork(std::size_t jobs, unsigned threads, std::function<Result(std::size_t)> job)
      : job_(std::move(job)), slots_(jobs), window_(threads) {
    const std::size_t workers = std::min<std::size_t>(threads > 1 ? threads : 0, jobs);
    for (std::size_t w = 0; w < workers; ++w) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // the threads started so far do the work
      }
    }
  }
  // Stops the workers once their current jobs end; results not taken are dropped.
  ~OrderedWork() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    roomForWork_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  OrderedWork(const OrderedWork&) = delete;
  OrderedWork& operator=(const OrderedWork&) = delete;

  // The result of job i; the results are taken in ascending order, each once. What the job threw
  // is thrown here, at the place where the job done on this thread would have thrown it.
  [[nodiscard]] Result Take(std::size_t i) {
    if (workers_.empty()) return job_(i);
    std::unique_lock<std::mutex> lock(mutex_);
    resultDone_.wait(lock, [&] { return slots_[i].done; });
    Slot slot = std::move(slots_[i]);
    taken_ = i + 1;
    lock.unlock();
    // One result taken makes room for one more job.
    roomForWork_.notify_one();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(*slot.value);
  }

 private:
  struct Slot {
    std::optional<Result> value;
    std::exception_ptr error;
    bool done = false;
  };

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      roomForWork_.wait(
          lock, [&] { return stop_ || next_ >= slots_.size() || next_ < taken_ + window_; });
      if (stop_ || next_ >= slots_.size()) return;
      const std::size_t i = next_++;
      lock.unlock();
      Slot slot;
      try {
        slot.value.emplace(job_(i));
      } catch (...) {
        slot.error = std::current_exception();
      }
      slot.done = true;
      lock.lock();
      slots_[i] = std::move(slot);
      resultDone_.notify_one();
    }
  }

  std::function<Result(std::size_t)> job_;
  std::vector<Slot> slots_;
  std::size_t window_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  // Two conditions, so that a result taken wakes one worker and a job done wakes the caller
  // alone, instead of every thread waking for every change.
  std::condition_variable roomForWork_;
  std::condition_variable resultDone_;
  std::vector<std::thread> workers_;
};

}  // namespace tqs
