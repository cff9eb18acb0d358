// SkipOutsideCI.h — a test whose machine lacks what it needs (a GL context, the asset pack, the
// real files beside the clone) skips on a developer's machine, but fails under CI (CI=true), where
// all of it is there: a lack there is a fault, not a reason to pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test {

inline bool underCI() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace test

#define SKIP_OUTSIDE_CI(message)                                     \
    do {                                                             \
        if (test::underCI()) FAIL() << message << " (needed in CI)"; \
        GTEST_SKIP() << message;                                     \
    } while (0)
