/*
 * Checks how the camera brain picks its live camera by priority, blends to a new one and reports
 * the end of a blend. The fixture collects the names reported by blendFinished in a list, which
 * several tests clear once the first camera's cut has been recorded. Priorities are plain fields,
 * so tests write them and then advance the world with a frame or step for the brain to react.
 */
#include "platform/render/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraEvents.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

class CameraBrainTest : public WorldTest {
protected:
    // The listener is added before a test creates its cameras, so the first cut is recorded too.
    CameraBrainTest() {
        brain().blendFinished.add(
            [this](eng::VirtualCamera& c) { finished.push_back(c.gameObject().name()); });
    }
    eng::CameraBrain& brain() { return world.system<eng::CameraBrain>(); }
    eng::VirtualCamera& cam(const std::string& name, int priority) {
        auto& c = world.createObject(name).addComponent<eng::VirtualCamera>();
        c.priority = priority;
        return c;
    }
    // Checks for null first, since there may be no live camera.
    std::string live() { return brain().activeCamera() ? brain().activeCamera()->gameObject().name() : ""; }

    std::vector<std::string> finished;
};

TEST_F(CameraBrainTest, TheLiveCameraIsTheEnabledOneOfHighestPriorityAndTheLatestAmongEquals) {
    auto& a = cam("A", 10);
    auto& b = cam("B", 10);
    cam("C", 5);
    world.frame();
    EXPECT_EQ(live(), "B") << "enabled after A at the same priority";

    a.setEnabled(false);
    a.setEnabled(true); // enabling again makes it the latest
    world.frame();
    EXPECT_EQ(live(), "A");

    b.priority = 11;
    world.frame();
    EXPECT_EQ(live(), "B");
    // B goes by its object and A by its component. Both drop out of the choice, which leaves C
    // despite its low priority.
    b.gameObject().setActive(false);
    a.setEnabled(false);
    world.frame();
    EXPECT_EQ(live(), "C");
}

TEST_F(CameraBrainTest, AChangeBlendsForTheDefaultTimeAndNoticesItsEndOnce) {
    cam("Player", 10);
    auto& intro = cam("Intro", 0);
    world.frame();
    EXPECT_THAT(finished, ElementsAre("Player")) << "the first camera is a cut";
    finished.clear();

    intro.priority = 20;
    world.frame();
    EXPECT_EQ(live(), "Intro");
    EXPECT_TRUE(brain().isBlending());
    ASSERT_NE(brain().blendingFrom(), nullptr);
    EXPECT_EQ(brain().blendingFrom()->gameObject().name(), "Player");
    // The blend is still running at 1.9 and over by 2.1, which pins the default time to about 2
    // seconds.
    world.step(1.9);
    EXPECT_TRUE(finished.empty());
    world.step(0.2);
    EXPECT_THAT(finished, ElementsAre("Intro"));
    EXPECT_FALSE(brain().isBlending());
    world.step(3.0);
    EXPECT_THAT(finished, ElementsAre("Intro")) << "noticed once";
}

TEST_F(CameraBrainTest, BlendsRunOnScaledTimeUnlessTheBrainIgnoresTheTimeScale) {
    cam("Player", 10);
    auto& intro = cam("Intro", 0);
    world.frame();
    finished.clear();
    intro.priority = 20;
    world.time().setTimeScale(0.f);
    // This step has to notice the new priority even at time scale 0. The blend starts but does not
    // advance, though 5 seconds is more than twice its length.
    world.step(5.0);
    EXPECT_TRUE(brain().isBlending());
    EXPECT_TRUE(finished.empty());
    brain().setIgnoreTimeScale(true);
    world.step(2.1);
    EXPECT_THAT(finished, ElementsAre("Intro"));
}

TEST_F(CameraBrainTest, ABlendTimeOfZeroIsACutNoticedInTheSameFrame) {
    cam("Player", 10);
    auto& intro = cam("Intro", 0);
    world.frame();
    finished.clear();
    brain().setDefaultBlend(0.f);
    intro.priority = 20;
    world.frame();
    EXPECT_FALSE(brain().isBlending());
    EXPECT_THAT(finished, ElementsAre("Intro"));
}

TEST_F(CameraBrainTest, AChangeDuringABlendStartsAnotherAndTheCutOffOneNeverFinishes) {
    cam("Player", 10);
    auto& a = cam("A", 0);
    auto& b = cam("B", 0);
    world.frame();
    finished.clear();
    a.priority = 20;
    world.step(1.0);
    b.priority = 30;
    world.frame();
    // The new blend leaves from A, the camera that was being blended to, and not from Player.
    EXPECT_EQ(brain().blendingFrom()->gameObject().name(), "A");
    // 1.0 + 1.5 is past the end of A's blend, but B's has run for just 1.5. Another 0.6 takes it
    // to 2.1 and ends it.
    world.step(1.5);
    EXPECT_TRUE(finished.empty()) << "A's blend would have ended here";
    world.step(0.6);
    EXPECT_THAT(finished, ElementsAre("B"));
}

TEST_F(CameraBrainTest, ACameraEventsComponentHearsOnlyAboutItsOwnCamera) {
    auto& player = cam("Player", 10);
    auto& intro = cam("Intro", 0);
    auto& ev = player.gameObject().addComponent<eng::VirtualCameraEvents>();
    int heard = 0;
    ev.blendFinished.add([&](eng::VirtualCamera& c) {
        EXPECT_EQ(&c, &player);
        ++heard;
    });
    world.frame();
    EXPECT_EQ(heard, 1);

    // An intro shot and back: player 5 while the intro holds at 20, then player 30.
    intro.priority = 20;
    player.priority = 5;
    world.step(2.5);
    // The blend to Intro is over after 2.5 seconds, and the component on Player's object stayed
    // silent.
    EXPECT_EQ(heard, 1);
    player.priority = 30;
    intro.priority = 0;
    world.step(2.1);
    EXPECT_EQ(heard, 2);
    // The list was not cleared here: it holds the first cut, the blend to Intro and the blend
    // back. The component heard the first and the third.
    EXPECT_THAT(finished, ElementsAre("Player", "Intro", "Player"));
}

TEST_F(CameraBrainTest, DampingIsOneValueForBodyAndAim) {
    auto& c = cam("Player", 10);
    c.setDamping(2.3f);
    // Exact comparison works because the value is stored as given.
    EXPECT_EQ(c.bodyDamping, 2.3f);
    EXPECT_EQ(c.aimDamping, 2.3f);
}

TEST_F(CameraBrainTest, WithNoCameraLeftThereIsNoLiveCamera) {
    auto& only = cam("Only", 10);
    world.frame();
    world.destroy(only.gameObject());
    // The brain must let go of the destroyed camera; null is what callers have to check for.
    world.stepFrames(2);
    EXPECT_EQ(brain().activeCamera(), nullptr);
    EXPECT_FALSE(brain().isBlending());
}

} // namespace
