// The waypoint registry's turns, the generators' pool by role, the kill counter's countdown and the
// replacement spawner's stop at the level total.
#include "flow/LevelManager.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "shooter/AIGenerator.h"
#include "shooter/CreateNewEnemyForPlayer.h"
#include "shooter/WaypointSpawnSystem.h"
#include "tests/shooter/EnemyFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using EnemySpawn = EnemyTest;

// Names the children after the group and their index, so group "A" with 3 points has A0, A1 and
// A2. The tests find waypoints by these names. The children exist before the component is added.
WaypointGroup& group(eng::World& w, const std::string& name, int points) {
    eng::GameObject& obj = w.createObject(name);
    for (int i = 0; i < points; ++i) {
        w.createObject(name + std::to_string(i), &obj);
    }
    return obj.addComponent<WaypointGroup>();
}

TEST_F(EnemySpawn, TheRegistryServesTheGroupsInTurnAndEachGroupsWaypointsInOrder) {
    WaypointGroup& a = group(world, "A", 3);
    WaypointGroup& b = group(world, "B", 1);
    WaypointSpawnSystem& registry = *WaypointSpawnSystem::Instance();
    EXPECT_EQ(registry.gameObject().name(), "WaypointSpawnSystem");
    // The four pointers handed over in the two calls leave two entries: the repeated groups add
    // nothing, and the second call, made with false, keeps what the first registered.
    registry.RegisterWaypointGroups({&a, &b, &a}, true);
    registry.RegisterWaypointGroups({&b}, false);
    ASSERT_EQ(registry.registeredGroups.size(), 2u) << "each group once";
    std::string got;
    WaypointAssignment at;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(registry.TryGetNextAssignment(at));
        got += at.Waypoint->name() + " ";
    }
    // The groups alternate and each keeps its own place. B has a single waypoint and so repeats
    // B0, while A walks through its three and wraps to A0 on the seventh turn.
    EXPECT_EQ(got, "A0 B0 A1 B0 A2 B0 A0 ");
    // A destroyed waypoint is dropped; the try moves on to the next group.
    world.destroy(*world.find("A1"));
    // The destruction has to take effect before the next request. At this point it is B's turn and
    // A would serve A1 next. So B0 comes first, then A's turn finds A1 gone and passes to B0
    // again, and A2 follows on A's next turn.
    world.stepFrames(1);
    ASSERT_TRUE(registry.TryGetNextAssignment(at));
    EXPECT_EQ(at.Waypoint->name(), "B0");
    ASSERT_TRUE(registry.TryGetNextAssignment(at));
    EXPECT_EQ(at.Waypoint->name(), "B0") << "A's removed waypoint ended its try";
    ASSERT_TRUE(registry.TryGetNextAssignment(at));
    EXPECT_EQ(at.Waypoint->name(), "A2");
    registry.ClearAssignments();
    EXPECT_FALSE(registry.HasAssignments());
    EXPECT_FALSE(registry.TryGetNextAssignment(at));
}

TEST_F(EnemySpawn, AGeneratorTakesThePoolOfTheRoleAndFallsBackToThePoolInUse) {
    eng::GameObject& roles = world.createObject("Roles");
    // Inactive, so the role manager's own start-up stays out of the test; the role is set directly
    // on the level below.
    roles.setActive(false);
    level->monsterTransformManager = &roles.addComponent<MonsterTransformManager>();
    // Each template makes an object named after its pool, so the name found in the world tells
    // which pool was used.
    auto named = [](const char* n) {
        return eng::Template([n](eng::World& w) -> eng::GameObject& { return w.createObject(n); });
    };
    eng::GameObject& point = world.createObject("Point");
    point.setActive(false);
    // With a single point and no environment configs, the place where the enemy must appear is
    // known.
    manager->EnemyPoints = {&point};
    manager->environmentSpawnConfigs.clear();
    struct Case {
        PlayerRole role;
        bool humans;
        const char* spawned;
    };
    // The pool is the opposite of the player's role: a monster player meets humans and a human
    // player meets monsters. In the third case the human pool is empty, so the enemy comes from
    // EnemiesObjects.
    for (const Case& c : {Case{PlayerRole::Monster, true, "human"}, Case{PlayerRole::Human, true, "monster"},
                          Case{PlayerRole::Monster, false, "in use"}}) {
        // The pools are set again for every case, so none depends on what an earlier generator
        // left in the manager.
        manager->EnemiesObjects = {named("in use")};
        manager->monsterEnemiesObjects = {named("monster")};
        manager->humanEnemiesObjects.clear();
        if (c.humans) {
            manager->humanEnemiesObjects = {named("human")};
        }
        level->selectedRole = c.role;
        eng::GameObject& obj = world.createObject("Generator");
        obj.addComponent<AIGenerator>();
        // One frame is enough for the generator both to make its enemy and to remove itself.
        world.stepFrames(1);
        eng::GameObject* made = world.find(c.spawned);
        ASSERT_NE(made, nullptr) << c.spawned;
        EXPECT_EQ(made->transform().position(), point.transform().position());
        EXPECT_EQ(world.find("Generator"), nullptr) << "the generator removes itself";
        world.destroy(*made);
        world.stepFrames(1);
    }
}

// With routes registered, each generator's enemy stands on the next waypoint, faces as it does and patrols
// the route on from the waypoint after it, rather than hunting the player.
TEST_F(EnemySpawn, AGeneratorsEnemyStartsOnItsWaypointAndPatrolsTheRouteFromThere) {
    WaypointGroup& route = group(world, "R", 3);
    // Puts the waypoints 5 units apart and turns them by 0, 90 and 180 degrees, so position and
    // facing both tell them apart.
    for (int i = 0; i < 3; ++i) {
        world.find("R" + std::to_string(i))
            ->transform()
            .setPositionAndRotation(
                {5.f * static_cast<float>(i), 0.f, 10.f},
                glm::angleAxis(glm::radians(90.f * static_cast<float>(i)), glm::vec3(0.f, 1.f, 0.f)));
    }
    WaypointSpawnSystem::Instance()->RegisterWaypointGroups({&route}, true);
    // The template's values are the reverse of what is expected at the end. The checks pass only
    // if the generator overwrites them, not because the defaults happen to fit.
    manager->EnemiesObjects = {[](eng::World& w) -> eng::GameObject& {
        eng::GameObject& made = scenes::buildShooterEnemy(w, scenes::EnemyLook{"Raider"});
        AI& brain = *made.getComponent<AI>();
        brain.huntPlayer = true;
        brain.walkOnPatrol = false;
        brain.startPosition = {-20.f, 0.f, -20.f}; // where the template was laid out
        return made;
    }};
    // One generator per frame, so they take the waypoints one after another, and three of them use
    // up the route exactly once.
    for (int i = 0; i < 3; ++i) {
        world.createObject("Generator").addComponent<AIGenerator>();
        world.stepFrames(1);
    }
    const std::vector<AI*> brains = world.findObjectsOfType<AI>();
    ASSERT_EQ(brains.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const eng::Transform& at = world.find("R" + std::to_string(i))->transform();
        // Pairs enemies with waypoints by position, so the test does not rely on the order in
        // which the search returns them.
        const auto found = std::find_if(brains.begin(), brains.end(), [&at](const AI* b) {
            return glm::distance(b->transform().position(), at.position()) < 0.01f;
        });
        ASSERT_NE(found, brains.end());
        const AI& brain = **found;
        // Compares the forward directions and not the quaternions, since q and -q describe the
        // same rotation.
        EXPECT_LT(glm::length(glm::vec3(brain.transform().rotation() * glm::vec3(0.f, 0.f, 1.f)) -
                              at.rotation() * glm::vec3(0.f, 0.f, 1.f)),
                  0.01f);
        EXPECT_EQ(brain.waypointGroup.get(), &route);
        // The value is not wrapped: the enemy on the last waypoint, index 2, is expected to hold
        // 3.
        EXPECT_EQ(brain.firstWaypoint, i + 1);
        EXPECT_EQ(brain.startPosition, at.position());
        EXPECT_FALSE(brain.huntPlayer);
        EXPECT_TRUE(brain.walkOnPatrol);
    }
}

TEST_F(EnemySpawn, TheCountdownShowsMinutesAndSecondsOfTheLevelsTime) {
    eng::GameObject& root = world.createObject("Level Root");
    root.setActive(false);
    // The counter is expected to take its total from this level, so 7 is what it must show once it
    // has started.
    root.addComponent<LevelManager>().TotalEnemies = 7;
    eng::GameObject& obj = world.createObject("Timer Scripts");
    obj.setActive(false);
    GameStat& flow = obj.addComponent<GameStat>();
    // The flow component is disabled, so it only offers its list of levels and does not run a game
    // of its own.
    flow.setEnabled(false);
    flow.Levels = {&root};
    EnemyCounter& timer = obj.addComponent<EnemyCounter>();
    timer.TimeForLevels = {65.f};
    timer.TimerText = &world.createObject("Timer").addComponent<eng::Text>();
    // The counter starts here, after its times, its text and the flow beside it are set.
    obj.setActive(true);
    // Just over a second, so that exactly one tick has passed: 65 - 1 = 64 seconds, shown as
    // 01:04. Five more ticks leave 59.
    world.step(1.01);
    EXPECT_EQ(timer.TotalEnemies, 7);
    EXPECT_EQ(timer.TimerText->text, "01:04");
    world.step(5.0);
    EXPECT_EQ(timer.TimerText->text, "00:59");
    // The time up, the clock stands at zero; the level end switches the counter off and stops it.
    world.step(60.0);
    EXPECT_EQ(timer.TimerText->text, "00:00");
    // The 60 seconds stepped are more than the 59 that were left, so an exact 0 shows that the
    // clock does not run below zero.
    EXPECT_EQ(timer.RemainingTime, 0.f);
    world.step(3.0);
    EXPECT_EQ(timer.TimerText->text, "00:00");
    timer.RemainingTime = 30.f;
    // Called by hand, one call takes off one second: 30 becomes 29.
    timer.DecreamentInTimer();
    EXPECT_EQ(timer.TimerText->text, "00:29");
    timer.setEnabled(false);
    world.step(3.0);
    EXPECT_EQ(timer.TimerText->text, "00:29");
    // A level without a time starts the clock at 0 and says so.
    EnemyCounter& untimed = world.createObject("Untimed").addComponent<EnemyCounter>();
    world.stepFrames(1);
    EXPECT_EQ(untimed.RemainingTime, 0.f);
}

TEST_F(EnemySpawn, ReplacementsComeAtTheFirstPointUntilTheKillsReachTheTotal) {
    CreateNewEnemyForPlayer& spawner = scripts->addComponent<CreateNewEnemyForPlayer>();
    // All four templates make an object of the same name, so the check holds whichever of them is
    // picked.
    spawner.EnemyToInstantite.assign(
        4, [](eng::World& w) -> eng::GameObject& { return w.createObject("Agent"); });
    for (int i = 0; i < 3; ++i) {
        world.createObject("Point " + std::to_string(i)).setTag("EnemyPoint");
    }
    counter->TotalEnemies = 5;
    struct Case {
        int killed;
        bool spawns;
    };
    // The total is 5, so these are one kill short of it, exactly at it and beyond it; only the
    // first may still bring a replacement.
    for (const Case c : {Case{4, true}, Case{5, false}, Case{6, false}}) {
        counter->KilledEnemies = c.killed;
        // Counted anew for each case, because a spawn uses up a point: one tagged object fewer
        // after a spawn, the same number without one.
        const std::size_t before = world.findAllWithTag("EnemyPoint").size();
        spawner.InstantiateEnemy(0);
        spawner.flag = true;
        world.step(5.1);
        EXPECT_EQ(world.find("Agent") != nullptr, c.spawns) << c.killed << " killed";
        EXPECT_EQ(world.findAllWithTag("EnemyPoint").size(), before - (c.spawns ? 1u : 0u)) << c.killed;
        if (eng::GameObject* agent = world.find("Agent")) {
            world.destroy(*agent);
            world.stepFrames(1);
        }
    }
    // Fewer templates than the draw may pick: a logged miss, never an out-of-range read.
    spawner.EnemyToInstantite.resize(1);
    // No kills keeps the count under the total, so the reached total cannot be what stops the
    // spawn; only index 0 is left in the list.
    counter->KilledEnemies = 0;
    spawner.a = 3;
    spawner.InstantiateEnemy2();
    EXPECT_EQ(world.find("Agent") != nullptr, false);
    EXPECT_TRUE(log.containsPart("no enemy template 3"));
}

} // namespace
