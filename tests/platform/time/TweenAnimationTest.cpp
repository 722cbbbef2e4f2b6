/*
 * Checks a component that plays one tween on its own object, set up through its fields.
 * animation() adds it to the door with a linear move to z = 4 and a listener that journals "Ping"
 * on completion. The tests let it start by itself, by method name or by direct call, then read the
 * door's transform and the journal. The fields count when a tween is made, so they are set before
 * the first frame, Play or Restart.
 */
#include "tests/platform/time/TweenTestKit.h"

#include "platform/time/TweenAnimation.h"

#include <gmock/gmock.h>

using eng::TweenAnimation;
using testing::ElementsAre;

namespace {

class TweenAnimationTest : public TweenTest {
protected:
    TweenAnimationTest() : door(world.createObject("Door")) {}
    TweenAnimation& animation(bool autoPlay) {
        auto& a = door.addComponent<TweenAnimation>();
        a.endValue = {0.f, 0.f, 4.f};
        a.ease = eng::Ease::Linear;
        a.autoPlay = autoPlay;
        a.onComplete.addListener(mark("Ping"));
        return a;
    }
    glm::vec3 at() const { return door.transform().position(); }

    eng::GameObject& door;
};

TEST_F(TweenAnimationTest, AutoPlayStartsBeforeTheFirstFrameAndRaisesItsEvent) {
    animation(true);
    // Made in the first frame's before-first-frame step: its clock runs from there.
    world.step(0.5);
    // Only the second of the two 0.25 s frames counts, so z is a quarter of 4.
    EXPECT_FLOAT_EQ(at().z, 1.f);
    world.step(0.5);
    EXPECT_FLOAT_EQ(at().z, 3.f);
    EXPECT_TRUE(j.empty());
    world.step(0.25);
    EXPECT_EQ(at(), glm::vec3(0.f, 0.f, 4.f));
    EXPECT_THAT(j, ElementsAre("Ping"));
}

TEST_F(TweenAnimationTest, PlayedByNameFromWhereTheObjectIsWhenRelative) {
    TweenAnimation& a = animation(false);
    a.relative = true;
    door.transform().setPosition({1.f, 0.f, 1.f});
    world.step(1.0);
    EXPECT_EQ(at(), glm::vec3(1.f, 0.f, 1.f));
    // Played between frames, so both of the next two count: 1 + half of 4 = 3.
    a.callMethod("Play");
    world.step(0.5);
    a.callMethod("Pause");
    world.step(1.0);
    EXPECT_FLOAT_EQ(at().z, 3.f);
    EXPECT_FALSE(a.isPlaying());
    a.callMethod("Play");
    world.step(0.5);
    EXPECT_EQ(at(), glm::vec3(1.f, 0.f, 5.f));

    // Played again once over: the end is taken from where the object now is.
    a.callMethod("Restart");
    world.step(1.0);
    EXPECT_EQ(at(), glm::vec3(1.f, 0.f, 9.f));
    EXPECT_THAT(j, ElementsAre("Ping", "Ping"));
}

TEST_F(TweenAnimationTest, CompleteKillAndDestroy) {
    TweenAnimation& a = animation(false);
    a.Play();
    a.Complete();
    EXPECT_EQ(at(), glm::vec3(0.f, 0.f, 4.f));
    EXPECT_THAT(j, ElementsAre("Ping"));

    a.kind = TweenAnimation::Kind::Scale;
    a.endValue = glm::vec3(2.f);
    a.Restart();
    world.step(0.5);
    // Kill leaves the scale where it is, half way from 1 to 2, and does not jump to the end.
    a.Kill();
    world.step(1.0);
    EXPECT_FLOAT_EQ(door.transform().localScale().x, 1.5f);

    a.Restart();
    // Copied before the destroy, since the component goes with the door while the handle can still
    // be asked.
    const eng::Tween running = a.tween();
    world.destroy(door);
    world.step(1.0);
    EXPECT_FALSE(running.isActive());
    EXPECT_EQ(tw.activeCount(), 0u);
}

} // namespace
