/*
 * Tests forEachIndex, which calls a function once for each index below n. The tests check that
 * every index is visited exactly once, including for n = 0, and that an exception thrown by one
 * call reaches the caller only after no call is still running.
 */
#include "numeric/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

TEST(ForEachIndex, CallsEveryIndexOnce) {
    for (std::size_t n : {0, 1, 2, 7, 1000}) {
        // The counters are atomic because the calls may run on several threads at once.
        std::vector<std::atomic<int>> calls(n);
        numeric::forEachIndex(n, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(calls[i].load(), 1) << n << " at " << i;
    }
}

TEST(ForEachIndex, RethrowsAFailureAfterEveryThreadEnded) {
    std::atomic<int> running{0};
    // running rises on entry and falls on each exit, the throwing one included, so reading 0
    // afterwards shows that no call was still in flight when the exception arrived.
    EXPECT_THROW(numeric::forEachIndex(100,
                                       [&](std::size_t i) {
                                           ++running;
                                           if (i == 3) {
                                               --running;
                                               throw std::runtime_error("index 3");
                                           }
                                           --running;
                                       }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
}

}  // namespace
