// The ape monster and its connector on a floor built in code: chase and strike at their exact ranges, one
// strike in its life, the danger overlay and chase music following the distance, the freeze, the fail panel
// 3 s of game time after the blow, and the two error lines of missing wiring.
#include "hideseek/ScaryVorkelAI.h"
#include "hideseek/VorkelGameManagerConnector.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "tests/hideseek/WalkableFloor.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// MissingWiringLogsTheErrorsAndTheMonsterStandsIdle counts log entries by these two texts, so they
// must follow the wording that is logged.
constexpr const char* kNoPlayer = "Player not found! Assign Player Root in VorkelGameManagerConnector.";
constexpr const char* kNoRoot = "Player root is not assigned in VorkelGameManagerConnector!";

// The pointers stay null until buildConnector or buildApe fills them, and each further call moves
// them to the newest objects. A test that builds twice therefore no longer reaches the first set
// through them.
class ApeChase : public testing_support::WorldTest {
protected:
    ApeChase() {
        hideseek_test::walkableFloor(world, 80.f);
        player = &world.createObject("Player");
    }
    // The object is inactive while it is wired, so the connector's fields are set before it wakes.
    // With `withRoot` false only the player root is left out.
    void buildConnector(bool withRoot = true) {
        eng::GameObject& obj = world.createObject("Manager");
        obj.setActive(false);
        connector = &obj.addComponent<VorkelGameManagerConnector>();
        blood = &world.createObject("Blood");
        deathMesh = &world.createObject("Death Mesh");
        failPanel = &world.createObject("Fail Panel");
        music = &world.createObject("Music").addComponent<eng::AudioSource>();
        music->setPlayOnAwake(false);
        // Looped and not started by itself, so a playing source means something started it and a
        // silent one means something stopped it, not that the clip ran out.
        music->setLoop(true);
        music->setClip(eng::AudioClip("Chase", 30.f));
        if (withRoot) {
            connector->playerRoot = player;
        }
        connector->bloodImage = blood;
        connector->playerDeathMesh = deathMesh;
        connector->levelFailedPanel = failPanel;
        connector->chaseMusic = music;
        // Activation does the connector's setup: tests check the hidden panels, Instance and the
        // missing root error right after this call, with no frame in between.
        obj.setActive(true);
    }
    // The ape standing still (no path, walk speed 0) at `at`, so only the tests move it.
    ScaryVorkelAI& buildApe(glm::vec3 at, bool still = true) {
        eng::GameObject& obj = world.createObject("Ape");
        obj.transform().setPosition(at);
        // The agent and the animator are added before the ape, so they are already on the object
        // when it arrives. No field of the ape is pointed at them here.
        agentOf = &obj.addComponent<eng::NavAgent>();
        auto controller = std::make_shared<eng::AnimatorController>("Ape");
        controller->addBool("IsWalking").addBool("IsRunning").addTrigger("Attack");
        controller->addLayer("Base Layer");
        controller->addState("Idle", 1.f, true);
        animator = &obj.addComponent<eng::Animator>();
        animator->setController(controller);
        auto& ape = obj.addComponent<ScaryVorkelAI>();
        // No frame runs between adding the ape and this, so its first frame already uses speed 0.
        // With `still` false the component keeps its own speeds.
        if (still) {
            ape.walkSpeed = 0.f;
            ape.runSpeed = 0.f;
        }
        return ape;
    }
    // Reads the overlay, so buildConnector must have run first.
    bool danger() const { return blood->activeSelf(); }

    eng::GameObject* player = nullptr;
    VorkelGameManagerConnector* connector = nullptr;
    eng::GameObject* blood = nullptr;
    eng::GameObject* deathMesh = nullptr;
    eng::GameObject* failPanel = nullptr;
    eng::AudioSource* music = nullptr;
    eng::NavAgent* agentOf = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(ApeChase, TheConnectorHidesItsPanelsWhenCreated) {
    buildConnector();
    EXPECT_FALSE(blood->activeSelf());
    EXPECT_FALSE(deathMesh->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
    EXPECT_EQ(VorkelGameManagerConnector::Instance.get(), connector);
}

TEST_F(ApeChase, ThePlayerAtExactlyTheRangesIsChasedAndStruck) {
    struct Case {
        float distance;
        bool chased;
        bool struck;
    };
    // Both limits are inclusive: 20 is chased and 20.05 is not, 2 is struck and 2.05 is only
    // chased.
    for (const Case& c : {Case{20.f, true, false}, Case{20.05f, false, false}, Case{2.f, true, true},
                          Case{2.05f, true, false}}) {
        SCOPED_TRACE(c.distance);
        buildConnector();
        ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f});
        // Parked far beyond 20, so the settling frame can neither start a chase nor land a strike.
        player->transform().setPosition({100.f, 0.f, 0.f});
        world.stepFrames(1); // the ape stands on the mesh now; measure from where it stands
        player->transform().setPosition(ape.transform().position() + glm::vec3(c.distance, 0.f, 0.f));
        world.stepFrames(1);
        // A strike also counts as chased, so the row at distance 2 does not depend on the overlay.
        EXPECT_EQ(danger() || ape.isDead, c.chased);
        EXPECT_EQ(ape.isDead, c.struck);
        EXPECT_EQ(connector->playerDead, c.struck);
        // Each round needs its own ape and connector, because a struck ape stays dead and the
        // connector keeps playerDead. A frame runs after the destroys before the next round
        // builds.
        world.destroy(ape.gameObject());
        world.destroy(connector->gameObject());
        world.stepFrames(1);
    }
}

TEST_F(ApeChase, TheFirstStrikeComesAtOnceAndOnlyOnceAndTheFailPanelFollowsInGameTime) {
    buildConnector();
    ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f});
    player->transform().setPosition({1.f, 0.f, 0.f});
    world.stepFrames(2);
    ASSERT_TRUE(ape.isDead);
    // Read after two frames, so the blow may be one frame older than this value. The margins
    // around 3 s below allow for that.
    const double struck = world.time().time();
    EXPECT_TRUE(connector->playerDead);
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(deathMesh->activeSelf());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(agentOf->isStopped());
    EXPECT_FALSE(animator->getBool("IsRunning"));

    // Later danger calls are ignored; the overlay stays on.
    connector->PlayerInDanger(false);
    EXPECT_TRUE(blood->activeSelf());

    // Five seconds is longer than the 3 s delay, so a timer running on real time would show the
    // panel here.
    world.time().setTimeScale(0.f);
    world.step(5.0);
    EXPECT_FALSE(failPanel->activeSelf()) << "held at time scale 0";
    world.time().setTimeScale(1.f);
    // Frames are 1/60 s, so the loop ends at most about 2.967 s after `struck`, still short of the
    // delay even if the blow fell a frame earlier. The 0.1 s step then passes 3 s.
    while (world.time().time() < struck + 2.95) {
        world.stepFrames(1);
    }
    EXPECT_FALSE(failPanel->activeSelf());
    world.step(0.1);
    EXPECT_TRUE(failPanel->activeSelf());

    // The player is still 1 away, inside strike range, so an unchanged nextAttack shows that the
    // ape no longer attacks.
    const double next = ape.nextAttack;
    world.step(2.0);
    EXPECT_EQ(ape.nextAttack, next) << "no second strike";
}

TEST_F(ApeChase, OutsideTheRangeEveryFrameEndsTheDangerAndTheMusic) {
    buildConnector();
    ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f});
    // At 10 the player is inside the chase range but outside the strike range, so the danger is on
    // and the ape stays alive.
    player->transform().setPosition({10.f, 0.f, 0.f});
    world.stepFrames(2);
    EXPECT_TRUE(danger());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(animator->getBool("IsRunning"));
    EXPECT_EQ(music->isPlaying(), true);

    player->transform().setPosition({30.f, 0.f, 0.f});
    world.stepFrames(1);
    EXPECT_FALSE(danger());
    EXPECT_FALSE(music->isPlaying());
    // A stray overlay shown by something else is hidden again on the next frame outside.
    blood->setActive(true);
    world.stepFrames(1);
    EXPECT_FALSE(danger());
    EXPECT_FALSE(ape.isDead);
}

TEST_F(ApeChase, AFreezeDuringTheChaseEndsTheDangerAndAReleaseResumesIt) {
    buildConnector();
    ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f});
    player->transform().setPosition({10.f, 0.f, 0.f});
    world.stepFrames(2);
    ASSERT_TRUE(music->isPlaying());
    // The checks that follow run without a frame, so the call itself must end the danger, stop the
    // music, drop the path and halt the animator.
    ape.callMethod("SetFrozenState", true);
    EXPECT_FALSE(danger());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(agentOf->hasPath());
    EXPECT_EQ(animator->speed, 0.f);
    player->transform().setPosition({1.f, 0.f, 0.f});
    world.stepFrames(3);
    EXPECT_FALSE(ape.isDead) << "frozen: no strike";
    ape.callMethod("SetFrozenState", false);
    EXPECT_EQ(animator->speed, 1.f);
    // The player already stands 1 away, so a single frame after the release is enough for the
    // strike.
    world.stepFrames(1);
    EXPECT_TRUE(ape.isDead);
}

TEST_F(ApeChase, TheMonsterRunsAtThePlayerAndRoamsWhenOutOfRange) {
    buildConnector();
    ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f}, false);
    player->transform().setPosition({0.f, 0.f, 15.f});
    world.step(1.0);
    EXPECT_EQ(agentOf->speed, 6.f);
    // Run speed 6 passes 3 units within the second, while walk speed 2.5 could not.
    EXPECT_GT(ape.transform().position().z, 3.f) << "at run speed";
    // About 13 units must be closed to come within 2 of the player, a little over 2 s at speed 6,
    // so 4 s in total leaves room for setting out.
    world.step(3.0);
    EXPECT_TRUE(ape.isDead);

    // A second ape, since the first has struck. `agentOf` now means the new one, and the player is
    // about 85 away, so it roams at walk speed.
    buildApe({-30.f, 0.f, -30.f}, false);
    player->transform().setPosition({30.f, 0.f, 30.f});
    world.step(2.0);
    EXPECT_EQ(agentOf->speed, 2.5f);
    EXPECT_TRUE(agentOf->hasPath());
}

// No connector, or one without its player root: either way the monster says so once and stands idle.
TEST_F(ApeChase, MissingWiringLogsTheErrorsAndTheMonsterStandsIdle) {
    for (const bool withConnector : {false, true}) {
        SCOPED_TRACE(withConnector ? "connector without a player root" : "no connector");
        if (withConnector) {
            buildConnector(false);
            EXPECT_EQ(log.countOf(kNoRoot), 1u);
        }
        ScaryVorkelAI& ape = buildApe({0.f, 0.f, 0.f}, false);
        // Well within strike range, so only the missing wiring can keep the ape idle.
        player->transform().setPosition({1.f, 0.f, 0.f});
        // Two frames but one message expected: the error must not repeat every frame.
        world.stepFrames(2);
        EXPECT_EQ(log.countOf(kNoPlayer), 1u);
        EXPECT_FALSE(ape.isDead);
        EXPECT_FALSE(agentOf->hasPath());
        // `blood` is null in the round without a connector, and the left operand keeps it from
        // being read.
        EXPECT_FALSE(withConnector && blood->activeSelf());
        world.destroy(ape.gameObject());
        if (withConnector) {
            world.destroy(connector->gameObject());
        }
        world.stepFrames(1);
        // Cleared so that the next round counts only its own messages.
        log.clear();
    }
}

} // namespace
