// The build's level scene and environment scenes, loaded in-process: what they hold, how they are wired,
// that a level starts in each environment and that the gameplay road walks the player through it.
#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/LevelManager.h"
#include "flow/LevelSceneContext.h"
#include "flow/TaskScript.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/SeekerSpawnManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "tests/e2e/RunnerProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using scenes::EnvironmentLayout;
using scenes::environmentLayouts;

// The error lines a capture holds, one a line, for a failure to show.
std::string errorsIn(const eng::LogCapture& capture) {
    std::string out;
    for (const auto& l : capture.lines()) {
        // Lines below error level add an empty string, so a capture without errors gives an empty
        // result and the failure message gains nothing.
        out += l.level == eng::LogLevel::Error ? l.text + "\n" : "";
    }
    return out;
}

// The index is taken as it comes, so it must be 0 to 2; a level number has to be reduced first, as
// in 7 % 3 = 1. A negative value would turn into a huge std::size_t in the cast.
const EnvironmentLayout& layoutOf(int env) {
    return environmentLayouts()[static_cast<std::size_t>(env)];
}

// Gives a test a world in which the build's scenes are registered but none is loaded. Googletest
// builds a new fixture for every test, so no saved choice or loaded scene carries over from one to
// the next.
class BuildScenes : public testing_support::WorldTest {
protected:
    BuildScenes() { scenes::registerBuildScenes(world); }

    eng::GameObject& found(std::string_view path) {
        eng::GameObject* obj = world.find(path);
        if (!obj) {
            ADD_FAILURE() << "no active object " << path;
            return world.createObject("missing");
        }
        return *obj;
    }

    // Saves the menu's choice (unset: a fresh store), loads the level scene and runs the frame at whose
    // end the environment comes in, and the next one, in which it is bound.
    void startLevel(std::optional<int> level, std::optional<int> role) {
        // An unset value writes nothing, which is different from saving 0: the key stays absent
        // and the level start has to fall back to its own default.
        if (level) {
            world.store().setInt("Level", *level);
        }
        if (role) {
            world.store().setInt("PREF_ROLE", *role);
        }
        // The choice must be in the store before this load, because the level start picks the
        // environment, the role and the task from it.
        world.loadSceneNow(scenes::kGameplayScene);
        world.stepFrames(2);
    }
    eng::GameObject& player() { return found("FPS Player"); }
};

// ---------------------------------------------------------------- the environments on their own

class EnvironmentScene : public BuildScenes, public testing::WithParamInterface<int> {
protected:
    const EnvironmentLayout& layout() const { return layoutOf(GetParam()); }
    // Valid once an environment scene is loaded, since the scene's context object sets the
    // instance. The first test asserts this before it calls here.
    LevelSceneContext& context() { return *LevelSceneContext::instance; }
};

// Loads one environment without the level scene, so what is checked here is what the environment
// brings by itself.
TEST_P(EnvironmentScene, ContextHoldsEveryPartWithTheTagsTheTriggersAnswerTo) {
    world.loadSceneNow(layout().sceneName);
    ASSERT_TRUE(LevelSceneContext::instance);
    LevelSceneContext& ctx = context();
    // The expected positions are worked out from the same layout the scene is described by, so
    // moving a spawn point in a layout needs no new numbers here.
    const scenes::EnvironmentPlan plan = scenes::planOf(layout());

    // Fatal, because the next lines dereference both points; the parts that are merely checked for
    // presence further down use EXPECT.
    ASSERT_TRUE(ctx.HiderSpawnPoint && ctx.seekerSpawnPoint);
    EXPECT_EQ(ctx.HiderSpawnPoint->transform().position(), plan.hiderSpawn);
    EXPECT_EQ(ctx.seekerSpawnPoint->transform().position(), plan.seekerSpawn);
    EXPECT_TRUE(ctx.Env && ctx.navMeshSurface && ctx.seekSpawnManager && ctx.bgMusic &&
                ctx.taskCompleteAudioSource && ctx.closeDoorAnimation && ctx.winCamera &&
                ctx.deathPlayerOnStairs && ctx.Portal_1 && ctx.Portal_2 && ctx.TeleportImg &&
                ctx.TeleportBtn && ctx.taskCanvas && ctx.tickBG && ctx.tick && ctx.taskMsg);
    ASSERT_TRUE(ctx.fleeRoomVolume);
    EXPECT_TRUE(ctx.fleeRoomVolume->isTrigger);
    // Two fields of the context must refer to one and the same collider, so the addresses are
    // compared, not the sizes.
    EXPECT_EQ(ctx.roomVolume.get(), ctx.fleeRoomVolume.get());
    EXPECT_EQ(ctx.fleeSpawnPoints.size(), plan.fleeSpawnPoints.size());
    EXPECT_EQ(ctx.fleeWorkPoints.size(), plan.workPoints.size());
    for (const eng::Ref<eng::GameObject>& p : ctx.fleeWorkPoints) {
        ASSERT_TRUE(p);
        // The point is raised 1 m off the floor, so the result doesn't hang on where exactly the
        // volume's lower face lies.
        EXPECT_TRUE(ctx.fleeRoomVolume->containsPoint(p->transform().position() + glm::vec3(0.f, 1.f, 0.f)))
            << p->name() << " works in the room";
    }

    ASSERT_TRUE(ctx.WinDoor && ctx.ClsoedDoor);
    EXPECT_EQ(ctx.WinDoor->tag(), "Win Door");
    EXPECT_FALSE(ctx.WinDoor->activeSelf()) << "hidden until the task is done";
    EXPECT_EQ(ctx.ClsoedDoor->tag(), "Door");
    // This is the trigger that reacts to the player, not what makes the door solid: it is off at
    // the start, yet the room test below, which ignores triggers, still finds the closed door in
    // the way.
    auto* doorTrigger = ctx.ClsoedDoor->getComponent<eng::BoxCollider>();
    ASSERT_NE(doorTrigger, nullptr);
    EXPECT_TRUE(doorTrigger->isTrigger);
    EXPECT_FALSE(doorTrigger->enabled()) << "answers only once the hider holds the key";

    // Fatal, because the loop indexes the layout's tasks with the same i; the order of the two
    // lists has to match as well.
    ASSERT_EQ(ctx.PlayerTasks.size(), layout().tasks.size());
    EXPECT_EQ(ctx.taskInteractionPoints.size(), layout().tasks.size());
    for (std::size_t i = 0; i < ctx.PlayerTasks.size(); ++i) {
        const LevelTask& task = ctx.PlayerTasks[i];
        EXPECT_EQ(task.name, layout().tasks[i].name);
        EXPECT_EQ(task.taskDescription, layout().tasks[i].description);
        ASSERT_TRUE(task.trigger && task.outline && task.indicator && task.interactionPoint &&
                    task.taskCompleteAnimator);
        EXPECT_EQ(task.trigger->gameObject().tag(), "Mission");
        EXPECT_NE(task.trigger->gameObject().getComponent<TaskScript>(), nullptr);
        // A fresh store is level 0 in the Human role: the first task is the hider's.
        EXPECT_EQ(task.trigger->enabled(), i == 0) << task.name;
        EXPECT_TRUE(task.taskCompleteAnimator->hasState(0, task.taskCompleteAnim));
    }
    // Catches what the field checks can't: a script that logged an error while the scene came up
    // although its references are set.
    EXPECT_EQ(log.countLevel(eng::LogLevel::Error), 0u) << errorsIn(log);
}

// The map is walkable from both spawn points to every place the level sends someone; the winning door behind
// the closed door only once that door has swung open.
TEST_P(EnvironmentScene, NavigationMeshReachesEveryPlaceTheLevelUses) {
    world.loadSceneNow(layout().sceneName);
    eng::NavMesh& nav = world.system<eng::NavMesh>();
    ASSERT_TRUE(nav.hasMesh());
    const scenes::EnvironmentPlan plan = scenes::planOf(layout());

    // The label beside a position is there for the failure message, since the loop below checks
    // every place with the same lines.
    std::vector<std::pair<std::string, glm::vec3>> places = {{"seeker spawn", plan.seekerSpawn},
                                                             {"room doorway", plan.roomDoorway}};
    for (std::size_t i = 0; i < plan.taskPoints.size(); ++i) {
        places.emplace_back("task " + std::to_string(i), plan.taskPoints[i]);
    }
    for (std::size_t i = 0; i < plan.workPoints.size(); ++i) {
        places.emplace_back("work point " + std::to_string(i), plan.workPoints[i]);
    }
    for (std::size_t i = 0; i < plan.fleeSpawnPoints.size(); ++i) {
        places.emplace_back("flee spawn " + std::to_string(i), plan.fleeSpawnPoints[i]);
    }
    // Every path starts at the hider's spawn. The seeker's spawn is among the targets, so both
    // spawn points are shown to lie on one connected piece of ground, and the seeker's ways to the
    // other places follow from that.
    for (const auto& [what, at] : places) {
        eng::NavPath path;
        ASSERT_TRUE(nav.calculatePath(plan.hiderSpawn, at, path)) << what;
        // Checked apart from the return value, because a path can be found and still stop short of
        // its target.
        EXPECT_EQ(path.status, eng::NavPathStatus::Complete) << what;
        // The corner's own height is put into the target, which leaves the horizontal distance. A
        // target slightly off the mesh may end at the nearest walkable spot, and 0.6 m is the most
        // that may differ.
        EXPECT_LT(glm::distance(path.corners.back(), glm::vec3(at.x, path.corners.back().y, at.z)), 0.6f)
            << what;
    }

    eng::NavPath path;
    // The return value is left unused: no path at all and a path that stops at the door both count
    // as blocked.
    nav.calculatePath(plan.hiderSpawn, plan.winDoor, path);
    EXPECT_NE(path.status, eng::NavPathStatus::Complete) << "the closed door blocks the way to the exit";

    // The way out goes round the walls: through the doorway, across the room and the open door's gap.
    auto* swing = dynamic_cast<eng::TweenAnimation*>(context().closeDoorAnimation.get());
    ASSERT_NE(swing, nullptr);
    swing->Play();
    // Runs the swing to its end plus 0.2 s, so the mesh is asked again once the door rests in its
    // open position. Asking during the swing could still find the gap blocked.
    world.step(swing->duration + 0.2);
    ASSERT_TRUE(nav.calculatePath(plan.hiderSpawn, plan.winDoor, path));
    EXPECT_EQ(path.status, eng::NavPathStatus::Complete);
    EXPECT_LT(
        glm::distance(path.corners.back(), glm::vec3(plan.winDoor.x, path.corners.back().y, plan.winDoor.z)),
        0.6f);
    // A straight path has two corners, its start and its end, so a third one proves at least one
    // bend.
    EXPECT_GT(path.corners.size(), 2u) << "the walls bend the way to the exit";
}

// Solid where a walker must go round: the room's side walls, its back wall and the closed door, until the
// door's animation swings it open.
TEST_P(EnvironmentScene, TheRoomAndTheClosedDoorAreSolidUntilTheDoorOpens) {
    world.loadSceneNow(layout().sceneName);
    const scenes::EnvironmentPlan plan = scenes::planOf(layout());
    eng::Physics& physics = world.system<eng::Physics>();
    // Triggers are ignored so that solid colliders alone count. The rays start inside the room,
    // whose volume is itself a trigger and could otherwise answer in place of a wall.
    auto solidAhead = [&](glm::vec3 from, glm::vec3 dir, float distance) {
        eng::RaycastHit hit;
        return physics.raycast(from, dir, distance, hit, eng::kAllLayers, eng::QueryTriggers::Ignore);
    };
    // One metre beyond the doorway along +z and one metre up. From a point inside, neither side
    // wall is farther away than the room's full width, which is why that width serves as the ray's
    // length.
    const glm::vec3 inside = plan.roomDoorway + glm::vec3(0.f, 1.f, 1.f);
    EXPECT_TRUE(solidAhead(inside, {1.f, 0.f, 0.f}, layout().roomSize.x)) << "the right side wall";
    EXPECT_TRUE(solidAhead(inside, {-1.f, 0.f, 0.f}, layout().roomSize.x)) << "the left side wall";
    const glm::vec3 forward{0.f, 0.f, 1.f};
    // The ray starts 1.5 m in front of the door and is 2 m long, so it ends 0.5 m past the door's
    // position: far enough to meet the door, too short to reach something well behind it.
    const glm::vec3 beforeDoor = plan.closedDoor + glm::vec3(0.f, 1.f, -1.5f);
    // A shift by a whole door width takes the ray clear of the door and onto the wall beside it,
    // so the wall and the door are tested separately.
    EXPECT_TRUE(solidAhead(beforeDoor + glm::vec3(scenes::kClosedDoorWidth, 0.f, 0.f), forward, 2.f))
        << "the back wall";
    EXPECT_TRUE(solidAhead(beforeDoor, forward, 2.f)) << "the closed door";

    auto* swing = dynamic_cast<eng::TweenAnimation*>(context().closeDoorAnimation.get());
    ASSERT_NE(swing, nullptr);
    swing->Play();
    world.step(swing->duration + 0.2);
    // The same ray that hit the door before the swing, so the door's movement is what makes the
    // difference.
    EXPECT_FALSE(solidAhead(beforeDoor, forward, 2.f)) << "the way to the winning door is open";
}

// A small body bounced into the foot of an outer wall stays on the level: the walls reach down through the
// floor, so the corner below a wall's edge is no way out.
TEST_P(EnvironmentScene, ACasingThrownAtTheFootOfAnOuterWallStaysOnTheFloor) {
    world.loadSceneNow(layout().sceneName);
    // The floor is centred on the origin, so its edges lie at plus and minus these halves. The
    // second component, y, holds the extent along z.
    const glm::vec2 half = layout().floorSize * 0.5f;
    const glm::vec3 walls[] = {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {0.f, 0.f, -1.f}};
    std::vector<eng::Rigidbody*> casings;
    for (const glm::vec3& out : walls) {
        const float reach = out.x != 0.f ? half.x : half.y;
        for (float speed : {2.f, 6.f, 13.f}) {
            eng::GameObject& obj = world.createObject("Casing");
            // Swapping x and z turns the outward direction into one that runs along the wall: (1,
            // 0, 0) becomes (0, 0, 1).
            const glm::vec3 along{out.z, 0.f, out.x};
            // Half a metre inside the edge and 5 cm above the floor. The speeds 2, 6 and 13 shift
            // the casings by -4, 0 and 7 m along the wall, so the three don't start inside one
            // another.
            obj.transform().setPosition(out * (reach - 0.5f) + along * (speed - 6.f) +
                                        glm::vec3(0.f, 0.05f, 0.f));
            // A body this small is the hard case for collision: at 13 m/s it covers 13 cm in a
            // hundredth of a second, over four times its longest side.
            obj.addComponent<eng::BoxCollider>().size = {0.01f, 0.01f, 0.03f};
            eng::Rigidbody& body = obj.addComponent<eng::Rigidbody>();
            body.mass = 0.02f;
            // The downward part aims at the corner. At 13 m/s the half metre takes about 0.04 s,
            // so the casing arrives just above the floor, while the slower ones touch the floor
            // first.
            body.setVelocity(out * speed + glm::vec3(0.f, -1.f, 0.f));
            casings.push_back(&body);
        }
    }
    // Long enough to tell the outcomes apart: a casing that got out would have fallen many metres
    // by now, far past the 5 cm allowed below.
    world.step(2.0);
    for (const eng::Rigidbody* body : casings) {
        const glm::vec3 at = body->transform().position();
        EXPECT_GT(at.y, -0.05f) << at.x << ", " << at.z;
        // The limit is the floor's edge plus one wall thickness, so a casing resting against or
        // slightly in the wall passes and one beyond it fails.
        EXPECT_LT(std::abs(at.x), half.x + scenes::kWallThickness) << at.z;
        EXPECT_LT(std::abs(at.z), half.y + scenes::kWallThickness) << at.x;
    }
}

// The values are indices into the environment layouts, so a further environment needs its index
// added here to be tested.
INSTANTIATE_TEST_SUITE_P(Each, EnvironmentScene, testing::Values(0, 1, 2));

// ---------------------------------------------------------------- the level scene

TEST_F(BuildScenes, GameplayHoldsTheNamedObjects) {
    EXPECT_TRUE(world.hasScene(scenes::kGameplayScene));
    for (const EnvironmentLayout& l : environmentLayouts()) {
        EXPECT_TRUE(world.hasScene(l.sceneName)) << l.sceneName;
    }
    // Level 3 keeps two indices apart: it shows level root 3, but environment 3 % 3 = 0. A mix-up
    // of the two would fail one of the checks below.
    startLevel(3, 0);

    EXPECT_NE(found("Scripts").getComponent<GameStat>(), nullptr);
    ASSERT_TRUE(GameStat::instance);
    GameStat& gs = *GameStat::instance;
    EXPECT_EQ(player().tag(), "Player");
    EXPECT_EQ(player().layer(), layers::Player);
    EXPECT_EQ(gs.PlayerScr->gameObject().name(), "FPS Player");
    EXPECT_EQ(gs.monsterTransformManager->gameObject().name(), "FPS Player");
    EXPECT_NE(world.find("FPS Weapons"), nullptr);
    EXPECT_NE(world.find("Weapon Camera"), nullptr);
    eng::Camera* main = eng::Camera::main(world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "Main Camera");
    // Compares addresses: the player script must hold the very component on the main camera, not
    // another of the same type.
    EXPECT_EQ(gs.PlayerScr->CameraControlComponent.get(), main->getComponent<CameraControl>());

    ASSERT_EQ(gs.Levels.size(), static_cast<std::size_t>(GameStat::kLevelCount));
    for (int i = 0; i < GameStat::kLevelCount; ++i) {
        const eng::Ref<eng::GameObject>& root = gs.Levels[static_cast<std::size_t>(i)];
        ASSERT_TRUE(root);
        EXPECT_NE(root->getComponent<LevelManager>(), nullptr) << i;
        EXPECT_EQ(root->activeSelf(), i == 3) << i;
    }
    // Every environment's view camera exists; only the loaded one's is shown.
    ASSERT_EQ(gs.environmentConfigs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(gs.environmentConfigs[i].viewCamera) << i;
        EXPECT_EQ(gs.environmentConfigs[i].viewCamera->activeSelf(), i == 0) << i;
        EXPECT_TRUE(gs.environmentConfigs[i].skybox) << i;
    }
}

// The saved level picks the environment (index mod 3, level 5 the third); stray levels and roles still
// start a level, with the player at the role's spawn point of that environment.
TEST_F(BuildScenes, ALevelStartsInEachEnvironmentWithThePlayerAtItsRolesSpawn) {
    struct Case {
        std::optional<int> level;
        std::optional<int> role;
        int env;
        bool seeker;
    };
    // The expected environments follow from the remainder: 5 and 20 give 2, 25 gives 1. A saved -1
    // expects environment 0, although -1 % 3 is -1 in C++, and role 2 expects the hider, as does
    // an unset role.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, false},
        {0, 0, 0, false},
        {1, 1, 1, true},
        {2, 0, 2, false},
        {5, 1, 2, true},
        {-1, 2, 0, false},
        {25, 2, 1, false},
        {20, 1, 2, true},
    };
    for (const Case& c : cases) {
        // A world for each case, so the store starts empty. Otherwise a key saved by an earlier
        // case would still be there in one that leaves it unset.
        eng::World w;
        scenes::registerBuildScenes(w);
        eng::LogCapture lines;
        if (c.level) {
            w.store().setInt("Level", *c.level);
        }
        if (c.role) {
            w.store().setInt("PREF_ROLE", *c.role);
        }
        w.loadSceneNow(scenes::kGameplayScene);
        w.stepFrames(2);

        const std::string what = "Level " + (c.level ? std::to_string(*c.level) : "unset") + ", PREF_ROLE " +
                                 (c.role ? std::to_string(*c.role) : "unset");
        const EnvironmentLayout& env = layoutOf(c.env);
        EXPECT_TRUE(w.isSceneLoaded(env.sceneName)) << what;
        // The environment is added to the level scene and doesn't replace it, so exactly these two
        // are loaded.
        EXPECT_EQ(w.loadedScenes().size(), 2u) << what;
        ASSERT_TRUE(GameStat::instance) << what;
        EXPECT_EQ(GameStat::instance->CurrentEnvironmentIndex(), c.env) << what;
        const scenes::EnvironmentPlan plan = scenes::planOf(env);
        const glm::vec3 at = w.find("FPS Player")->transform().position();
        const glm::vec3 spawn = c.seeker ? plan.seekerSpawn : plan.hiderSpawn;
        EXPECT_NEAR(at.x, spawn.x, 0.05f) << what;
        EXPECT_NEAR(at.z, spawn.z, 0.05f) << what;
        // The height has a wider margin than x and z, which leaves room for the body to settle on
        // the floor in these frames.
        EXPECT_NEAR(at.y, spawn.y, 0.2f) << what;
        EXPECT_EQ(GameStat::instance->monsterTransformManager->currentRole,
                  c.seeker ? PlayerRole::Monster : PlayerRole::Human)
            << what;

        // Counts the active roots without asking which one it is, so the check holds for the stray
        // level numbers too.
        int active = 0;
        for (const auto& root : GameStat::instance->Levels) {
            active += root->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(active, 1) << what;
        EXPECT_EQ(lines.countLevel(eng::LogLevel::Error), 0u) << what << "\n" << errorsIn(lines);
    }
}

// What the level start writes reaches the scene's HUD and bodies, in both roles.
TEST_F(BuildScenes, TheStartUpWritesTheHudAndDressesTheRolesBody) {
    startLevel(7, 1);
    GameStat& gs = *GameStat::instance;
    MonsterTransformManager& roles = *gs.monsterTransformManager;
    // Gives the timed parts of the start-up a chance to finish before the HUD and the body are
    // read.
    world.step(1.5);

    EXPECT_EQ(gs.missionText->text, "Kill all the <color=yellow>Humans</color>");
    EXPECT_EQ(gs.IntroPanelText->text, "Find them All Before Time Runs out");
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the text begins with "Version " whatever number follows.
    EXPECT_EQ(gs.VersionText->text.rfind("Version ", 0), 0u) << gs.VersionText->text;
    EXPECT_EQ(gs.enemyLeftToKill->text, std::to_string(gs.activeLevelManager()->TotalEnemies));
    EXPECT_EQ(gs.GrenadeCount->text, "0");
    // The two lists run in parallel, one mark to a colour name. With no colour saved, the first
    // one is marked.
    ASSERT_EQ(gs.Ticks.size(), gs.ColorNames.size());
    EXPECT_TRUE(gs.Ticks[0]->activeSelf());
    EXPECT_FALSE(gs.Ticks[1]->activeSelf());
    EXPECT_TRUE(gs.AutoOn->activeSelf()) << "automatic attack is on for the monster";
    EXPECT_FALSE(gs.GunInfoImg->activeSelf());
    EXPECT_TRUE(roles.isRoleSelectionDone);

    ASSERT_NE(roles.currentMonster(), nullptr);
    EXPECT_TRUE(roles.currentMonster()->monsterModel->activeInHierarchy());
    EXPECT_FALSE(roles.humanHandsRoot->activeSelf());
    // Task 1 is the one a hider would get at level 7, as 7 % 3 = 1, so this is the trigger that
    // would be on if the role were overlooked.
    EXPECT_FALSE(LevelSceneContext::instance->PlayerTasks[1].trigger->enabled()) << "no task for the seeker";
}

TEST_F(BuildScenes, TheHiderGetsTheLevelsTaskAndItsIcon) {
    // The same level as in the seeker's test above, so the differences come from the role.
    startLevel(7, 0);
    GameStat& gs = *GameStat::instance;
    MonsterTransformManager& roles = *gs.monsterTransformManager;
    LevelSceneContext& ctx = *LevelSceneContext::instance;

    EXPECT_EQ(gs.missionText->text, "Find the Key to Escape by evading the <color=yellow>Monster</color>");
    EXPECT_EQ(gs.IntroPanelText->text, "Escape the Room Before Time Runs out");
    ASSERT_NE(roles.currentHuman(), nullptr);
    EXPECT_TRUE(roles.currentHuman()->humanModel->activeInHierarchy());
    EXPECT_TRUE(roles.humanHandsRoot->activeSelf());
    EXPECT_TRUE(roles.humanUiIconBG->activeSelf());
    EXPECT_EQ(roles.humanUiIcon->sprite, roles.currentHuman()->roleIcon);

    // Level 7 of an environment with three tasks: task 1.
    const EnvironmentLayout& env = layoutOf(7 % 3);
    // The environment and the task are both 1 here, but they are separate remainders: 7 over the
    // three environments, then 7 over the tasks of that environment.
    EXPECT_EQ(ctx.currentPlayerTask.name, env.tasks[1].name);
    EXPECT_EQ(ctx.taskMsg->text, env.tasks[1].description);
    EXPECT_TRUE(ctx.PlayerTasks[1].trigger->enabled());
    EXPECT_FALSE(ctx.PlayerTasks[0].trigger->enabled());
}

// The pause panel's switches: each mark shown says the state, and a tap on it sets the other state,
// with the click sound.
TEST_F(BuildScenes, TheSettingsMarksAreWiredToTheirSwitches) {
    startLevel(0, 0);
    GameStat& gs = *GameStat::instance;
    // The panel is opened by hand, since a mark under a closed parent would not be active in the
    // hierarchy.
    gs.PausePanel->setActive(true);
    struct Case {
        const char* mark; // under the pause panel
        const char* key;
        eng::Arg after;
    };
    // The first eight rows are pairs on one key, and the second tap of a pair writes a different
    // value from the first, so it can't pass on what the first tap left. The strings are built as
    // std::string so that the lookup by type below finds them.
    const Case cases[] = {
        {"Music On", "Music", std::string("MusicOff")},
        {"Music Off", "Music", std::string("MusicOn")},
        {"Sound On", "SFX", std::string("SoundOff")},
        {"Sound Off", "SFX", std::string("SoundOn")},
        {"Auto On", "AutoShoot", 0},
        {"Auto Off", "AutoShoot", 1},
        {"Auto Assist On", "AutoAssist", 1},
        {"Auto Assist Off", "AutoAssist", 0},
        {"Blood Colours/Blood Colour 2", "BloodColor", 2},
    };
    eng::AudioSystem& audio = world.system<eng::AudioSystem>();
    for (const Case& c : cases) {
        eng::Transform* mark = gs.PausePanel->transform().find(c.mark);
        ASSERT_NE(mark, nullptr) << c.mark;
        // Marks that stand for a state not in force are hidden, so the mark is shown before it is
        // tapped, whatever the earlier rows left.
        mark->gameObject().setActive(true);
        // Empties the record of played sounds, so the single click counted below belongs to this
        // tap.
        audio.clearPlays();
        ASSERT_TRUE(mark->gameObject().getComponent<eng::Button>()->click()) << c.mark;
        // The expected value's own type decides how the key is read: get_if gives null for a
        // number, and the store is then asked for an int.
        if (const auto* text = std::get_if<std::string>(&c.after)) {
            EXPECT_EQ(world.store().getString(c.key), *text) << c.mark;
        } else {
            EXPECT_EQ(world.store().getInt(c.key), std::get<int>(c.after)) << c.mark;
        }
        EXPECT_EQ(audio.countOf("Menu Click"), 1u) << c.mark;
    }
    // The blood colour row is the last one, so its choice still stands here: mark 2 is on and mark
    // 0, shown for a fresh store, is off.
    EXPECT_TRUE(gs.Ticks[2]->activeSelf());
    EXPECT_FALSE(gs.Ticks[0]->activeSelf());
}

// The environment's teleport button takes the player from the portal it stands in to the other one.
TEST_F(BuildScenes, TheTeleportButtonMovesThePlayerToTheOtherPortal) {
    startLevel(1, 0);
    LevelSceneContext& ctx = *LevelSceneContext::instance;
    ASSERT_EQ(ctx.Player.get(), &player()) << "the context finds the player by its marker";
    ctx.TeleportBtn->setActive(true);
    ctx.P1 = true;
    ASSERT_TRUE(ctx.TeleportBtn->getComponent<eng::Button>()->click());
    // The image is checked straight after the tap, while the move is given 1.1 s to take place.
    EXPECT_TRUE(ctx.TeleportImg->activeSelf());
    world.step(1.1);
    const glm::vec3 portal = ctx.Portal_2->transform().position();
    const glm::vec3 at = player().transform().position();
    // Height is left out, because the portal's origin and the player's need not lie at the same
    // level.
    EXPECT_NEAR(at.x, portal.x, 0.2f);
    EXPECT_NEAR(at.z, portal.z, 0.2f);
}

// ---------------------------------------------------------------- the gameplay road

// The road from both spawn points of every environment: the player walks about eleven metres over the
// ground without meeting a wall, turns, leaves the ground once and stands on the floor at the end.
TEST_F(BuildScenes, TheGameplayRoadWalksThePlayerInEveryEnvironmentAndRole) {
    struct Case {
        int level;
        int role;
    };
    // Levels 0, 1 and 2 pick environments 0, 1 and 2, each with both roles.
    const Case cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (const Case& c : cases) {
        eng::World w;
        scenes::registerBuildScenes(w);
        w.store().setInt("Level", c.level);
        w.store().setInt("PREF_ROLE", c.role);
        w.loadSceneNow(scenes::kGameplayScene);
        eng::InputScript script;
        ASSERT_TRUE(script.load(e2e::sourceRoot() / "scenes" / "roads" / "gameplay.txt")) << script.error();
        // The script is moved into the player, so it must have been loaded and its error read
        // before this line.
        eng::InputPlayer road(w, std::move(script));
        float highest = -1e9f;
        float travelled = 0.f;
        glm::vec3 spawn{0.f};
        glm::vec3 last{0.f};
        // 480 frames, which is eight seconds at 60 frames a second.
        for (int frame = 0; frame < 8 * 60; ++frame) {
            // Input is fed before the frame runs, so that this frame already acts on it.
            road.feed();
            w.frame();
            const glm::vec3 at = w.find("FPS Player")->transform().position();
            // Over a metre in one frame is the placement at the spawn point, not walking.
            const float step = glm::distance(glm::vec2(at.x, at.z), glm::vec2(last.x, last.z));
            // Frame 0 is skipped because there is no earlier position to measure from. The
            // distance is taken over x and z, so the jump adds nothing to it.
            travelled += frame > 0 && step <= 1.f ? step : 0.f;
            last = at;
            // Half a second in, the player has been placed and stands on the floor. This position
            // is the reference for the end checks, and heights are gathered after it, so a drop
            // during placement can't pass for the jump.
            if (frame == 30) {
                spawn = at;
            }
            if (frame > 30) {
                highest = std::max(highest, at.y);
            }
        }
        const std::string what = "Level " + std::to_string(c.level) + ", PREF_ROLE " + std::to_string(c.role);
        eng::GameObject& body = *w.find("FPS Player");
        const glm::vec3 end = body.transform().position();
        // The lower bound fails when a wall or a snag stops the player, the upper one when it goes
        // farther than the road asks.
        EXPECT_GT(travelled, 10.f) << what;
        EXPECT_LT(travelled, 12.5f) << what;
        // Measured in a straight line from start to end, so it is less than the distance walked:
        // the turn shortens it.
        EXPECT_GT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(spawn.x, spawn.z)), 9.f) << what;
        EXPECT_GT(end.x - spawn.x, 3.f) << what << ": turned right";
        EXPECT_GT(highest, spawn.y + 0.4f) << what << ": jumped";
        // The height is back within 10 cm of the reference and the walker itself reports the
        // ground, so hanging in the air and falling through the floor both fail.
        EXPECT_NEAR(end.y, spawn.y, 0.1f) << what << ": landed";
        EXPECT_TRUE(body.getComponent<FPSRigidBodyWalker>()->grounded) << what;
    }
}

} // namespace
