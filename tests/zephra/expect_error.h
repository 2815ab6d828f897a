#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

/// Runs `f` and expects it to throw an `E` whose text is exactly `message`.
template <class E>
void expectError(const std::function<void()>& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    }
}
