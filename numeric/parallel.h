#pragma once

#include <cstddef>
#include <functional>

namespace numeric {

/// Calls fn(i) for every i in [0, n), spread over the machine's cores (the calling thread is
/// one of them); returns when all calls are done. fn must be safe to run for different i at
/// once. The first exception thrown by any call is rethrown here after every thread ended.
void forEachIndex(std::size_t n, const std::function<void(std::size_t)>& fn);

}  // namespace numeric
