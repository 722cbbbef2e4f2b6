/*
 * Builds small gameplay and environment scenes in code, so the level flow can be tested without
 * the shipped ones. The constructor registers builders that run at each scene load and read
 * `setup` then, so a test changes `setup` first and calls startLevel() afterwards. The gameplay
 * builder records the player and the level roots in the fixture, and the accessors read them back
 * or search the world by path. The accessors that return references expect a loaded level. Numbers
 * and names differ between similar objects, so a check can tell which one the flow picked.
 */
#pragma once

#include "flow/GameStat.h"
#include "flow/LevelManager.h"
#include "flow/LevelSceneContext.h"
#include "flow/Player.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/OffscreenMarker.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerWeapons.h"
#include "shooter/AIManager.h"
#include "tests/support/TestWorld.h"
#include "ui/EnvIntroCameraManager.h"

#include <array>
#include <string>

namespace flow_test {

// The position in this list is the environment's index throughout the fixture: it selects the
// scene builder, the intro camera, the table entry and the spawn coordinates.
inline constexpr std::array<const char*, 3> kEnvScenes = {"Dockyard (Only Env 1s)", "AmusementPark _Env 2nd",
                                                          "Snow Env3rd"};
// Registered by the constructor. startLevel() can load the same content under another name, for
// behaviour that depends on the scene's name.
inline constexpr const char* kGameplay = "Gameplay Test";

// Where an environment puts the player: x = 100 * (environment + 1), z = 1 for the seeker spawn, 2 for the
// hider.
inline glm::vec3 seekerSpawnOf(int env) {
    // Environment 0 gives (100, 0, 1) and environment 2 gives (300, 0, 1), so one position tells
    // both the environment and the role.
    return {100.f * static_cast<float>(env + 1), 0.f, 1.f};
}
inline glm::vec3 hiderSpawnOf(int env) {
    // Differs from the seeker spawn in z alone: environment 1 gives (200, 0, 2).
    return {100.f * static_cast<float>(env + 1), 0.f, 2.f};
}

// What a test can change about the gameplay scene before it is loaded.
struct SceneSetup {
    // Defaults to one root for each level GameStat counts; a smaller number tests a level without
    // a root.
    int levelRoots = GameStat::kLevelCount;
    // When false, the player has no MonsterTransformManager and roles() must not be called, as it
    // dereferences the component.
    bool roleManager = true;
    bool introCamera = true;
    bool enemyManager = true;
    int tasks = 3;
    int monsters = 2;
    int humans = 2;
    // At most 3, because each entry takes its scene name from kEnvScenes without a range check.
    int envTableEntries = 0; // above 0: the scene fills the environment table with the first n environments
    bool useWaypointGroups = false;
};

// A gameplay scene built in code (the level flow manager on "Scripts", level roots, the player and the HUD)
// and the three environment scenes, each with its context, spawn points, doors and tasks.
class LevelTest : public testing_support::WorldTest {
protected:
    LevelTest() {
        // The builder captures the fixture, not a copy of `setup`, so changes made after
        // construction still count at the next load.
        world.registerScene(kGameplay, [this](eng::World& w) { buildGameplay(w); });
        for (int env = 0; env < static_cast<int>(kEnvScenes.size()); ++env) {
            // env is captured by value, so each builder keeps its own index after the loop has
            // moved on.
            world.registerScene(kEnvScenes[static_cast<std::size_t>(env)],
                                [this, env](eng::World& w) { buildEnvironment(w, env); });
        }
    }

    eng::KeyValueStore& store() { return world.store(); }
    // The lines logged at a level, so a failure shows them.
    std::vector<std::string> linesAt(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : log.lines()) {
            if (l.level == level) {
                out.push_back(l.text);
            }
        }
        return out;
    }
    // The instance exists once a gameplay scene is loaded, so startLevel() has to come first.
    GameStat& gs() { return *GameStat::instance; }
    // By path from a root object, hidden objects included; the newest root of that name wins.
    eng::GameObject& obj(std::string_view path) {
        // Without a slash, find gives npos and substr takes the whole path as the root's name.
        // "HUD/Blood" splits into the root "HUD" and the child path "Blood".
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        eng::GameObject* found = nullptr;
        // The loop does not stop at a match, so the last one stays. This matters when a test loads
        // several levels and an older root of the same name is still in the world. Objects being
        // destroyed are skipped.
        for (const auto& o : world.objects()) {
            if (!o->parent() && !o->destroying() && o->name() == rootName) {
                found = o.get();
            }
        }
        if (found && slash != std::string_view::npos) {
            eng::Transform* t = found->transform().find(path.substr(slash + 1));
            found = t ? &t->gameObject() : nullptr;
        }
        // Reports the failure and returns an empty object, so callers always get a valid reference
        // and the test can go on.
        if (!found) {
            ADD_FAILURE() << "no object " << path;
            return world.createObject("missing");
        }
        return *found;
    }
    // Does not check for the component, so the object must have one of type T; use it for parts
    // the builders add.
    template <class T> T& comp(std::string_view path) { return *obj(path).getComponent<T>(); }

    // Loads the gameplay scene (under another name when given) and runs the first frame: the environment
    // is in at its end.
    void startLevel(const char* sceneName = kGameplay) {
        // A new name gets the gameplay builder once. Later loads under that name reuse it, and it
        // still reads the current `setup`.
        if (!world.hasScene(sceneName)) {
            world.registerScene(sceneName, [this](eng::World& w) { buildGameplay(w); });
        }
        world.loadSceneNow(sceneName);
        world.frame();
    }
    eng::GameObject& player() { return *player_; }
    // Needs setup.roleManager, which is on by default.
    MonsterTransformManager& roles() { return *player_->getComponent<MonsterTransformManager>(); }
    // A pointer rather than a reference, because it is null when no environment's context is
    // present.
    LevelSceneContext* context() { return LevelSceneContext::instance.get(); }
    // Gives the first loaded environment in list order, or an empty string when none is loaded.
    std::string envLoaded() const {
        for (const char* name : kEnvScenes) {
            if (world.isSceneLoaded(name)) {
                return name;
            }
        }
        return "";
    }
    // Goes through all roots instead of stopping at the first active one, so that two active roots
    // fail the test. Returns -1 when none is active.
    int activeRoot() const {
        int found = -1;
        for (std::size_t i = 0; i < levelRoots_.size(); ++i) {
            if (levelRoots_[i] && levelRoots_[i]->activeSelf()) {
                EXPECT_EQ(found, -1) << "two level roots are active";
                found = static_cast<int>(i);
            }
        }
        return found;
    }
    // The index is not checked: i must be from 0 to setup.levelRoots - 1.
    eng::GameObject& levelRoot(int i) { return *levelRoots_[static_cast<std::size_t>(i)]; }

    // Read while a scene is being built, so a change made after startLevel() has no effect on the
    // level already loaded.
    SceneSetup setup;
    eng::AudioClip click{"click", 0.2f};

private:
    void buildGameplay(eng::World& w);
    void buildPlayer(eng::World& w, GameStat& gs);
    void buildHud(eng::World& w, GameStat& gs);
    void buildLevelRoots(eng::World& w, GameStat& gs);
    void buildEnvironment(eng::World& w, int env);

    // Set again by each gameplay load, so it points at the newest player.
    eng::Ref<eng::GameObject> player_;
    std::vector<eng::Ref<eng::GameObject>> levelRoots_;
};

inline eng::Text& label(eng::World& w, eng::GameObject& parent, const char* name) {
    return w.createObject(name, &parent).addComponent<eng::Text>();
}

// The parts are built in a fixed order: the spawner and the player must exist before
// buildLevelRoots(), which hands both to every LevelManager.
inline void LevelTest::buildGameplay(eng::World& w) {
    eng::GameObject& scripts = w.createObject("Scripts");
    GameStat& gs = scripts.addComponent<GameStat>();
    // Not the 0.5 that a hide-mode win sets, so the change can be seen.
    scripts.addComponent<eng::AudioSource>().setVolume(0.7f);
    scripts.addComponent<FleeAISpawner>();
    if (setup.enemyManager) {
        AIManager& ai = scripts.addComponent<AIManager>();
        // Set by hand, so the static pointer leads to this scene's manager from the moment it is
        // built.
        AIManager::Instance = &ai;
        // Makes a template that creates an empty object with the given name. The pointer n is kept
        // until the template is used, so it must be a string literal or something that lives as
        // long.
        auto named = [](const char* n) {
            return eng::Template([n](eng::World& ww) -> eng::GameObject& { return ww.createObject(n); });
        };
        // The three lists use different names, so the name of a spawned enemy shows which list it
        // came from.
        ai.EnemiesObjects = {named("shooter")};
        ai.monsterEnemiesObjects = {named("monster enemy")};
        ai.humanEnemiesObjects = {named("human enemy"), named("human enemy 2")};
    }
    gs.skybox1st = eng::Material::create("Sky 1");
    gs.skybox2nd = eng::Material::create("Sky 2");
    gs.skybox3rd = eng::Material::create("Sky 3");
    for (int i = 0; i < setup.envTableEntries; ++i) {
        gs.environmentConfigs.push_back(
            {"Table " + std::to_string(i), kEnvScenes[static_cast<std::size_t>(i)], nullptr, nullptr});
    }
    if (setup.introCamera) {
        eng::GameObject& introObj = w.createObject("Intro Camera");
        auto& intro = introObj.addComponent<EnvIntroCameraManager>();
        // One camera per environment in the order of kEnvScenes, so the environment's index also
        // finds its camera.
        for (const char* env : kEnvScenes) {
            intro.environmentIntroCams.emplace_back(
                &w.createObject(std::string(env) + " Intro", &introObj).addComponent<eng::VirtualCamera>());
        }
        intro.playerCam = &w.createObject("Player Camera", &introObj).addComponent<eng::VirtualCamera>();
        gs.envIntroCameraManager = &intro;
    }
    buildPlayer(w, gs);
    buildHud(w, gs);
    buildLevelRoots(w, gs);
}

inline void LevelTest::buildPlayer(eng::World& w, GameStat& gs) {
    eng::GameObject& body = w.createObject("FPS Player");
    // Stored at once, because buildLevelRoots() passes it on as each level's PlayerObject.
    player_ = &body;
    body.setTag("Player");
    FPSPlayer& fps = body.addComponent<FPSPlayer>();
    // A floating body: the level flow places it, nothing else should move it.
    body.addComponent<eng::Rigidbody>().useGravity = false;
    body.addComponent<eng::CapsuleCollider>();
    body.addComponent<FPSRigidBodyWalker>();
    body.addComponent<InputControl>();
    body.addComponent<Player>();
    gs.PlayerScr = &fps;
    if (setup.roleManager) {
        MonsterTransformManager& mtm = body.addComponent<MonsterTransformManager>();
        gs.monsterTransformManager = &mtm;
        mtm.humanHandsRoot = &w.createObject("Hands", &body);
        for (int i = 0; i < setup.monsters; ++i) {
            MonsterData m;
            m.monsterName = "Monster " + std::to_string(i);
            m.monsterModel = &w.createObject(m.monsterName.c_str(), &body);
            // A root object, unlike the model, which is a child of the player. obj() therefore
            // finds "Monster 0 Cutscene" by itself but the model as "FPS Player/Monster 0".
            m.cutsceneBody = &w.createObject((m.monsterName + " Cutscene").c_str());
            mtm.monsterList.push_back(m);
        }
        for (int i = 0; i < setup.humans; ++i) {
            HumanData h;
            h.humanName = "Human " + std::to_string(i);
            h.humanModel = &w.createObject(h.humanName.c_str(), &body);
            h.roleIcon = "icon " + std::to_string(i);
            mtm.humanList.push_back(h);
        }
    }
    eng::GameObject& weapons = w.createObject("FPS Weapons", &body);
    fps.PlayerWeaponsComponent = &weapons.addComponent<PlayerWeapons>();

    // The camera is a root object too, so the view cameras are reached through "Main Camera" and
    // not through the player.
    eng::GameObject& camObj = w.createObject("Main Camera");
    CameraControl& cam = camObj.addComponent<CameraControl>();
    fps.CameraControlComponent = &cam;
    cam.WeaponCamera = &w.createObject("Weapon Camera", &camObj);
    cam.OutDoor_City_ViewCamera = &w.createObject("View Camera 1", &camObj);
    cam.Tenvik_Env_ViewCamera = &w.createObject("View Camera 2", &camObj);
    cam.School_Env_ViewCamera = &w.createObject("View Camera 3", &camObj);
}

inline void LevelTest::buildHud(eng::World& w, GameStat& gs) {
    eng::GameObject& hud = w.createObject("HUD");
    // Starts switched off, so a test that finds the HUD on knows the level flow did it.
    hud.addComponent<eng::Canvas>().setEnabled(false);
    gs.PlayerCanvas = &hud;
    gs.missionText = &label(w, hud, "Mission");
    gs.IntroPanelText = &label(w, hud, "Intro");
    gs.VersionText = &label(w, hud, "Version");
    gs.GrenadeCount = &label(w, hud, "Grenades");
    gs.HealthBoxCount = &label(w, hud, "Medkits");
    gs.enemyLeftToKill = &label(w, hud, "Enemies Left");
    // Empty objects are enough for these slots, as long as the tests look only at whether they are
    // active.
    auto mark = [&](const char* name) { return eng::Ref<eng::GameObject>(&w.createObject(name, &hud)); };
    gs.GunInfoImg = mark("Gun Info");
    gs.GrenadeBtn = mark("Grenade Button");
    gs.flameThrowerBtn = mark("Flamer Button");
    gs.NextButton = mark("Next Button");
    gs.roleSelectedPanel = mark("Role Selected");
    gs.RewardedVideoGunPanel = mark("Gun Offer");
    gs.AutoOn = mark("Auto On");
    gs.AutoOff = mark("Auto Off");
    gs.AutoAssistOn = mark("Assist On");
    gs.AutoAssistOff = mark("Assist Off");
    gs.MusicOnButton = mark("Music On");
    gs.MusicOffButton = mark("Music Off");
    gs.SoundOnButton = mark("Sound On");
    gs.SoundOffButton = mark("Sound Off");
    gs.startWithflamethrower = &w.createObject("Start With Flamer", &hud).addComponent<eng::Button>();
    eng::GameObject& blood = w.createObject("Blood", &hud);
    blood.addComponent<eng::ParticleSystem>();
    gs.BloodParticle = &blood;
    // Three colours and three ticks, so an index from 0 to 2 is valid in both lists.
    gs.ColorNames = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    gs.Ticks = {mark("Tick 0"), mark("Tick 1"), mark("Tick 2")};
    eng::AudioSource& sfx = w.createObject("SFX", &hud).addComponent<eng::AudioSource>();
    // Keeps the source from playing by itself when the scene starts.
    sfx.setPlayOnAwake(false);
    gs.SFX = &sfx;
    gs.MenuClick = click;
}

// Level root i counts i + 1 enemies and has one enemy point with three hidden enemies.
inline void LevelTest::buildLevelRoots(eng::World& w, GameStat& gs) {
    // The fixture outlives a scene. Without this, a second startLevel() would append its roots
    // behind the old ones, and levelRoot(0) would still mean the first load's.
    levelRoots_.clear();
    for (int i = 0; i < setup.levelRoots; ++i) {
        eng::GameObject& root = w.createObject("Level " + std::to_string(i));
        // All roots start hidden, so the one activeRoot() finds is the one the level flow switched
        // on.
        root.setActive(false);
        LevelManager& lm = root.addComponent<LevelManager>();
        // Level 2 counts 2 + 1 = 3 enemies. The hidden enemies below are three at every level,
        // whatever this count says.
        lm.TotalEnemies = i + 1;
        lm.useWaypointGroups = setup.useWaypointGroups;
        lm.PlayerObject = player_;
        eng::GameObject& spawn = w.createObject("Spawn", &root);
        // z is -5 here but 1 or 2 at the environment spawns, so the player's position shows which
        // kind of spawn was used; x gives the level.
        spawn.transform().setPosition({static_cast<float>(i), 0.f, -5.f});
        lm.PlayerSpawnPosition = &spawn;
        lm.fleeSpawner = gs.getComponent<FleeAISpawner>();
        eng::GameObject& point = w.createObject("Enemy Point", &root);
        point.setTag("EnemyPoint");
        for (int e = 0; e < 3; ++e) {
            w.createObject("Enemy " + std::to_string(e), &point).setActive(false);
        }
        // Both lists are filled in the same order, so index i means the same level in GameStat and
        // in the fixture.
        gs.Levels.emplace_back(&root);
        levelRoots_.emplace_back(&root);
    }
}

// Environment env: spawn points by seekerSpawnOf / hiderSpawnOf, doors, music and `setup.tasks` tasks whose
// descriptions are "task <i>".
inline void LevelTest::buildEnvironment(eng::World& w, int env) {
    // The name is the same in all three environments; obj("Env Root") gives the newest one, and
    // the spawn's x tells which it is.
    eng::GameObject& root = w.createObject("Env Root");
    LevelSceneContext& ctx = root.addComponent<LevelSceneContext>();
    eng::GameObject& seeker = w.createObject("Seeker Spawn", &root);
    seeker.transform().setPosition(seekerSpawnOf(env));
    eng::GameObject& hider = w.createObject("Hider Spawn", &root);
    hider.transform().setPosition(hiderSpawnOf(env));
    ctx.seekerSpawnPoint = &seeker;
    ctx.HiderSpawnPoint = &hider;
    ctx.WinDoor = &w.createObject("Win Door", &root);
    eng::GameObject& door = w.createObject("Closed Door", &root);
    door.addComponent<eng::BoxCollider>();
    // Starts hidden while the win door starts visible, so a change to either can be seen.
    door.setActive(false);
    ctx.ClsoedDoor = &door;
    eng::GameObject& geometry = w.createObject("Geometry", &root);
    // Hidden at first, so a test can see whether the flow switches the geometry on.
    geometry.setActive(false);
    ctx.Env = &geometry;
    eng::GameObject& room = w.createObject("Room", &root);
    auto& volume = room.addComponent<eng::BoxCollider>();
    // A trigger marks out the room without blocking anything that moves through it.
    volume.isTrigger = true;
    ctx.fleeRoomVolume = &volume;
    ctx.fleeSpawnPoints = {&w.createObject("Flee Spawn", &root)};
    ctx.fleeWorkPoints = {&w.createObject("Work Point A", &root), &w.createObject("Work Point B", &root)};
    eng::GameObject& music = w.createObject("Music", &root);
    auto& bg = music.addComponent<eng::AudioSource>();
    // Differs from the 0.7 of the source on "Scripts", so the two volumes cannot be confused in a
    // check.
    bg.setVolume(0.3f);
    ctx.bgMusic = &bg;
    eng::GameObject& canvas = w.createObject("Task Canvas", &root);
    ctx.tickBG = &w.createObject("Tick BG", &canvas).addComponent<eng::Image>();
    ctx.tick = &w.createObject("Tick", &canvas).addComponent<eng::Image>();
    ctx.taskMsg = &w.createObject("Task Msg", &canvas).addComponent<eng::Text>();
    ctx.taskCanvas = &canvas;
    // With setup.tasks at 0 the loop adds nothing and the environment has an empty task list.
    for (int i = 0; i < setup.tasks; ++i) {
        LevelTask task;
        task.name = "Task " + std::to_string(i);
        task.taskDescription = "task " + std::to_string(i);
        // Each task has its own zone, found as "Env Root/Task 0 Zone" and so on. Trigger, outline
        // and indicator sit on that one object.
        eng::GameObject& zone = w.createObject(task.name + " Zone", &root);
        auto& trigger = zone.addComponent<eng::BoxCollider>();
        trigger.isTrigger = true;
        task.trigger = &trigger;
        task.outline = &zone.addComponent<eng::Outline>();
        task.indicator = &zone.addComponent<eng::OffscreenMarker>();
        // Added last, because push_back stores a copy: fields set on `task` afterwards would not
        // reach the list.
        ctx.PlayerTasks.push_back(task);
    }
}

} // namespace flow_test
