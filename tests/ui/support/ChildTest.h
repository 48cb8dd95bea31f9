#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

// A test that a suite starts its own program again for, in a child process with a
// variable set: registered there only, so that the suite's own run holds no test that
// does nothing, which its runner would report as skipped.

namespace vx::test {

/// Registers suite.name running body when variable is set and not empty; true then.
inline bool RegisterChildTest(const char* variable, const char* suite, const char* name, const char* file,
                              int line, std::function<void()> body) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return false;
    struct ChildTest : testing::Test {
        explicit ChildTest(std::function<void()> b) : body(std::move(b)) {}
        void TestBody() override { body(); }
        std::function<void()> body;
    };
    testing::RegisterTest(suite, name, nullptr, nullptr, file, line,
                          [body = std::move(body)]() -> testing::Test* { return new ChildTest(body); });
    return true;
}

}  // namespace vx::test
