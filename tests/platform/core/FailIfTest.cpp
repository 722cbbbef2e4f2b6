/*
 * Checks that the two guard macros log a formatted error and leave the function early, one of them
 * with a return value.
 */
#include "platform/log/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Counts calls that got past the guard. It outlives a single test, so the test resets it first.
int reached = 0;

void setLayer(int layer) {
    ENG_FAIL_IF(layer < 0 || layer > 31, "Layers: {} is not a layer (0 to {})", layer, 31);
    ++reached;
}

int half(int v) {
    ENG_FAIL_IF_V(v % 2 != 0, -1, "half: {} is odd", v);
    return v / 2;
}

class FailIf : public testing_support::WorldTest {};

TEST_F(FailIf, LogsTheFormattedReasonAndReturns) {
    reached = 0;
    setLayer(40);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(log.contains("Layers: 40 is not a layer (0 to 31)"));
    setLayer(3);
    EXPECT_EQ(reached, 1);

    EXPECT_EQ(half(7), -1);
    EXPECT_TRUE(log.contains("half: 7 is odd"));
    EXPECT_EQ(half(8), 4);
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 2u);
}

} // namespace
