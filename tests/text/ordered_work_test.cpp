// Jobs done ahead on a few threads and taken in order: the order, the window, and failures.
#include "text/ordered_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

using tqs::OrderedWork;

TEST(OrderedWork, ResultsComeInJobOrderForEveryNumberOfThreads) {
  for (const unsigned threads : {0u, 1u, 2u, 3u, 8u}) {
    for (const std::size_t jobs :
         {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{40}}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(jobs) + " jobs");
      OrderedWork<std::string> work(jobs, threads,
                                    [](std::size_t i) { return std::to_string(i * i); });
      for (std::size_t i = 0; i < jobs; ++i) EXPECT_EQ(work.Take(i), std::to_string(i * i));
    }
  }
}

// However slowly the results are taken, no more jobs are started than threads ahead of them.
TEST(OrderedWork, NeverHoldsMoreResultsThanThreads) {
  for (const unsigned threads : {2u, 3u, 6u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> taken{0};  // results asked for
    std::atomic<std::size_t> worst{0};
    OrderedWork<int> work(30, threads, [&](std::size_t i) {
      const std::size_t ahead = ++started - taken.load();
      std::size_t seen = worst.load();
      while (ahead > seen && !worst.compare_exchange_weak(seen, ahead)) {
      }
      return static_cast<int>(i);
    });
    for (std::size_t i = 0; i < 30; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++taken;  // counted as soon as it is asked for, so the count is never too low
      EXPECT_EQ(work.Take(i), static_cast<int>(i));
    }
    EXPECT_LE(worst.load(), threads);
  }
}

// A job that fails fails where its result is taken: the results before it are whole, and the
// caller neither waits for ever nor loses the other threads when it gives up there.
TEST(OrderedWork, AFailedJobThrowsWhereItsResultIsTaken) {
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    OrderedWork<int> work(20, threads, [](std::size_t i) {
      if (i == 7) throw std::runtime_error("job 7");
      return static_cast<int>(i);
    });
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(work.Take(i), static_cast<int>(i));
    EXPECT_THROW(static_cast<void>(work.Take(7)), std::runtime_error);
    // The rest are never taken: destroying the work must still end every thread.
  }
}
