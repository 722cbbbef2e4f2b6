#pragma once

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// A fresh world per test (which also resets the game's statics), a log capture, and quiet stderr.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    eng::World world;
    eng::LogCapture log;

private:
    bool savedStderr_;
};

// Shared journal that probe components write to: "<name>.<step>".
using Journal = std::vector<std::string>;

} // namespace testing_support
