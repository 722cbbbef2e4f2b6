#pragma once

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// Shared journal that probe components write to: "<name>.<step>".
using Journal = std::vector<std::string>;

// A fresh world per test (which also resets the game's statics), a log capture, and quiet stderr.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    Journal j; // outlives the world, whose end still writes destroy steps
    eng::World world;
    eng::LogCapture log;

private:
    bool savedStderr_;
};

} // namespace testing_support
