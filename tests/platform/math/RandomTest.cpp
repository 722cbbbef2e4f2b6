/*
 * Checks that eng::Random repeats its sequence for a seed, keeps its results within the asked
 * range and lets a test script the values it draws. Floats, ranges and shapes all draw from one
 * stream, so the order and number of calls decide what comes next. Several tests use this by
 * running a second generator with the same seed and comparing the next values, which shows whether
 * a call used up a draw.
 */
#include "platform/math/Random.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Takes the generator by reference, so each call goes on from where the last one ended.
std::vector<float> draws(eng::Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.value());
    }
    return out;
}

TEST(MathRandom, SameSeedSameSequence) {
    eng::Random a(7);
    eng::Random b(7);
    EXPECT_EQ(draws(a, 1000), draws(b, 1000));
    a.seed(7);
    eng::Random c(7);
    EXPECT_EQ(draws(a, 10), draws(c, 10)); // reseeding restarts
    eng::Random d(8);
    // c has already given ten values; reseeding puts it back at its start, so only the seeds
    // differ in the comparison with d.
    c.seed(7);
    EXPECT_NE(draws(c, 10), draws(d, 10));
}

TEST(MathRandom, FixedSeedGivesFixedValues) {
    // These must never change: saved replays and tuned tests depend on them.
    eng::Random r(42);
    // Compared bit for bit: nine significant digits are enough to identify a float exactly.
    const std::vector<float> expected = {0.469892919f, 0.988799095f, 0.974177718f, 0.552870929f,
                                         0.636177003f};
    EXPECT_EQ(draws(r, 5), expected);
    // A generator made without a seed is as repeatable as one seeded with 0.
    eng::Random zero(0);
    eng::Random unseeded;
    EXPECT_EQ(draws(zero, 5), draws(unseeded, 5));
}

TEST(MathRandom, ValueStaysInTheUnitRange) {
    eng::Random r(3);
    double sum = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of this many even draws strays by about 0.001, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / 100000.0, 0.5, 0.01);
}

TEST(MathRandom, IntRangeExcludesMax) {
    eng::Random r(5);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const int w = r.range(-2, 2);
        ASSERT_GE(w, -2);
        ASSERT_LT(w, 2);
        // Shifted by 100 so that -2..1 becomes 98..101 and does not mix with 0..2. The one set
        // comparison then proves that every value of both ranges came up.
        seen.insert(w + 100);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 98, 99, 100, 101}));
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 4294967295, does not fit in an int.
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(MathRandom, IntRangeWithNoRoomGivesMinAndUsesNoDraw) {
    eng::Random r(9);
    eng::Random twin(9);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 3), 5);
    EXPECT_EQ(r.range(-1, -4), -1);
    // Equal only if none of the three calls above advanced r.
    EXPECT_EQ(r.value(), twin.value());
}

TEST(MathRandom, FloatRangeStaysBetweenEitherWay) {
    eng::Random r(13);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        // Unlike the int overload, reversed float bounds still give a spread of values.
        const float w = r.range(5.0f, -5.0f);
        ASSERT_GE(w, -5.0f);
        ASSERT_LE(w, 5.0f);
    }
}

TEST(MathRandom, ScriptedDrawsMapOntoRanges) {
    eng::Random r(1);
    // Taken one per call in this order. 0.25 over -4..4 gives -4 + 0.25 * 8 = -2, 0.999 over 0..10
    // gives 9.99 and is cut to 9, and 0.75 from 4 down to 0 gives 4 - 3 = 1.
    r.script({0.0f, 1.0f, 0.25f, 1.0f, 0.5f, 0.999f, 0.0f, 0.75f, 1.0f});
    EXPECT_EQ(r.range(0.1f, 0.3f), 0.1f); // both ends reachable
    EXPECT_EQ(r.range(0.1f, 0.3f), 0.3f);
    EXPECT_EQ(r.range(-4.0f, 4.0f), -2.0f);
    EXPECT_EQ(r.range(0, 10), 9); // v = 1 stays below max
    EXPECT_EQ(r.range(0, 10), 5);
    EXPECT_EQ(r.range(0, 10), 9);
    EXPECT_EQ(r.range(-3, 3), -3);
    EXPECT_EQ(r.range(4.0f, 0.0f), 1.0f); // min > max: min + v * (max - min)
    EXPECT_EQ(r.value(), 1.0f);
    EXPECT_EQ(r.scriptedLeft(), 0u);
}

TEST(MathRandom, GeneratorResumesWhereItWasAfterTheScript) {
    eng::Random r(21);
    eng::Random twin(21);
    r.script({0.5f, 0.5f});
    EXPECT_EQ(r.value(), 0.5f);
    r.seed(21); // a reseed keeps what is queued
    EXPECT_EQ(r.value(), 0.5f);
    // The scripted value taken after the reseed must not advance the generator, or these draws
    // would be one off from the twin's.
    EXPECT_EQ(draws(r, 20), draws(twin, 20));
}

TEST(MathRandom, ScriptedValuesOutsideTheUnitRangeAreClamped) {
    eng::LogCapture log;
    eng::Random r(2);
    r.script({1.5f, -0.25f, std::nanf("")});
    // The warnings come when the script is queued, before anything is drawn. NaN is replaced by 0.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Warning), 3u);
    EXPECT_TRUE(log.containsPart("1.5"));
    EXPECT_EQ(r.value(), 1.0f);
    EXPECT_EQ(r.value(), 0.0f);
    EXPECT_EQ(r.value(), 0.0f);
}

TEST(MathRandom, ShapesStayInsideAndSpreadEvenly) {
    eng::Random r(17);
    const int n = 20000;
    glm::vec3 sphereSum(0.0f);
    int innerBall = 0;
    int innerDisc = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 on = r.onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sphereSum += on;
        const glm::vec3 in = r.insideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        // A radius drawn evenly would put half of the points within 0.5, both here and in the
        // disc, instead of an eighth and a quarter.
        innerBall += glm::length(in) < 0.5f ? 1 : 0;
        const glm::vec2 disc = r.insideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
        innerDisc += glm::length(disc) < 0.5f ? 1 : 0;
        ASSERT_NEAR(glm::length(r.rotation()), 1.0f, 1e-5f);
    }
    // Even directions cancel out: the mean of 20000 unit vectors is about 0.007 long.
    EXPECT_LT(glm::length(sphereSum / static_cast<float>(n)), 0.03f);
    EXPECT_NEAR(innerBall / static_cast<double>(n), 0.125, 0.01); // volume of half the radius
    EXPECT_NEAR(innerDisc / static_cast<double>(n), 0.25, 0.015); // area of half the radius
}

TEST(MathRandom, ScriptMakesShapesExact) {
    eng::Random r(4);
    r.script({1.0f, 0.0f});
    const glm::vec3 top = r.onUnitSphere();
    EXPECT_NEAR(top.z, 1.0f, 1e-6f);
    // A quarter turn at full radius, which lands on +y.
    r.script({0.25f, 1.0f});
    const glm::vec2 disc = r.insideUnitCircle();
    EXPECT_NEAR(disc.x, 0.0f, 1e-6f);
    EXPECT_NEAR(disc.y, 1.0f, 1e-6f);
}

} // namespace
