// The room NPC's brain: who is a threat, the work, pause and wander cycle on the world's random source, the
// no-repeat work point pick, flights that stay in the room, the panic cries and death.
#include "flow/GameStat.h"
#include "hideseek/QuellarySingleton.h"
#include "tests/hideseek/CrowdFixture.h"

#include <gtest/gtest.h>

namespace {

using hideseek_test::CrowdTest;
using State = RoomWorkNPC_AI::AIState;

constexpr int kHuman = 0;
constexpr int kMonster = 1;
constexpr int kNoRole = -99; // a store without the key

// Distances are 3D and on squares cached from the tunables; the hunter wins a tie; while the saved role reads
// 0 the player counts only once a flight has begun (the exit test), with any other value always; a flight
// ends beyond 14 m.
TEST_F(CrowdTest, TheThreatIsTheNearestEnabledOneInRange) {
    struct Case {
        const char* what;
        int role;
        float player; // distance along x (negative: no player)
        float hunter; // distance along -x (negative: no hunter)
        bool fleeing;
        const char* threat; // "Player", "Hunter" or ""
    };
    const Case cases[] = {
        {"monster at the threat distance", kMonster, 8.f, -1.f, false, "Player"},
        {"monster just beyond it", kMonster, 8.01f, -1.f, false, ""},
        {"a human player is ignored", kHuman, 1.f, -1.f, false, ""},
        {"a missing role reads 0: ignored", kNoRole, 1.f, -1.f, false, ""},
        {"only 0 is ignored: role 2 is a threat", 2, 1.f, -1.f, false, "Player"},
        {"only 0 is ignored: role -1 is a threat", -1, 1.f, -1.f, false, "Player"},
        {"hunter in range", kHuman, -1.f, 10.f, false, "Hunter"},
        {"hunter and player tie: the hunter", kMonster, 5.f, 5.f, false, "Hunter"},
        {"the player strictly nearer", kMonster, 4.f, 5.f, false, "Player"},
        {"fleeing, a human player within the exit distance keeps it", kHuman, 13.f, -1.f, true, "Player"},
        {"fleeing, everything beyond 14 m ends it", kMonster, 14.01f, 20.f, true, ""},
        {"fleeing, the hunter within 14 m keeps it", kHuman, -1.f, 13.f, true, "Hunter"},
    };
    RoomWorkNPC_AI& ai = npc();
    show(ai);
    for (const Case& c : cases) {
        if (c.role == kNoRole) {
            store().reset();
        } else {
            store().setInt("PREF_ROLE", c.role);
        }
        ai.player = c.player >= 0.f ? player : nullptr;
        ai.hunter = c.hunter >= 0.f ? hunter : nullptr;
        const glm::vec3 at = ai.transform().position();
        player->transform().setPosition(at + glm::vec3(c.player, 0.f, 0.f));
        hunter->transform().setPosition(at - glm::vec3(c.hunter, 0.f, 0.f));
        ai.state = c.fleeing ? State::Flee : State::Idle;
        const eng::GameObject* t = ai.GetHighestThreat();
        EXPECT_EQ(t ? t->name() : std::string(), c.threat) << c.what;
    }
}

TEST_F(CrowdTest, TunablesAreClampedAndTheSquaresFollow) {
    RoomWorkNPC_AI& ai = npc();
    ai.playerThreatDistance = -3.f;
    ai.brainTick = 5.f;
    ai.navmeshSampleAttempts = 0;
    ai.fleeRepathInterval = 9.f;
    show(ai);
    EXPECT_FLOAT_EQ(ai.playerThreatDistance, 0.1f);
    EXPECT_FLOAT_EQ(ai.playerThreatSqr, 0.01f);
    EXPECT_FLOAT_EQ(ai.brainTick, 1.f);
    EXPECT_EQ(ai.navmeshSampleAttempts, 1);
    EXPECT_FLOAT_EQ(ai.fleeRepathInterval, 2.f);
    EXPECT_FLOAT_EQ(ai.hunterThreatSqr, 100.f);
}

// Up to ten draws in all while the pick repeats the last one; the tenth stands.
TEST_F(CrowdTest, TheNoRepeatPickDrawsAtMostTenTimes) {
    const float one = 0.75f; // range(0, 2) of 0.75 gives 1
    random().script({one, one, one, one, one, one, one, one, one, 0.1f});
    EXPECT_EQ(RoomWorkNPC_AI::PickNoRepeat(random(), 2, 1, 10), 0) << "the tenth draw";
    random().script({one, one, one, one, one, one, one, one, one, one, 0.1f});
    EXPECT_EQ(RoomWorkNPC_AI::PickNoRepeat(random(), 2, 1, 10), 1) << "ten repeats: the last stands";
    EXPECT_EQ(random().scriptedLeft(), 1u);
    EXPECT_EQ(RoomWorkNPC_AI::PickNoRepeat(random(), 1, 0, 10), 0) << "one entry: no draw";
    EXPECT_EQ(random().scriptedLeft(), 1u);
}

// Work at a point for a drawn time, wander to a random room point, pause for a drawn time and go back to
// work: every timer on the world's random source.
TEST_F(CrowdTest, TheWorkCycleRunsOnItsTimers) {
    RoomWorkNPC_AI& ai = npc({0.f, 0.f, 0.f});
    ai.workPoints = workPoints({{3.f, 0.f, 0.f}, {-3.f, 0.f, 0.f}});
    random().script({0.9f}); // work point 1
    show(ai);
    EXPECT_EQ(ai.state, State::GoWorkPoint);
    EXPECT_EQ(ai.lastWorkIndex, 1);
    EXPECT_EQ(ai.animator->currentStateName(), "Run") << "panicOnlyRun";

    random().script({0.5f}); // work for 1.5 + 0.5 * 2.5 = 2.75 s
    world.step(2.0);
    ASSERT_EQ(ai.state, State::Idle) << "working";
    EXPECT_EQ(ai.animator->currentStateName(), "Work");
    EXPECT_NEAR(ai.gameObject().transform().position().x, -3.f, 0.6f);
    const double workEnd = ai.idleEndTime;
    world.step(workEnd - world.time().time() - 0.1);
    EXPECT_EQ(ai.state, State::Idle) << "still working";

    random().script({0.5f, 0.5f, 0.1f}); // the room's centre; then a pause of 0.48 s
    world.step(0.35);
    ASSERT_EQ(ai.state, State::GoRandomPoint) << "the brain tick sends it wandering";
    EXPECT_NEAR(ai.currentRandomTarget.x, 0.f, 0.01f);
    world.step(2.0);
    ASSERT_EQ(ai.state, State::GoWorkPoint) << "paused, then back to work";
    EXPECT_FALSE(ai._pendingGoWork);
    EXPECT_EQ(ai.lastWorkIndex, 0) << "the other point";
}

TEST_F(CrowdTest, WithoutWorkPointsTheNpcWandersAndPausesOnly) {
    RoomWorkNPC_AI& ai = npc();
    show(ai);
    EXPECT_EQ(ai.state, State::GoRandomPoint);
    world.step(10.0);
    EXPECT_NE(ai.state, State::GoWorkPoint);
    EXPECT_TRUE(insideRoom(ai.transform().position()));
}

// A flight aims away from the threat and is clamped to the room; the panic cries start and play on.
TEST_F(CrowdTest, AFlightStaysInTheRoomAndPanics) {
    store().setInt("PREF_ROLE", kMonster);
    RoomWorkNPC_AI& ai = npc({4.f, 0.f, 0.f});
    ai.rareBumpIntoHunterChance = 0.f;
    show(ai);
    player->transform().setPosition({-2.f, 0.f, 0.f});
    world.step(0.25);
    ASSERT_EQ(ai.state, State::Flee);
    EXPECT_EQ(ai.agent->speed, ai.fleeSpeed);
    const glm::vec3 aim = ai.agent->destination();
    EXPECT_GT(aim.x, 4.f) << "away from the player";
    EXPECT_TRUE(insideRoom(aim));
    EXPECT_EQ(plays("Panic A") + plays("Panic B"), 1u);
    for (int i = 0; i < 20; ++i) {
        world.step(0.5);
        EXPECT_TRUE(insideRoom(ai.transform().position())) << i;
    }
    EXPECT_GE(plays("Panic A") + plays("Panic B"), 3u) << "cry, rest, cry again";

    player->transform().setPosition({100.f, 0.f, 100.f});
    world.step(0.25);
    EXPECT_EQ(ai.state, State::GoRandomPoint) << "calm again; without work points it wanders";
}

TEST_F(CrowdTest, WithTheSoundOffTheCriesArePickedButSilent) {
    store().setInt("PREF_ROLE", kMonster);
    store().setString("Music", "MusicOff");
    RoomWorkNPC_AI& ai = npc();
    show(ai);
    player->transform().setPosition({1.f, 0.f, 0.f});
    world.step(3.0);
    EXPECT_EQ(ai.state, State::Flee);
    EXPECT_NE(ai._lastPanicIdx, -1);
    EXPECT_EQ(plays("Panic A") + plays("Panic B") + plays("Steps"), 0u);
}

// In a level (a level flow manager and a round control) an NPC made frozen waits for the play gate: it stands
// with no path while the gate is shut, and is on its way to work within one brain tick after it opens.
TEST_F(CrowdTest, TheGateHoldsTheNpcUntilPlayStarts) {
    eng::GameObject& flow = world.createObject("Level Flow");
    flow.setActive(false); // runs no level start of its own
    GameStat::instance = &flow.addComponent<GameStat>();
    eng::GameObject& roundObj = world.createObject("Round");
    roundObj.setActive(false);
    QuellarySingleton& round = roundObj.addComponent<QuellarySingleton>();
    QuellarySingleton::instance = &round;
    round.GameplayStarted = false;

    RoomWorkNPC_AI& ai = npc({-3.f, 0.f, 0.f});
    ai.startFrozen = true;
    ai.workPoints = workPoints({{4.f, 0.f, 4.f}});
    show(ai);
    const glm::vec3 at = ai.transform().position();
    world.step(2.0);
    EXPECT_FALSE(ai.agent->hasPath());
    EXPECT_EQ(ai.state, State::Idle);
    EXPECT_EQ(ai.transform().position(), at);

    round.GameplayStarted = true;
    world.step(static_cast<double>(ai.brainTick));
    EXPECT_EQ(ai.state, State::GoWorkPoint);
    EXPECT_TRUE(ai.agent->hasPath());
    EXPECT_GT(glm::distance(ai.transform().position(), at), 0.1f);
}

// Death stops the mind, the agent, the animator and the cries, with one death cry.
TEST_F(CrowdTest, KillFreezesTheNpcOnce) {
    store().setInt("PREF_ROLE", kMonster);
    RoomWorkNPC_AI& ai = npc();
    show(ai);
    player->transform().setPosition({1.f, 0.f, 0.f});
    world.step(0.5);
    ASSERT_EQ(ai.state, State::Flee);
    const glm::vec3 at = ai.transform().position();
    ai.Kill();
    ai.Kill();
    EXPECT_TRUE(ai.isDead);
    EXPECT_FALSE(ai.enabled());
    EXPECT_FALSE(ai.agent->enabled());
    EXPECT_FALSE(ai.animator->enabled());
    EXPECT_FALSE(ai.panicSource->isPlaying());
    EXPECT_EQ(plays("Death A") + plays("Death B"), 1u);
    world.step(2.0);
    EXPECT_EQ(ai.transform().position(), at);
    EXPECT_EQ(ai.state, State::Flee) << "no state changes once dead";
}

} // namespace
