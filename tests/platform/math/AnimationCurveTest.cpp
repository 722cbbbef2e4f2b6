/*
 * Checks that a curve interpolates between its keys, holds its end values outside them, and keeps
 * its keys sorted with one per time.
 */
#include "platform/math/AnimationCurve.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimationCurveTest, ReadsBetweenKeysAndHoldsTheEnds) {
    // The line runs from value 0 at time 0 to value 2 at time 1, so a quarter of the way reads
    // 0.5.
    const eng::AnimationCurve line = eng::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(line.evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(line.evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.evaluate(3.0f), 2.0f);

    const eng::AnimationCurve ease = eng::AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.evaluate(0.1f), 0.1f); // flat start
    EXPECT_GT(ease.evaluate(0.9f), 0.9f); // flat end

    // A curve with no keys reads zero.
    EXPECT_FLOAT_EQ(eng::AnimationCurve().evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(eng::AnimationCurve::constant(0.7f).evaluate(0.5f), 0.7f);
}

TEST(AnimationCurveTest, KeysAreSortedAndASecondKeyAtOneTimeReplacesTheFirst) {
    eng::AnimationCurve c({{1.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    // The value 10 at time 1 gives way to 4, which leaves three keys: 0, 0.5 and 1.
    c.addKey({1.0f, 4.0f, 0.0f, 0.0f});
    c.addKey({0.5f, 2.0f, 0.0f, 0.0f});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.keys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 2.0f);
}

} // namespace
