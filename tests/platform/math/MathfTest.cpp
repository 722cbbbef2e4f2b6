/*
 * Checks the math helpers against known results: rotations in degrees, angles, scalars, smoothed
 * motion and vectors. Euler conversion is tested in both directions, and where several triples
 * describe one rotation the rotations are compared instead of the numbers. Tolerances absorb float
 * rounding, while exact equality is used for results that must be exact, such as the zero or
 * identity returned for degenerate input. The smoothing tests step frame by frame and pass the
 * same velocity variable back in, since that variable carries the motion from one call to the
 * next.
 */
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace math = eng::math;

namespace {

// Default allowance per component for vectors and unit lengths. Angles get wider ones, being in
// degrees and having passed through trigonometry.
constexpr float Tol = 1e-4f;

// Checks each component by itself so that a failure names the axis.
void expectVec(glm::vec3 actual, glm::vec3 expected, float tol = Tol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Euler angles compare modulo 360.
void expectAngles(glm::vec3 actual, glm::vec3 expected, float tol = 1e-2f) {
    // Going through deltaAngle lets 359.999 match 0. The range is then checked on the actual value
    // alone, so the expected angles may be written as -45 or 720.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(math::deltaAngle(expected[i], actual[i]), 0.0f, tol) << "component " << i;
        EXPECT_GE(actual[i], 0.0f) << "component " << i;
        EXPECT_LT(actual[i], 360.0f) << "component " << i;
    }
}

// Built with glm directly, so the rotation order test has a reference that does not rest on the
// helpers under test.
glm::quat around(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Rotations
// ---------------------------------------------------------------------------------------------------

TEST(MathEuler, TurnsForwardAsTheEngineAxesSay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 input;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, math::forward(), math::right()}, // yaw right
        {{0, -90, 0}, math::forward(), math::left()}, // yaw left
        {{-90, 0, 0}, math::forward(), math::up()},   // pitch up
        {{90, 0, 0}, math::forward(), math::down()},  // positive pitch looks down
        {{0, 0, 90}, math::right(), math::up()},      // roll
        {{0, 180, 0}, math::forward(), math::back()}, {{0, 90, 0}, math::right(), math::back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // Turning a known direction shows the sign of each angle, which a round trip alone would
        // miss, since two matching sign errors would cancel.
        expectVec(math::fromEuler(c.euler) * c.input, c.expected);
    }
}

TEST(MathEuler, AppliesZThenXThenY) {
    const glm::vec3 euler(30.0f, 50.0f, 70.0f);
    const glm::vec3 v(0.3f, -0.5f, 0.8f);
    const glm::quat ry = around(euler.y, math::up());
    const glm::quat rx = around(euler.x, math::right());
    const glm::quat rz = around(euler.z, math::forward());
    // The innermost rotation acts first, so this reads from the right: roll about forward, pitch
    // about right, yaw about up.
    const glm::vec3 zxy = ry * (rx * (rz * v));
    expectVec(math::fromEuler(euler) * v, zxy);
    // The vector is chosen so that another order gives a visibly different result.
    const glm::vec3 xyz = rz * (ry * (rx * v));
    EXPECT_GT(glm::length(zxy - xyz), 0.1f);
}

TEST(MathEuler, RoundTripsAnglesIntoZeroTo360) {
    // Each pitch here lies strictly between -90 and 90. Within that range the triple is unique up
    // to full turns, so the angles themselves can be compared; a yaw of -0.001 has to come back as
    // 359.999.
    const glm::vec3 cases[] = {
        {0, 0, 0},    {10, 20, 30},   {-10, -20, -30}, {45, 135, 225},  {89, 0, 0},
        {-89, 10, 0}, {0, 359, 0},    {0, 0, 180},     {30, 720, -45},  {60, 190, 350},
        {1, 1, 1},    {-45, 400, 10}, {80, 270, 90},   {0, -0.001f, 0}, {5, 360, 0},
    };
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        expectAngles(math::toEuler(math::fromEuler(e)), e);
    }
}

TEST(MathEuler, PitchBeyondNinetyComesBackAsTheSameRotation) {
    // (120, 0, 0) and (60, 180, 180) are one rotation; toEuler picks the pitch within [-90, 90].
    const glm::quat q = math::fromEuler({120.0f, 0.0f, 0.0f});
    const glm::vec3 e = math::toEuler(q);
    expectAngles(e, {60.0f, 180.0f, 180.0f});
    // Comparing rotations as well shows that the different numbers still describe the same turn.
    EXPECT_LT(math::angle(math::fromEuler(e), q), 0.01f);
}

TEST(MathEuler, StraightUpOrDownPutsTheTurnIntoYaw) {
    // With the pitch at 90 or -90, yaw and roll turn about the same vertical line, so only their
    // combination can be recovered. Looking down, roll counts against yaw: (90, 0, 75) returns as
    // yaw 285 and roll 0. Looking up, they add: (-90, 30, 40) returns as yaw 70. A pitch of 270 is
    // the same as -90.
    const glm::vec3 cases[] = {{90, 30, 0}, {-90, 30, 40}, {90, 0, 75}, {270, 200, 10}};
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const glm::quat q = math::fromEuler(e);
        const glm::vec3 back = math::toEuler(q);
        EXPECT_FLOAT_EQ(back.z, 0.0f);
        EXPECT_LT(math::angle(math::fromEuler(back), q), 0.05f);
    }
}

TEST(MathEuler, AnyRotationSurvivesTheRoundTrip) {
    // A fixed seed gives the same 500 rotations on each run, so the draw number in a failure can
    // be reproduced.
    eng::Random random(11);
    for (int i = 0; i < 500; ++i) {
        const glm::quat q = random.rotation();
        const glm::vec3 e = math::toEuler(q);
        // Asserting, not expecting, ends the test at the first bad draw instead of repeating the
        // failure many times.
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(e[k], 0.0f);
            ASSERT_LT(e[k], 360.0f);
        }
        ASSERT_LT(math::angle(math::fromEuler(e), q), 0.05f) << "draw " << i;
    }
}

TEST(MathEuler, NoNegativeZeroOrFullTurn) {
    // The tiny negative yaw is the hard case. Adding 360 to -1e-7 rounds to exactly 360 in a
    // float, which is outside the allowed range, so it has to end up as 0.
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {90, 0, 0}, {0, -1e-7f, 0}, {360, 360, 360}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 out = math::toEuler(math::fromEuler(e));
        for (int k = 0; k < 3; ++k) {
            // Negative zero compares equal to zero, so the sign bit has to be looked at directly.
            EXPECT_FALSE(std::signbit(out[k])) << e[k];
            EXPECT_LT(out[k], 360.0f) << e[k];
        }
    }
}

TEST(MathEuler, BrokenQuaternionsReadAsNoRotation) {
    // Neither a zero quaternion nor one holding NaN has a direction to normalise, so both fall
    // back to zero angles.
    EXPECT_EQ(math::toEuler(glm::quat(0, 0, 0, 0)), glm::vec3(0.0f));
    EXPECT_EQ(math::toEuler(glm::quat(std::nanf(""), 0, 0, 0)), glm::vec3(0.0f));
    // Unnormalised input still reads as its rotation (glm::quat takes w first).
    expectAngles(math::toEuler(glm::quat(0.0f, 0.0f, 3.0f, 0.0f)), {0, 180, 0});
}

TEST(MathRotation, LookRotationAlongEachAxis) {
    struct Case {
        glm::vec3 dir;
        glm::vec3 euler;
    };
    // Looking up is a pitch of -90, which reads as 270 once wrapped into the range from 0 to 360.
    const Case cases[] = {
        {math::forward(), {0, 0, 0}}, {math::right(), {0, 90, 0}}, {math::back(), {0, 180, 0}},
        {math::left(), {0, 270, 0}},  {math::up(), {270, 0, 0}},   {math::down(), {90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir.x << "," << c.dir.y << "," << c.dir.z);
        const glm::quat q = math::lookRotation(c.dir);
        expectVec(q * math::forward(), c.dir);
        // The turned up axis must be perpendicular to the view direction. Checking forward alone
        // would accept a skewed result.
        EXPECT_NEAR(glm::dot(q * math::up(), c.dir), 0.0f, Tol);
        EXPECT_NEAR(glm::length(q), 1.0f, Tol);
        expectAngles(math::toEuler(q), c.euler);
    }
}

TEST(MathRotation, LookRotationKeepsUpInThePlaneOfUpAndForward) {
    // This direction is not of unit length, so the test also shows that lookRotation normalises
    // it.
    const glm::vec3 dir(1.0f, 1.0f, 0.0f);
    const glm::quat q = math::lookRotation(dir, math::up());
    expectVec(q * math::forward(), glm::normalize(dir));
    const glm::vec3 newUp = q * math::up();
    EXPECT_NEAR(glm::dot(newUp, glm::normalize(dir)), 0.0f, Tol);
    EXPECT_GT(newUp.y, 0.0f);
    EXPECT_NEAR(newUp.z, 0.0f, Tol); // no roll out of the plane
    // A custom up: looking forward with +X as up rolls the object onto its side.
    expectVec(math::lookRotation(math::forward(), math::right()) * math::up(), math::right());
}

TEST(MathRotation, LookRotationDegenerateInputs) {
    const glm::quat id = math::identity();
    EXPECT_EQ(math::lookRotation(glm::vec3(0.0f)), id);
    // A direction this short is treated as zero, because normalising it would mostly magnify
    // rounding error.
    EXPECT_EQ(math::lookRotation(glm::vec3(1e-7f, 0.0f, 0.0f)), id);
    // Forward parallel to up, or no up at all: still a unit rotation looking the right way.
    const glm::vec3 dirs[] = {math::up(), math::down(), math::right(), math::back()};
    // The sixteen pairs include parallel ones such as up with up, opposite ones such as down with
    // up, and an up of zero. In those cases the cross product of the two vectors vanishes and
    // another up has to be found.
    const glm::vec3 ups[] = {math::up(), math::right(), math::back(), glm::vec3(0.0f)};
    for (const glm::vec3& d : dirs) {
        for (const glm::vec3& u : ups) {
            const glm::quat q = math::lookRotation(d, u);
            EXPECT_NEAR(glm::length(q), 1.0f, Tol);
            expectVec(q * math::forward(), d);
        }
    }
}

TEST(MathRotation, AngleAxisInDegreesWithAnyAxisLength) {
    // The axis has length 5. Used without normalising, it would give a rotation that also scales.
    expectVec(math::angleAxis(90.0f, {0, 5, 0}) * math::forward(), math::right());
    expectVec(math::angleAxis(-90.0f, math::right()) * math::forward(), math::up());
    // A zero axis names no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_EQ(math::angleAxis(45.0f, glm::vec3(0.0f)), math::identity());
}

TEST(MathRotation, AngleBetweenRotations) {
    const glm::quat a = math::fromEuler({0, 10, 0});
    EXPECT_NEAR(math::angle(a, math::fromEuler({0, 100, 0})), 90.0f, 1e-3f);
    EXPECT_NEAR(math::angle(a, a), 0.0f, 1e-3f);
    EXPECT_NEAR(math::angle(a, -a), 0.0f, 1e-3f); // the same rotation
    EXPECT_NEAR(math::angle(math::identity(), math::fromEuler({0, 0, 180})), 180.0f, 1e-3f);
    // The angle is that of the shorter turn, so it stays between 0 and 180: a yaw of 270 is 90 the
    // other way.
    EXPECT_NEAR(math::angle(math::identity(), math::fromEuler({0, 270, 0})), 90.0f, 1e-3f);
}

TEST(MathRotation, RotateTowardsStepsAndArrives) {
    const glm::quat from = math::identity();
    const glm::quat to = math::fromEuler({0, 90, 0});
    const glm::quat step = math::rotateTowards(from, to, 30.0f);
    EXPECT_NEAR(math::angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(math::angle(step, to), 60.0f, 1e-2f);
    // A step of 200 degrees is more than the 90 that are left, so it stops at the target instead
    // of turning past it.
    EXPECT_LT(math::angle(math::rotateTowards(from, to, 200.0f), to), 1e-2f);
    // Start and target are equal here, so there is no angle left to cover.
    EXPECT_LT(math::angle(math::rotateTowards(to, to, 5.0f), to), 1e-2f);
}

TEST(MathRotation, SlerpClampsAndTakesTheShortWay) {
    const glm::quat a = math::identity();
    const glm::quat b = math::fromEuler({0, 120, 0});
    // Factors outside 0 to 1 are clamped: -1 gives the start and 2 gives the end, with no
    // extrapolation.
    EXPECT_LT(math::angle(math::slerp(a, b, -1.0f), a), 1e-2f);
    EXPECT_LT(math::angle(math::slerp(a, b, 2.0f), b), 1e-2f);
    EXPECT_NEAR(math::angle(a, math::slerp(a, b, 0.25f)), 30.0f, 1e-2f);
    // -b is the same rotation; the halfway point must not swing the long way round.
    EXPECT_NEAR(math::angle(a, math::slerp(a, -b, 0.5f)), 60.0f, 1e-2f);
    const glm::quat l = math::lerp(a, -b, 0.5f);
    // A plain component blend of two unit quaternions is shorter than 1, so lerp must normalise
    // its result.
    EXPECT_NEAR(glm::length(l), 1.0f, Tol);
    EXPECT_NEAR(math::angle(a, l), 60.0f, 1e-2f);
    EXPECT_LT(math::angle(math::lerp(a, b, 3.0f), b), 1e-2f);
}

TEST(MathRotation, InverseUndoes) {
    const glm::quat q = math::fromEuler({20, 40, 60});
    EXPECT_LT(math::angle(math::inverse(q) * q, math::identity()), 1e-2f);
    const glm::vec3 v(1, 2, 3);
    expectVec(math::inverse(q) * (q * v), v);
    // A zero quaternion has no inverse, as its squared length would be the divisor, so the
    // identity stands in.
    EXPECT_EQ(math::inverse(glm::quat(0, 0, 0, 0)), math::identity());
}

// Scalars
// -----------------------------------------------------------------------------------------------------

TEST(MathScalar, DeltaAngleWrapsIntoHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The upper end belongs to the range and the lower does not, so half a turn reads as 180 from
    // either side: both 0 to -180 and 0 to 540 give 180. One degree more flips the sign, as 0 to
    // 181 gives -179.
    const Case cases[] = {
        {0, 90, 90},     {0, 180, 180},  {0, -180, 180}, {0, 190, -170}, {350, 10, 20},
        {10, 350, -20},  {0, 540, 180},  {0, -540, 180}, {720, 0, 0},    {0, 181, -179},
        {0, -179, -179}, {-90, 90, 180}, {1080, 45, 45}, {0, 360, 0},
    };
    for (const Case& c : cases) {
        const float d = math::deltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-3f) << c.current << " -> " << c.target;
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathScalar, AnglesMoveTheShortWay) {
    // The short way from 350 to 10 is 20 degrees up, and half of that gives 360. The result is not
    // wrapped back to 0.
    EXPECT_NEAR(math::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-3f);
    EXPECT_NEAR(math::lerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-3f); // t clamped
    EXPECT_NEAR(math::moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-3f);
    // Once the step covers the 20 degrees that remain, the target is returned as it was given, 10
    // and not 370.
    EXPECT_NEAR(math::moveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f, 1e-3f);
}

TEST(MathScalar, LerpFamily) {
    EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, 7.0f), 4.0f);
    EXPECT_FLOAT_EQ(math::lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // The range may run downwards: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(math::inverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    // An empty range would divide by zero, so it yields 0.
    EXPECT_FLOAT_EQ(math::inverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    // The factor 1.5 is clamped to 1, and at 1 the end value must come back exactly in all four
    // components.
    const glm::vec4 c = math::lerp(glm::vec4(0, 0, 0, 1), glm::vec4(1, 0.5f, 0, 0), 1.5f);
    EXPECT_EQ(c, glm::vec4(1, 0.5f, 0, 0));
    EXPECT_EQ(math::lerp(glm::vec3(0), glm::vec3(2), 0.25f), glm::vec3(0.5f));
    EXPECT_FLOAT_EQ(math::smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The weight at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and ten times that is the
    // expected value.
    EXPECT_FLOAT_EQ(math::smoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(math::smoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathScalar, ClampMoveRepeatPingPong) {
    EXPECT_FLOAT_EQ(math::clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(math::clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(math::clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(math::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(math::moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(math::moveTowards(9.0f, 10.0f, 3.0f), 10.0f); // no overshoot
    struct Case {
        float t, length, repeated, pinged;
    };
    // repeat wraps into 0 up to the length, negative input included: -0.5 becomes 1.5. pingPong
    // runs up and back down over twice the length, so 2.5 with length 2 is half a unit into the
    // way back and reads 1.5, while 4 is at the start again.
    const Case cases[] = {{0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f},
                          {3.0f, 2, 1.0f, 1.0f}, {4.0f, 2, 0.0f, 0.0f}, {5.0f, 2, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(math::repeat(c.t, c.length), c.repeated, 1e-5f) << c.t;
        EXPECT_NEAR(math::pingPong(c.t, c.length), c.pinged, 1e-5f) << c.t;
    }
}

TEST(MathScalar, SignAndApproximately) {
    // Zero counts as positive, with either sign bit, so the result can be used as a factor without
    // wiping out a value.
    EXPECT_EQ(math::sign(0.0f), 1.0f);
    EXPECT_EQ(math::sign(-0.0f), 1.0f);
    EXPECT_EQ(math::sign(-3.0f), -1.0f);
    EXPECT_TRUE(math::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(math::approximately(0.0f, 0.0f));
    // The tolerance grows with the numbers compared: 0.0005 is close enough near 1000, while 0.001
    // is too much near 1.
    EXPECT_TRUE(math::approximately(1000.0f, 1000.0005f));
    EXPECT_FALSE(math::approximately(1.0f, 1.001f));
    EXPECT_FALSE(math::approximately(0.0f, 1e-30f));
    // This is the smallest positive float, a denormal. The check against zero after it would fail
    // if denormals were flushed to zero.
    EXPECT_FLOAT_EQ(math::Epsilon, 1.401298e-45f);
    EXPECT_GT(math::Epsilon, 0.0f);
}

TEST(MathScalar, RoundsHalfToEven) {
    struct Case {
        float v;
        int expected;
    };
    // Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Two entries catch the
    // shortcut of adding 0.5 and rounding down: in float arithmetic 0.49999997 + 0.5 becomes 1,
    // and 10000001 + 0.5 becomes 10000002.
    const Case cases[] = {{2.5f, 2},  {3.5f, 4},   {-2.5f, -2},      {-3.5f, -4},
                          {0.5f, 0},  {1.5f, 2},   {-0.5f, 0},       {2.4f, 2},
                          {2.6f, 3},  {-2.6f, -3}, {0.49999997f, 0}, {1e7f + 1, 10000001},
                          {-1.5f, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(math::roundToInt(c.v), c.expected) << c.v;
        EXPECT_EQ(math::round(c.v), static_cast<float>(c.expected)) << c.v;
    }
    EXPECT_EQ(math::floorToInt(-0.5f), -1);
    EXPECT_EQ(math::ceilToInt(-0.5f), 0);
    EXPECT_EQ(math::ceilToInt(1.01f), 2);
    // Out of range input saturates instead of being undefined.
    EXPECT_EQ(math::roundToInt(1e20f), INT_MAX);
    EXPECT_EQ(math::floorToInt(-1e20f), INT_MIN);
    // NaN has no nearest integer and converting it would be undefined, so it gives 0.
    EXPECT_EQ(math::roundToInt(std::nanf("")), 0);
}

// smoothDamp
// ---------------------------------------------------------------------------------------------------

TEST(MathSmoothDamp, StepSettlesWithoutPassingTheTarget) {
    struct Case {
        float smoothTime, dt, maxSpeed;
    };
    // The cases vary the frame length, add a speed limit, and include a smooth time of 0, which
    // must not divide by zero. With a step of 0.5 s against a smooth time of 1 s, a careless
    // integration could overshoot.
    const Case cases[] = {{0.3f, 1.0f / 60, math::Infinity},
                          {0.1f, 0.02f, math::Infinity},
                          {1.0f, 0.5f, math::Infinity},
                          {0.3f, 1.0f / 60, 4.0f},
                          {0.0f, 1.0f / 60, math::Infinity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << " dt " << c.dt);
        float x = 0.0f;
        float v = 0.0f;
        float previous = x;
        for (int i = 0; i < 2000; ++i) {
            x = math::smoothDamp(x, 10.0f, v, c.smoothTime, c.maxSpeed, c.dt);
            // Position may neither pass the target nor move back on any frame, and the speed left
            // over may not carry the body further than the limit or the whole distance within one
            // frame.
            ASSERT_LE(x, 10.0f) << "frame " << i;
            ASSERT_GE(x, previous) << "frame " << i;
            ASSERT_LE(v * c.dt, std::min(c.maxSpeed * c.dt, 10.0f) + 1e-4f) << "frame " << i;
            previous = x;
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f);
    }
}

TEST(MathSmoothDamp, FollowsTheSpringCurve) {
    // One smooth time after a step from rest a critically damped spring has covered 1 - 3e^-2 of the way.
    float x = 0.0f;
    float v = 0.0f;
    // Thirty frames of 1/60 s make exactly one smooth time of 0.5 s. The expected share is 1 - 3 *
    // 0.1353, about 0.594.
    for (int i = 0; i < 30; ++i) {
        x = math::smoothDamp(x, 1.0f, v, 0.5f, 1.0f / 60);
    }
    EXPECT_NEAR(x, 1.0f - 3.0f * std::exp(-2.0f), 2e-3f);
    // The body is still short of the target, so it must still be moving towards it.
    EXPECT_GT(v, 0.0f);
}

TEST(MathSmoothDamp, VectorFormMatchesComponentsAndLimitsSpeed) {
    glm::vec3 p(0.0f);
    glm::vec3 pv(0.0f);
    float s = 0.0f;
    float sv = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // The target lies along x alone, so the x component has to match the scalar form, and y
        // must stay at exactly zero.
        p = math::smoothDamp(p, glm::vec3(4.0f, 0.0f, 0.0f), pv, 0.3f, 1.0f / 60);
        s = math::smoothDamp(s, 4.0f, sv, 0.3f, 1.0f / 60);
    }
    EXPECT_NEAR(p.x, s, 1e-4f);
    EXPECT_NEAR(pv.x, sv, 1e-4f);
    EXPECT_EQ(p.y, 0.0f);

    glm::vec3 q(0.0f);
    glm::vec3 qv(0.0f);
    // The target is 50 units away on a diagonal. Its components are 30 and 40, so a limit applied
    // to each axis separately would let the total speed exceed 2.
    const glm::vec3 far(30.0f, 40.0f, 0.0f);
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 before = q;
        q = math::smoothDamp(q, far, qv, 0.2f, 2.0f, 1.0f / 60);
        ASSERT_LE(glm::length(q - before), 2.0f / 60 + 1e-4f) << "frame " << i;
    }
    // Ten seconds at no more than 2 units a second, most of it at full speed.
    const float covered = 50.0f - glm::length(far - q);
    EXPECT_LE(covered, 20.0f);
    // The lower bound leaves room for getting up to speed from rest.
    EXPECT_GE(covered, 18.0f);
    // About 30 units remain after ten seconds, so the body should still be near full speed and not
    // yet braking.
    EXPECT_GT(glm::length(qv), 1.8f);
    EXPECT_LE(glm::length(qv), 2.0f);
}

TEST(MathSmoothDamp, ABodyAlreadyRushingInStopsAtTheTarget) {
    // A step that would pass the target lands on it and the velocity is spent.
    float x = 0.0f;
    float v = 50.0f;
    float highest = x;
    for (int i = 0; i < 600; ++i) {
        x = math::smoothDamp(x, 1.0f, v, 0.3f, 1.0f / 60);
        highest = std::max(highest, x);
    }
    // Exact equality matters here: the body is placed on the target, not merely near it. A
    // remaining velocity would push it off again on the next frame.
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(v, 0.0f);
    glm::vec3 p(0.f), pv(0.f, 0.f, 50.f);
    // At 50 units a second one step of 0.1 s could cover 5 units, ten times the distance to the
    // target, so the vector form has to stop in a single call.
    p = math::smoothDamp(p, glm::vec3(0.f, 0.f, 0.5f), pv, 0.3f, math::Infinity, 0.1f);
    EXPECT_EQ(p, glm::vec3(0.f, 0.f, 0.5f));
}

TEST(MathSmoothDamp, AngleFormTakesTheShortWay) {
    float a = 350.0f;
    float v = 0.0f;
    for (int i = 0; i < 300; ++i) {
        a = math::smoothDampAngle(a, 10.0f, v, 0.2f, 1.0f / 60);
        // The angle climbs from 350 towards 370 without being wrapped. A value below 350 would
        // mean it was turning down through 180.
        ASSERT_GE(a, 350.0f - 1e-3f) << "went the long way at frame " << i;
    }
    // The end value is near 370, so it is compared with 10 modulo a full turn.
    EXPECT_NEAR(math::deltaAngle(a, 10.0f), 0.0f, 1e-2f);
}

// Vectors ---------------------------------------------------------------------------------------------------

TEST(MathVector, SafeNormalizeNeverReturnsNaN) {
    EXPECT_EQ(math::safeNormalize(glm::vec3(0.0f)), glm::vec3(0.0f));
    // Vectors this short count as zero. The length 2e-5 further down is just long enough to be
    // normalised, so the cutoff lies between the two.
    EXPECT_EQ(math::safeNormalize(glm::vec3(5e-6f, 0.0f, 0.0f)), glm::vec3(0.0f));
    // A NaN length fails every ordinary comparison, so a test of the form 'length < limit' would
    // let it through.
    EXPECT_EQ(math::safeNormalize(glm::vec3(std::nanf(""), 0.0f, 0.0f)), glm::vec3(0.0f));
    expectVec(math::safeNormalize(glm::vec3(3, 4, 0)), {0.6f, 0.8f, 0.0f});
    expectVec(math::safeNormalize(glm::vec3(2e-5f, 0.0f, 0.0f)), math::right());
    EXPECT_EQ(math::safeNormalize(glm::vec2(0.0f)), glm::vec2(0.0f));
    const glm::vec2 n = math::safeNormalize(glm::vec2(0, -2));
    EXPECT_EQ(n, glm::vec2(0, -1));
}

TEST(MathVector, LengthsAndMoves) {
    EXPECT_FLOAT_EQ(math::magnitude(glm::vec3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(math::sqrMagnitude(glm::vec3(3, 4, 0)), 25.0f);
    EXPECT_FLOAT_EQ(math::distance(glm::vec3(1, 1, 1), glm::vec3(1, 4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(math::magnitude(glm::vec2(6, 8)), 10.0f);
    expectVec(math::moveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4.0f), {0, 0, 4});
    expectVec(math::moveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 40.0f), {0, 0, 10});
    // Start and target coincide, so there is no direction to normalise and the point must stay
    // where it is.
    expectVec(math::moveTowards(glm::vec3(1), glm::vec3(1), 4.0f), glm::vec3(1));
    // The length is 50, so the vector is scaled by 0.1 and keeps its direction. The next case is
    // already within the limit and stays unchanged.
    expectVec(math::clampMagnitude(glm::vec3(0, 30, 40), 5.0f), {0, 3, 4});
    expectVec(math::clampMagnitude(glm::vec3(0, 3, 0), 5.0f), {0, 3, 0});
    EXPECT_EQ(math::clampMagnitude(glm::vec2(6, 8), 5.0f), glm::vec2(3, 4));
}

TEST(MathVector, AngleBetweenVectors) {
    struct Case {
        glm::vec3 a, b;
        float expected;
    };
    // Lengths do not matter, and a zero vector gives 0. The last pair is 1e-4 radians apart, about
    // 0.0057 degrees. The cosine of that rounds to 1 in a float, so an arccosine of it would
    // return 0 and miss the tolerance.
    const Case cases[] = {
        {math::forward(), math::forward() * 3.0f, 0.0f},
        {math::forward(), math::back(), 180.0f},
        {math::forward(), math::up(), 90.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {glm::vec3(0.0f), math::up(), 0.0f},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057296f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(math::angleBetween(c.a, c.b), c.expected, 1e-4f) << c.expected;
    }
}

TEST(MathVector, Projections) {
    // The axis has length 2, so the dot product must be divided by the squared length: 8 / 4 = 2
    // times (0, 2, 0) gives (0, 4, 0).
    expectVec(math::project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    expectVec(math::projectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    expectVec(math::project({3, 4, 5}, glm::vec3(0.0f)), glm::vec3(0.0f));
    // With no normal there is nothing to remove, so the vector comes back whole, while projecting
    // onto a zero axis gives zero.
    expectVec(math::projectOnPlane({3, 4, 5}, glm::vec3(0.0f)), {3, 4, 5});
}

} // namespace
