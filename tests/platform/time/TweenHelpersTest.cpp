/*
 * Checks the easing curves as plain functions, then the tween helpers for punches, transforms,
 * fades, fills and vectors inside a test world. The world tests make a tween, advance time and
 * compare what was written with a value worked out by hand. Many set a linear ease so that half
 * the time means half the way, because the default curve is not linear. Frames last 0.25 s unless
 * a test changes that, so step(0.5) runs two passes.
 */
#include "tests/platform/time/TweenTestKit.h"

#include "platform/math/Mathf.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

using eng::Ease;

namespace {

// ---------------------------------------------------------------- eases

constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(eng::evaluateEase(e, 0.f), 0.f);
        EXPECT_EQ(eng::evaluateEase(e, 1.f), 1.f);
        // Times outside 0 to 1 are clamped before the curve counts: -3 gives the start and 7 the
        // end, even for curves that overshoot in between.
        EXPECT_EQ(eng::evaluateEase(e, -3.f), 0.f);
        EXPECT_EQ(eng::evaluateEase(e, 7.f), 1.f);
        // No jump at the ends: close to them the curve is close to 0 and 1.
        EXPECT_NEAR(eng::evaluateEase(e, 1e-5f), 0.f, 0.01f);
        EXPECT_NEAR(eng::evaluateEase(e, 1.f - 1e-5f), 1.f, 0.01f);
    }
}

TEST(TweenEase, KnownPointsOfTheCurves) {
    struct Point {
        Ease ease;
        float t;
        float value;
    };
    // The In and Out forms mirror each other, Out(t) = 1 - In(1 - t), so their values at 0.5 add
    // up to 1: bounce gives 0.234375 + 0.765625. An InOut form squeezes both into half the time
    // and height each: InOutQuad at 0.25 is half of InQuad at 0.5, 0.25 / 2 = 0.125.
    const Point points[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        EXPECT_NEAR(eng::evaluateEase(p.ease, p.t), p.value, 1e-5f)
            << static_cast<int>(p.ease) << " at " << p.t;
    }
}

TEST(TweenEase, PlainCurvesNeverTurnBackAndOvershootingOnesDo) {
    auto samples = [](Ease e) {
        std::vector<float> v;
        // Runs to 200 inclusive, which makes 201 samples with both ends among them.
        for (int i = 0; i <= 200; ++i) {
            v.push_back(eng::evaluateEase(e, static_cast<float>(i) / 200.f));
        }
        return v;
    };
    for (Ease e : kAllEases) {
        const std::vector<float> v = samples(e);
        // A new ease that leaves the range or turns back has to be named in one of these two
        // lists, or it is held to the rule for plain curves.
        const bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
                                e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
        const bool bounces = e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
        if (!overshoots && !bounces) {
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << static_cast<int>(e);
        }
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        // Compares in both directions: an overshooting curve must leave the range by more than
        // 0.01, and the others, bounces included, must not. InBack passes with about -0.088 at
        // half time.
        EXPECT_EQ(overshoots, *lo < -0.01f || *hi > 1.01f) << static_cast<int>(e);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    Cell a, b;
    tw.to(a.get(), a.set(), 1.f, 1.f);
    // The default is read when a tween is made, so the first tween keeps OutQuad, 1 - 0.5 * 0.5 =
    // 0.75 at half time, and only the second one is linear.
    tw.setDefaultEase(Ease::Linear);
    tw.to(b.get(), b.set(), 1.f, 1.f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(a.value, 0.75f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

// ---------------------------------------------------------------- punch

struct PunchCase {
    int vibrato;
    float elasticity;
    // googletest finds this by argument-dependent lookup and uses it to name the parameters in its
    // output.
    friend void PrintTo(const PunchCase& c, std::ostream* os) {
        *os << "vibrato " << c.vibrato << ", elasticity " << c.elasticity;
    }
};

class TweenPunch : public TweenTest, public testing::WithParamInterface<PunchCase> {};

TEST_P(TweenPunch, SwingsAroundTheStartAndEndsExactlyOnIt) {
    const PunchCase& p = GetParam();
    // Short frames sample the 1 s punch about a hundred times, close enough together to catch the
    // peak within the 0.05 allowed below.
    world.setFrameDelta(0.01f);
    auto& obj = world.createObject("Punched");
    const glm::vec3 start(2.f, 1.f, 3.f);
    obj.transform().setLocalScale(start);
    const glm::vec3 amount(0.5f, 0.f, -1.f);
    bool completed = false;
    tw.punchScale(obj.transform(), amount, 1.f, p.vibrato, p.elasticity).onComplete([&] {
        completed = true;
    });
    float most = 0.f;
    float least = 0.f;
    // The cap ends the loop if the punch never completes; the assert after it then reports that.
    for (int i = 0; i < 500 && !completed; ++i) {
        world.frame();
        // The offset as a share of the punch: 1 is the full amount, and below 0 is the far side of
        // the start. With amount.z = -1, a scale of 2.5 gives (2.5 - 3) / -1 = 0.5.
        const float along = (obj.transform().localScale().z - start.z) / amount.z;
        most = std::max(most, along);
        least = std::min(least, along);
        // Moves along the punch only.
        ASSERT_FLOAT_EQ(obj.transform().localScale().y, start.y);
    }
    ASSERT_TRUE(completed);
    // Compared exactly, so a punch must finish by writing the start value itself; a rounding error
    // left behind would add up over repeated punches.
    EXPECT_EQ(obj.transform().localScale(), start);
    EXPECT_NEAR(most, 1.f, 0.05f);
    // Without elasticity or without vibrato there is no swing back past the start, give or take
    // rounding. Otherwise the swing back is bounded by the elasticity: at 0.5 the lowest point
    // lies between -0.5 and -0.05.
    if (p.elasticity == 0.f || p.vibrato == 0) {
        EXPECT_GE(least, -1e-6f);
    } else {
        EXPECT_LT(least, -0.1f * p.elasticity);
        EXPECT_GE(least, -p.elasticity);
    }
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenPunch,
                         testing::Values(PunchCase{0, 0.f}, PunchCase{0, 1.f}, PunchCase{1, 0.f},
                                         PunchCase{3, 0.5f}, PunchCase{10, 1.f}));

TEST_F(TweenTest, PunchWithoutVibratoIsOneBumpPeakingHalfWay) {
    auto& obj = world.createObject("Tick");
    tw.punchScale(obj.transform(), glm::vec3(0.15f), 0.5f, 0, 0.f);
    // Half of the 0.5 s duration, where the bump is at its full 1 + 0.15.
    world.step(0.25);
    EXPECT_NEAR(obj.transform().localScale().x, 1.15f, 1e-6f);
    world.step(0.25);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(1.f));
}

// ---------------------------------------------------------------- transforms

TEST_F(TweenTest, MovesInWorldAndLocalSpace) {
    auto& parent = world.createObject("Parent");
    // The offset tells the two spaces apart: the same target ends at x = 1 in the world for the
    // child, and at 10 + 1 = 11 for the other.
    parent.transform().setPosition({10.f, 0.f, 0.f});
    auto& child = world.createObject("Child", &parent);
    auto& other = world.createObject("Other", &parent);
    tw.move(child.transform(), {1.f, 2.f, 3.f}, 0.5f);
    tw.moveLocal(other.transform(), {1.f, 2.f, 3.f}, 0.5f);
    world.step(0.5);
    EXPECT_EQ(child.transform().position(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(other.transform().position(), glm::vec3(11.f, 2.f, 3.f));
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesToOtherMovers) {
    auto& obj = world.createObject("Box");
    obj.transform().setPosition({1.f, 1.f, 1.f});
    // Three tweens share one position, so each may write only its own axis. One that wrote back a
    // whole position remembered from its start would undo the other two. After 0.5 s x has arrived
    // at -3, while y is half way from 1 to 5 and z half way from 1 to 9.
    tw.moveY(obj.transform(), 5.f, 1.f).setEase(Ease::Linear);
    tw.moveX(obj.transform(), -3.f, 0.5f).setEase(Ease::Linear);
    tw.moveLocalZ(obj.transform(), 9.f, 1.f).setEase(Ease::Linear);
    world.step(0.5);
    EXPECT_EQ(obj.transform().position(), glm::vec3(-3.f, 3.f, 5.f));
    world.step(0.5);
    EXPECT_EQ(obj.transform().position(), glm::vec3(-3.f, 5.f, 9.f));
}

TEST_F(TweenTest, ScaleAndRotate) {
    auto& obj = world.createObject("Box");
    // A single number scales the three axes alike, here from 1 to 3, so 2 at half time.
    tw.scale(obj.transform(), 3.f, 1.f).setEase(Ease::Linear);
    tw.rotate(obj.transform(), {0.f, 90.f, 0.f}, 1.f).setEase(Ease::Linear);
    world.step(0.5);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, 2.f);
    EXPECT_NEAR(obj.transform().eulerAngles().y, 45.f, 1e-3f);
    world.step(0.5);
    EXPECT_EQ(obj.transform().localScale(), glm::vec3(3.f));
    // Compares the angle between the two rotations and not their components, which may differ by
    // rounding.
    EXPECT_NEAR(eng::math::angle(obj.transform().rotation(), eng::math::fromEuler({0.f, 90.f, 0.f})), 0.f,
                1e-2f);
}

TEST_F(TweenTest, RotateLocalUnderATurnedParent) {
    auto& parent = world.createObject("Parent");
    // The parent's turn would show up in the child's local rotation if the target were taken in
    // world space.
    parent.transform().setEulerAngles({0.f, 90.f, 0.f});
    auto& child = world.createObject("Child", &parent);
    tw.rotateLocal(child.transform(), {30.f, 0.f, 0.f}, 0.25f);
    world.frame();
    EXPECT_NEAR(eng::math::angle(child.transform().localRotation(), eng::math::fromEuler({30.f, 0.f, 0.f})),
                0.f, 1e-2f);
}

TEST_F(TweenTest, LookAtTurnsToThePointOptionallyOnlyAboutTheVertical) {
    auto& full = world.createObject("Full");
    auto& yaw = world.createObject("Yaw");
    // The tilt gives the vertical-only turn something to keep: the look-at must change y and leave
    // x at 20.
    yaw.transform().setEulerAngles({20.f, 0.f, 0.f});
    const glm::vec3 point(5.f, 5.f, 0.f);
    tw.lookAt(full.transform(), point, 0.5f);
    tw.lookAt(yaw.transform(), point, 0.5f, true);
    world.step(0.5);
    const glm::vec3 f = full.transform().forward();
    // Both vectors have length 1, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(f, glm::normalize(point)), 1.f, 1e-4f);
    const glm::vec3 e = yaw.transform().eulerAngles();
    EXPECT_NEAR(e.x, 20.f, 1e-2f);
    // The point lies towards +x, a quarter turn from the unturned forward direction +z; its height
    // plays no part here.
    EXPECT_NEAR(e.y, 90.f, 1e-2f);
}

// ---------------------------------------------------------------- colours, fills, plain values

TEST_F(TweenTest, FadeMovesOnlyTheAlpha) {
    glm::vec4 colour(1.f, 0.5f, 0.25f, 1.f);
    // The getter is asked again on each pass and only the alpha of its answer is replaced. A
    // colour remembered from the start would bring the old red back in the second half.
    tw.fade([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, 0.f, 1.f).setEase(Ease::Linear);
    world.step(0.5);
    EXPECT_EQ(colour, glm::vec4(1.f, 0.5f, 0.25f, 0.5f));
    colour.r = 0.f; // a tint changed meanwhile stays
    world.step(0.5);
    EXPECT_EQ(colour, glm::vec4(0.f, 0.5f, 0.25f, 0.f));
}

TEST_F(TweenTest, FillStaysWithinZeroAndOne) {
    Cell bar;
    bar.value = 0.2f;
    std::vector<float> seen;
    // Two things push past 1 here: the target of 1.5 and the overshoot of OutBack. Limiting the
    // target alone is not enough, since at half time the curve would still give 0.2 + 0.8 *
    // 1.0877, about 1.07; the written values have to be limited as well.
    tw.fill(bar.get(), bar.set(), 1.5f, 1.f).setEase(Ease::OutBack).onUpdate([&] {
        seen.push_back(bar.value);
    });
    world.step(1.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(*std::max_element(seen.begin(), seen.end()), 1.f);
    EXPECT_FLOAT_EQ(bar.value, 1.f);
}

TEST_F(TweenTest, VectorAndColourValues) {
    glm::vec2 v2(0.f);
    glm::vec3 v3(0.f);
    glm::vec4 v4(0.f);
    // The lambdas refer to the locals above, so the world must not be stepped once these are gone.
    tw.to([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2.f, 4.f), 1.f).setEase(Ease::Linear);
    tw.to([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(2.f), 1.f).setEase(Ease::Linear);
    tw.to([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(1.f), 1.f).setEase(Ease::Linear);
    world.step(0.5);
    EXPECT_EQ(v2, glm::vec2(1.f, 2.f));
    EXPECT_EQ(v3, glm::vec3(1.f));
    EXPECT_EQ(v4, glm::vec4(0.5f));
}

} // namespace
