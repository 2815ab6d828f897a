/*
 * Checks base::forEachIndex with thread counts of 0, 1, 2, 4 and 8. Every index from 0 to n-1 must
 * be called once, and n may be 0. With one thread the calls run in order on the caller. When calls
 * throw, the exception rethrown must be the one from the lowest index, and only after all running
 * calls have returned.
 */
#include "base/fork_join.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ForEachIndex, CallsEveryIndexOnceOnAnyNumberOfThreads) {
    for (unsigned threads : {0u, 1u, 2u, 8u})
        for (std::size_t n : {0, 1, 2, 7, 1000}) {
            // Atomic counters, because calls may run at once on several threads. Each one starts
            // at zero, and a count other than 1 shows a missed or repeated index.
            std::vector<std::atomic<int>> calls(n);
            base::forEachIndex(
                n, [&](std::size_t i) { ++calls[i]; }, threads);
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_EQ(calls[i].load(), 1) << threads << " threads, " << n << " at " << i;
        }
}

TEST(ForEachIndex, OneThreadRunsInOrderOnTheCallingThread) {
    std::vector<std::size_t> order;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    // The call list is plain and not locked. That works only because one thread must run every
    // call on the caller, which the last check proves.
    base::forEachIndex(
        5,
        [&](std::size_t i) {
            order.push_back(i);
            elsewhere |= std::this_thread::get_id() != caller;
        },
        1);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(elsewhere);
}

// Whichever failure happens first in time, the one rethrown is that of the lowest index, as
// one thread would have met it; every call begun has ended by then.
TEST(ForEachIndex, RethrowsTheLowestFailureAfterEveryThreadEnded) {
    for (unsigned threads : {1u, 2u, 4u}) {
        std::atomic<int> running{0};
        try {
            base::forEachIndex(
                100,
                [&](std::size_t i) {
                    ++running;
                    // Index 3 sleeps, so index 4 most likely throws first in time. The expected
                    // message is still "index 3".
                    if (i == 3) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    --running;
                    if (i == 3 || i == 4) throw std::runtime_error("index " + std::to_string(i));
                },
                threads);
            ADD_FAILURE() << "no exception with " << threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "index 3") << threads << " threads";
        }
        // Back at zero: no call was still inside the body when the exception reached the caller.
        EXPECT_EQ(running.load(), 0);
    }
}

}  // namespace
