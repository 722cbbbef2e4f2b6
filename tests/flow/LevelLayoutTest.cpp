/*
 * Checks how a gameplay scene and its environment come together: tests write saved values to the
 * store, load a level, then read where the player stands, what the level holds and what was
 * logged. The environment comes in with the frame after the gameplay scene, so tests of the
 * binding itself load and step by hand, while others call startLevel to get a running level. Saved
 * values and setup switches go in before the load that uses them. Delays are checked by stepping
 * to just short of them and then just past them.
 */
#include "tests/flow/LevelFixture.h"

#include "flow/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/math/Random.h"

#include <gmock/gmock.h>

#include <limits>

using flow_test::hiderSpawnOf;
using flow_test::kEnvScenes;
using flow_test::LevelTest;
using flow_test::seekerSpawnOf;

namespace {

// Dereferences both the GameStat instance and the level it returns, so a gameplay scene has to be
// loaded first. Fetch it again after another load, since the level belongs to the scene that was
// loaded.
LevelManager& activeLevelManager() {
    return *GameStat::instance->activeLevelManager();
}

// The monster flag is true for role 1 alone; role 2 is expected to spawn and bind like role 0. The
// level column runs through the environments by its remainder: 0 gives the first, 4 the second,
// and 5 and 8 the third.
struct BindCase {
    int role;  // saved "PREF_ROLE"
    int level; // picks the environment
    bool monster;
};

// The environment binds itself on the frame its scene comes in and places the player at the role's spawn.
const BindCase kBindCases[] = {
    {0, 0, false}, {1, 0, true}, {2, 0, false}, {0, 4, false}, {1, 4, true}, {1, 5, true}, {2, 8, false},
};

// The player is still at the origin after the load and at the role's spawn one frame later, which
// pins the binding to that single frame.
TEST_F(LevelTest, EnvironmentBindsByRoleOnTheFrameItLoads) {
    for (const BindCase& c : kBindCases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " level " << c.level);
        // Clearing the store first keeps one case's keys out of the next; role and level must then
        // be saved before the load that starts from them.
        store().reset();
        store().setInt(keys::PrefRole, c.role);
        store().setInt(keys::Level, c.level);
        world.loadSceneNow(flow_test::kGameplay);
        EXPECT_EQ(envLoaded(), "");
        EXPECT_EQ(player().transform().position(), glm::vec3(0.f));
        world.frame();
        // The expected spawn is looked up with the index the game reports, so this test checks the
        // role's side of the choice; which level leads to which environment is checked by the
        // tests that compare scene names.
        const int env = gs().CurrentEnvironmentIndex();
        // The context is dereferenced below, so a missing one has to end the test here instead of
        // crashing it.
        ASSERT_NE(context(), nullptr);
        LevelManager& level = activeLevelManager();
        EXPECT_EQ(level._levelContext, eng::Ref<LevelSceneContext>(context()));
        EXPECT_EQ(player().transform().position(), c.monster ? seekerSpawnOf(env) : hiderSpawnOf(env));
        EXPECT_EQ(level.PlayerSpawnPosition,
                  c.monster ? context()->seekerSpawnPoint : context()->HiderSpawnPoint);
        // Only the Human role keeps the seeker's spawn for the AI seeker.
        EXPECT_EQ(level.SeekerSpawnPoint,
                  c.monster ? eng::Ref<eng::GameObject>() : context()->seekerSpawnPoint);
        EXPECT_EQ(level.fleeWorkPoints.size(), 2u);
        EXPECT_EQ(level.fleeRoomVolume, context()->fleeRoomVolume);
        // The context found the player through its marker.
        EXPECT_EQ(context()->Player, eng::Ref<eng::GameObject>(&player()));
    }
}

TEST_F(LevelTest, BeforeTheEnvironmentTheLevelRootPlacesThePlayerAtItsOwnSpawn) {
    setup.enemyManager = false;
    // Level 4 leads to the second environment (4 mod 3 is 1), the scene emptied below. Emptying a
    // different one would let the real context bind and move the player again.
    store().setInt(keys::Level, 4);
    world.loadSceneNow(flow_test::kGameplay);
    // Unload the environment before it binds, so only the level root's placement is seen.
    world.registerScene(kEnvScenes[1], [](eng::World&) {});
    world.frame();
    EXPECT_EQ(context(), nullptr);
    EXPECT_EQ(player().transform().position(), glm::vec3(4.f, 0.f, -5.f));
    // Without a parent the player no longer moves or hides along with the level root that placed
    // it.
    EXPECT_EQ(player().transform().parent(), nullptr);
}

// With no saved level the first environment is used, so that is the scene emptied here; otherwise
// its context would replace the drawn spawn with its own.
TEST_F(LevelTest, EnemyManagerSpawnPointsAreDrawnAtRandomUnlessForced) {
    setup.enemyManager = true;
    world.registerScene(kEnvScenes[0], [](eng::World&) {});
    world.loadSceneNow(flow_test::kGameplay);
    auto& a = world.createObject("Point A");
    a.transform().setPosition({7.f, 0.f, 7.f});
    auto& b = world.createObject("Point B");
    b.transform().setPosition({8.f, 0.f, 8.f});
    // The list can only be filled once the load has created the manager, and must be filled before
    // the frame in which the spawn is drawn.
    AIManager::Instance->PlayerPoints3rdEnv = {&a, &b};
    // Scripting the draw makes the random choice repeatable: 0.9 falls in the upper half of the
    // range, which with two points selects the second, Point B.
    world.random().script({0.9f});
    world.frame();
    EXPECT_EQ(player().transform().position(), glm::vec3(8.f, 0.f, 8.f));

    LevelManager& level = activeLevelManager();
    // Forcing skips the draw and returns the level's own spawn object; the comparison is by
    // pointer, so another object at the same place would fail.
    level.forcePlayerSpawnPosition = true;
    EXPECT_EQ(level.ResolvePlayerSpawn(), level.PlayerSpawnPosition.get());
}

TEST_F(LevelTest, RoomNpcsAreAskedForOneSecondAfterTheBinding) {
    startLevel();
    FleeAISpawner& spawner = comp<FleeAISpawner>("Scripts");
    EXPECT_TRUE(activeLevelManager().isInvoking("DelayedSpawnSeekerAndFlee"));
    // The two steps straddle the one-second delay: at 0.95 the spawner must still be untouched, at
    // 1.05 it must have its points and room.
    world.step(0.95);
    EXPECT_TRUE(spawner.spawnPoints.empty());
    EXPECT_FALSE(spawner.roomVolume);
    world.step(0.1);
    EXPECT_EQ(spawner.spawnPoints.size(), 1u);
    EXPECT_EQ(spawner.workPoints.size(), 2u);
    EXPECT_EQ(spawner.roomVolume, context()->fleeRoomVolume);
    // The pending call is gone after it has run once, so it does not repeat each second.
    EXPECT_FALSE(activeLevelManager().isInvoking("DelayedSpawnSeekerAndFlee"));
}

TEST_F(LevelTest, LevelRootWithoutASpawnerSkipsTheNpcs) {
    startLevel();
    // Only the level's reference is dropped; the spawner itself stays in the scene, so it can be
    // inspected afterwards. Stepping 1.2 seconds gets past the delayed call, which has to cope
    // with the empty reference.
    activeLevelManager().fleeSpawner.reset();
    world.step(1.2);
    EXPECT_TRUE(comp<FleeAISpawner>("Scripts").spawnPoints.empty());
}

// With three tasks, level 7 gives task 1 and level 5 gives task 2. Level -1 is expected to give
// task 0, because its C++ remainder is -1 and cannot index the list. Levels 7 and 4 with role 1
// show that the role overrules the level.
struct TaskCase {
    int level;
    int role;
    int task; // -1: none enabled
};

// The hider's task is "Level" mod the number of tasks; the Monster role gets none.
const TaskCase kTaskCases[] = {
    {7, 0, 1}, {0, 0, 0}, {5, 0, 2}, {2, 2, 2}, {-1, 0, 0}, {7, 1, -1}, {4, 1, -1},
};

TEST_F(LevelTest, HiderTaskFollowsTheLevel) {
    for (const TaskCase& c : kTaskCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " role " << c.role);
        store().reset();
        store().setInt(keys::Level, c.level);
        store().setInt(keys::PrefRole, c.role);
        startLevel();
        ASSERT_NE(context(), nullptr);
        const std::vector<LevelTask>& tasks = context()->PlayerTasks;
        // The loop below indexes three entries, so a different count must stop the test before it
        // reads past the end.
        ASSERT_EQ(tasks.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const LevelTask& t = tasks[static_cast<std::size_t>(i)];
            // A task of -1 equals no index, so the same loop then demands that all three tasks are
            // off.
            const bool on = i == c.task;
            EXPECT_EQ(t.trigger->enabled(), on) << i;
            EXPECT_EQ(t.outline->enabled(), on) << i;
            EXPECT_EQ(t.indicator->enabled(), on) << i;
            if (on) {
                EXPECT_TRUE(t.outline->isShown());
                EXPECT_EQ(t.outline->outlineColor, glm::vec4(0.f, 1.f, 0.f, 1.f));
                EXPECT_FLOAT_EQ(t.outline->outlineWidth, 10.f);
            }
        }
        // These are looked up again for each case because startLevel builds a new scene, leaving
        // pointers from the previous case stale.
        const auto* tickBG = &comp<eng::Image>("Env Root/Task Canvas/Tick BG");
        const auto* tick = &comp<eng::Image>("Env Root/Task Canvas/Tick");
        const auto* msg = &comp<eng::Text>("Env Root/Task Canvas/Task Msg");
        if (c.task < 0) {
            EXPECT_EQ(context()->currentPlayerTask.name, "");
            EXPECT_FALSE(tickBG->enabled());
            EXPECT_FALSE(msg->enabled());
            continue;
        }
        EXPECT_EQ(context()->currentPlayerTask.name, "Task " + std::to_string(c.task));
        EXPECT_TRUE(tickBG->enabled());
        // The empty tick box and the message show from the start; the tick itself waits for
        // TaskDone.
        EXPECT_FALSE(tick->enabled());
        EXPECT_TRUE(msg->enabled());
        EXPECT_EQ(msg->text, "task " + std::to_string(c.task));
    }
    // The log is not cleared between cases, so the line written by the level -1 case can still be
    // found after the later ones.
    EXPECT_TRUE(log.contains("LevelSceneContext: saved level -1 gives no task; using task 0"));
}

// An empty list leaves nothing to take a remainder by, and integer modulo zero is undefined in
// C++, so the choice has to be skipped: the current task keeps its default name and no error is
// logged.
TEST_F(LevelTest, EnvironmentWithoutTasksSetsNone) {
    setup.tasks = 0;
    startLevel();
    EXPECT_EQ(context()->currentPlayerTask.name, "");
    EXPECT_THAT(linesAt(eng::LogLevel::Error), testing::IsEmpty());
}

TEST_F(LevelTest, TaskDoneShowsTheTickPlaysItsEffectsAndRaisesTheEvent) {
    startLevel();
    LevelSceneContext& ctx = *context();
    auto& source = obj("Env Root").addComponent<eng::AudioSource>();
    // Keeps the source from starting on its own, so the plays counted below come from TaskDone.
    source.setPlayOnAwake(false);
    ctx.taskCompleteAudioSource = &source;
    ctx.currentPlayerTask.taskCompleteClip = eng::AudioClip("done", 1.f);
    int raised = 0;
    ctx.currentPlayerTask.OnTaskComplete.addListener([&] { ++raised; });

    ctx.TaskDone();
    EXPECT_TRUE(ctx.tick->enabled());
    EXPECT_TRUE(ctx.tickBG->enabled());
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("done"), 1u);
    EXPECT_EQ(raised, 1);

    // Without the tick mark the task is still done: its sound and event are not lost with the HUD image.
    ctx.tick.reset();
    // Both counts run on from the first call, hence 2. TaskDone does not remember that it already
    // ran: calling it twice plays the sound and raises the event twice.
    ctx.TaskDone();
    EXPECT_EQ(world.system<eng::AudioSystem>().countOf("done"), 2u);
    EXPECT_EQ(raised, 2);
    EXPECT_THAT(linesAt(eng::LogLevel::Warning), testing::Contains(testing::HasSubstr("no tick mark")));
}

TEST_F(LevelTest, DoorsAndMusicAreSetWhenTheEnvironmentIsCreated) {
    startLevel();
    EXPECT_FALSE(obj("Env Root/Win Door").activeSelf());
    EXPECT_TRUE(obj("Env Root/Closed Door").activeSelf());
    EXPECT_TRUE(obj("Env Root/Music").activeSelf());
    EXPECT_FLOAT_EQ(comp<eng::AudioSource>("Env Root/Music").volume(), 1.f);
    // The geometry is shown before the context's first frame.
    EXPECT_FALSE(obj("Env Root/Geometry").activeSelf());
    // startLevel stops short of the context's first frame, so one more is needed before the
    // geometry appears.
    world.frame();
    EXPECT_TRUE(obj("Env Root/Geometry").activeSelf());

    auto* box = obj("Env Root/Closed Door").getComponent<eng::BoxCollider>();
    // The pair acts on the collider alone: CloseDoorCollider switches the box off and
    // OpenDoorCollider switches it on again.
    context()->CloseDoorCollider();
    EXPECT_FALSE(box->enabled());
    context()->OpenDoorCollider();
    EXPECT_TRUE(box->enabled());
    context()->EnableWinningDoor();
    EXPECT_TRUE(obj("Env Root/Win Door").activeSelf());
    context()->TurnOffTaskCanvas();
    EXPECT_FALSE(obj("Env Root/Task Canvas").activeSelf());
}

TEST_F(LevelTest, MusicOffHidesTheEnvironmentMusic) {
    // Saved before the start because the setting is applied as the environment is created. It
    // hides the whole music object instead of lowering its volume.
    store().setString(keys::Music, keys::MusicOff);
    startLevel();
    EXPECT_FALSE(obj("Env Root/Music").activeSelf());
}

TEST_F(LevelTest, TeleportMovesThePlayerToTheOtherPortalAfterOneSecond) {
    startLevel();
    LevelSceneContext& ctx = *context();
    auto& portal1 = world.createObject("Portal 1");
    portal1.transform().setPosition({1.f, 0.f, 50.f});
    auto& portal2 = world.createObject("Portal 2");
    portal2.transform().setPosition({2.f, 0.f, 60.f});
    auto& picture = world.createObject("Teleport Picture");
    picture.setActive(false);
    ctx.Portal_1 = &portal1;
    ctx.Portal_2 = &portal2;
    ctx.TeleportImg = &picture;
    ctx.P1 = true;
    const glm::vec3 before = player().transform().position();

    // The routine runs up to its first wait within this call, so the picture is already visible
    // before time moves.
    ctx.startRoutine("Teleport");
    EXPECT_TRUE(picture.activeSelf());
    // 0.9 and then 0.2 seconds fall on either side of the one-second wait; the player must not
    // move until it is over.
    world.step(0.9);
    EXPECT_EQ(player().transform().position(), before);
    world.step(0.2);
    EXPECT_EQ(player().transform().position(), glm::vec3(2.f, 0.f, 60.f));
    EXPECT_FALSE(picture.activeSelf()) << "the picture goes once the player has moved";
}

TEST_F(LevelTest, EachEnemyDeathRevealsTheNextHiddenEnemyInChildOrder) {
    startLevel();
    LevelManager& level = activeLevelManager();
    ASSERT_EQ(level.Points.size(), 1u);
    eng::GameObject& point = *level.Points[0];
    // Enemy points leave their level root, keeping where they are.
    EXPECT_EQ(point.parent(), nullptr);
    // Reads the children afresh on each call and in child order, so position in the result
    // identifies the enemy.
    auto shown = [&] {
        std::vector<bool> out;
        for (eng::GameObject* e : point.children()) {
            out.push_back(e->activeSelf());
        }
        return out;
    };
    EXPECT_THAT(shown(), testing::ElementsAre(false, false, false));
    gs().OnEnemyDie.raise();
    gs().OnEnemyDie.raise();
    EXPECT_THAT(shown(), testing::ElementsAre(true, true, false));
    // Four deaths against three hidden enemies: the third reveals the last one, and the fourth
    // finds none left and must change nothing.
    gs().OnEnemyDie.raise();
    gs().OnEnemyDie.raise();
    EXPECT_THAT(shown(), testing::ElementsAre(true, true, true));
}

TEST_F(LevelTest, LevelRootWithWaypointGroupsDoesNotListenToEnemyDeaths) {
    setup.useWaypointGroups = true;
    startLevel();
    // The level never subscribes in this mode, so raising the event reveals nobody.
    EXPECT_TRUE(gs().OnEnemyDie.empty());
    gs().OnEnemyDie.raise();
    EXPECT_FALSE(activeLevelManager().Points[0]->children()[0]->activeSelf());
}

TEST_F(LevelTest, HiddenLevelRootStopsListening) {
    startLevel();
    // Counting one listener first proves that the empty list below comes from hiding the root, not
    // from a level that never subscribed.
    EXPECT_EQ(gs().OnEnemyDie.size(), 1u);
    levelRoot(0).setActive(false);
    EXPECT_TRUE(gs().OnEnemyDie.empty());
}

TEST_F(LevelTest, LevelStartsInEveryEnvironmentFromAFreshStore) {
    for (int env = 0; env < 3; ++env) {
        SCOPED_TRACE(env);
        store().reset();
        // The first environment is tested with no saved level at all, as on a first run; 1 and 2
        // are saved outright.
        if (env > 0) {
            store().setInt(keys::Level, env);
        }
        log.clear();
        startLevel();
        // Three seconds take the level past the delayed NPC request, so its spawn point and any
        // messages it logs are included in the checks.
        world.step(3.0);
        EXPECT_EQ(envLoaded(), kEnvScenes[static_cast<std::size_t>(env)]);
        EXPECT_EQ(player().transform().position(), hiderSpawnOf(env));
        EXPECT_EQ(comp<FleeAISpawner>("Scripts").spawnPoints.size(), 1u);
        EXPECT_THAT(linesAt(eng::LogLevel::Error), testing::IsEmpty());
        EXPECT_THAT(linesAt(eng::LogLevel::Warning), testing::IsEmpty());
    }
}

// Values a player's file should never hold, written by hand.
void writeOddStore(eng::KeyValueStore& s, int level) {
    // The reset comes first, so a caller that wants a different value for one of these keys must
    // write it after this function.
    s.reset();
    s.setInt(keys::Level, level);
    s.setFloat(keys::PrefRole, 1.f); // another kind: reads as missing
    s.setInt(keys::SelectedMonsterIndex, 40);
    s.setInt(keys::SelectedHumanIndex, -9);
    s.setInt(keys::BloodColor, 99);
    s.setInt(keys::AutoShoot, -4);
    s.setInt(keys::AutoAssist, -3);
    s.setInt(keys::AnyLevel, 2);
    s.setInt(keys::TotalGrenades, -2);
    s.setInt(keys::CurrentEnvironment, -5);
    s.setString(keys::Music, "loud");
    s.setString(keys::Sfx, "");
    s.setInt(keys::WeeklyCount, 2147483647);
}

TEST_F(LevelTest, LevelStartsInEveryEnvironmentFromAStoreWithOddValues) {
    // Stray levels that still reach each environment, and the ends of the int range.
    const struct {
        int level;
        int env;
    } cases[] = {{-1, 0},
                 {25, 1},
                 {20, 2},
                 {std::numeric_limits<int>::max(), 1},
                 {std::numeric_limits<int>::min(), 0}};
    for (const auto& [level, env] : cases) {
        SCOPED_TRACE(level);
        writeOddStore(store(), level);
        log.clear();
        startLevel();
        world.step(3.0);
        EXPECT_EQ(envLoaded(), kEnvScenes[static_cast<std::size_t>(env)]);
        EXPECT_GE(gs().SelectedLevel, 0);
        EXPECT_LT(gs().SelectedLevel, GameStat::kLevelCount);
        // The role was saved as a float, so the integer read finds nothing and falls back to
        // Human.
        EXPECT_EQ(gs().selectedRole, PlayerRole::Human);
        EXPECT_EQ(player().transform().position(), hiderSpawnOf(env));
        EXPECT_EQ(roles().currentHumanIndex, 0); // default human; the stray saved index is ignored
        // Some odd values are repaired in the store, such as this index from -9 to 0 and AutoShoot
        // from -4 to 0, while the music text and the grenade count are kept as they were.
        EXPECT_EQ(store().getInt(keys::SelectedHumanIndex), 0);
        EXPECT_EQ(store().getInt(keys::AutoShoot), 0);
        EXPECT_EQ(store().getString(keys::Music), "loud");
        EXPECT_EQ(comp<eng::Text>("HUD/Grenades").text, "-2");
        // One more would overflow a signed int.
        EXPECT_EQ(store().getInt(keys::WeeklyCount), 2147483647); // a full counter stays full
        EXPECT_THAT(linesAt(eng::LogLevel::Error), testing::IsEmpty());
        // Until here the saved level chose the environment, whatever CurrentEnvironment held. Now
        // the advanced value does: -4 % 3 is -1 in C++, so it must be caught before it is used as
        // an index.
        gs().AdvanceEnvironment(); // -5 + 1 -> -4: a negative remainder loads the first environment
        world.frame();
        EXPECT_EQ(store().getInt(keys::CurrentEnvironment), -4);
        EXPECT_EQ(gs().CurrentEnvironmentIndex(), 0);
        EXPECT_EQ(envLoaded(), kEnvScenes[0]);
    }
}

TEST_F(LevelTest, OddStoreInTheMonsterRoleWearsTheLevelsMonster) {
    writeOddStore(store(), 3);
    // Has to follow writeOddStore, which would otherwise put the float back and make the role read
    // as missing.
    store().setInt(keys::PrefRole, 1);
    startLevel();
    // Switched off by hand so that finding it on after 1.5 seconds proves the role setup turned it
    // on.
    obj("Main Camera/Weapon Camera").setActive(false);
    world.step(1.5);
    // Saved monster 40 is no body: the level's monster is worn, and saved for the next level.
    EXPECT_EQ(roles().currentMonsterIndex, 1);
    EXPECT_EQ(store().getInt(keys::SelectedMonsterIndex), 1);
    EXPECT_TRUE(obj("FPS Player/Monster 1").activeSelf());
    EXPECT_TRUE(obj("Main Camera/Weapon Camera").activeSelf());
    EXPECT_THAT(linesAt(eng::LogLevel::Error), testing::IsEmpty());
}

} // namespace
