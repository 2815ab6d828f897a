#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

/// Work (values read, points reduced) below which a thread costs more to start than it saves.
constexpr std::size_t kWorkWorthAThread = std::size_t{1} << 16;

/// The `threads` argument of forEachIndex for calls that together do `work`: the calling
/// thread alone for small work, else `most` (0: one per core).
inline unsigned threadsFor(std::size_t work, unsigned most = 0) {
    return work < kWorkWorthAThread ? 1u : most;
}

/// Calls fn(i) for every i in [0, n) on at most `threads` threads (0: one per core), the
/// calling thread among them; returns when every call has ended. Indices are handed out in
/// increasing order, one at a time, to whichever thread is free, so a slow one does not hold
/// up a fixed share; fn must be safe to run for different i at once. When no thread can be
/// started, the calling thread does the rest alone. When calls throw, the indices not yet
/// begun are skipped, and after every thread has ended the exception of the lowest index that
/// threw is rethrown: the outcome one thread calling fn(0), fn(1), ... in turn would have.
template <class Fn>
void forEachIndex(std::size_t n, Fn&& fn, unsigned threads = 0) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(n, threads);
    if (count <= 1) {
        for (std::size_t i = 0; i < n; ++i) fn(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::size_t failedAt = n;
    std::exception_ptr failure;
    const auto work = [&] {
        for (std::size_t i = next++; i < n; i = next++) {
            try {
                fn(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (i < failedAt) {
                    failedAt = i;
                    failure = std::current_exception();
                }
                next = n;
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(count - 1);
    try {
        for (std::size_t t = 1; t < count; ++t) helpers.emplace_back(work);
    } catch (...) {
        // No thread to be had: the threads started so far and this one share the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace base
