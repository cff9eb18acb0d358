// AutoreleaseTest.h — a fixture for suites that create autoreleased objects without running
// frames: what a test leaves in the autorelease pool is released when it ends, not leaked at exit.
#pragma once

#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace test {

class AutoreleaseTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

}  // namespace test
