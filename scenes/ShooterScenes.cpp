#include "scenes/ShooterScenes.h"

#include "flow/EnemiesClearedWin.h"
#include "flow/FakeLoadingScene.h"
#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/LevelManager.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayScene.h"
#include "scenes/RewardOffers.h"
#include "scenes/SceneKit.h"
#include "scenes/ShooterProps.h"
#include "shooter/AI.h"
#include "shooter/AIGenerator.h"
#include "shooter/AIManager.h"
#include "shooter/ChangeCameraAngle.h"
#include "shooter/CoverFireController.h"
#include "shooter/EnemyCounter.h"
#include "shooter/MovePlayerAndCamera.h"
#include "shooter/NPCRegistry.h"
#include "shooter/WaypointGroup.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

// Where the enemies of a level stand, as x, z from the hider's spawn of its environment (the player looks
// along +z); the first `shown` are there from the start, the rest appear one per kill.
// A stop of the cover run: where it is, the yaw the player turns to there, and the camera's angles on the
// way to it (none when zero).
struct CoverPoint {
    glm::vec2 at{0.f};
    float facing = 0.f;
    glm::vec2 camera{0.f};
};

struct ShooterLevel {
    std::vector<glm::vec2> enemies;
    int shown = 0;
    std::vector<glm::vec2> patrol; // waypoints of the generated enemies' route
    int generated = 0;             // enemies made at the level's start from the pool
    std::vector<glm::vec2> covers; // crates the enemies hide behind
    std::vector<CoverPoint> coverRun;
};

glm::vec3 inYard(int level, glm::vec2 offset, float y = 0.f) {
    const EnvironmentPlan plan = planOf(environmentLayouts()[static_cast<std::size_t>(level) % 3]);
    return {plan.hiderSpawn.x + offset.x, y, plan.hiderSpawn.z + offset.y};
}

// The level's clock and its kill cue on the HUD: the counter shows the time left and flashes the cue at each
// kill (child 1 of the progress pointer).
void buildLevelClock(eng::World& w, eng::GameObject& scripts, eng::GameObject& hud) {
    auto* counter = scripts.getComponent<EnemyCounter>();
    if (!counter) {
        return;
    }
    counter->TimerText = &label(w, hud, "Level Timer", "05:00");
    eng::GameObject& progress = place(w, &hud, "Kill Progress");
    image(w, progress, "Progress Bar", "KillProgress");
    placeHidden(w, &progress, "Kill Cue").addComponent<eng::Image>().sprite = "KillCue";
    counter->ProgressPointer = &progress;
}

struct ShooterRig {
    GameStat* gs = nullptr;
    PlayerRig player;
};

ShooterRig buildShooterBase(eng::World& w, const char* sceneName) {
    ShooterRig rig;
    rig.gs = &buildLevelScripts(w);
    eng::GameObject& scripts = rig.gs->gameObject();
    scripts.addComponent<NPCRegistry>();
    scripts.addComponent<EnemiesClearedWin>().gs = rig.gs;
    rig.player = buildPlayer(w);
    rig.gs->PlayerScr = rig.player.body;
    rig.gs->monsterTransformManager = rig.player.roles;
    // The enemies here are all of the template kind: each kill's next enemy is the level root's reveal under
    // its "Enemy Point". The kill's respawn request (`AIManager.SpawnEnemy`) activates the yard's first enemy
    // point, which in these levels stays an empty marker, and no tactical agent asks for a replacement, so
    // the replacement spawner is left out (it would use up the "Enemy Point" that holds the level's enemies).
    eng::GameObject& hud = buildHud(w, *rig.gs, rig.player);
    buildLevelClock(w, scripts, hud);
    buildBodyParts(w, rig.player, hud);
    buildWeaponSet(w, rig.player, hud);
    buildIntroCamera(w, *rig.gs, rig.player);
    buildLevelEnd(w, *rig.gs, rig.player);
    // The win opens the result panel, which pays at once: the gauge belongs to the hide-mode celebration,
    // which a shooter level never shows.
    rig.gs->rewardGaugeController = nullptr;
    // A retry plays this scene again.
    rig.gs->FakeLoadingGame->getComponent<FakeLoadingScene>()->sceneName = sceneName;
    buildFailAndOffers(w, *rig.gs, rig.player);
    buildLevelRewardOffers(w, *rig.gs);
    buildPowers(w, *rig.gs, rig.player, hud, false);
    return rig;
}

// The one object tagged "Cover" of the level, its children the run's stops in order, at the height of the
// player's centre (the run measures its arrival from there).
void buildCoverRun(eng::World& w, eng::GameObject& root, int index, const std::vector<CoverPoint>& run) {
    if (run.empty()) {
        return;
    }
    eng::GameObject& points = place(w, &root, "Cover Points");
    points.setTag(tags::Cover);
    for (std::size_t i = 0; i < run.size(); ++i) {
        eng::GameObject& point = place(w, &points, "Cover Point " + std::to_string(i + 1),
                                       inYard(index, run[i].at, kFallbackSpawn.y));
        point.transform().setEulerAngles({0.f, run[i].facing, 0.f});
        if (run[i].camera != glm::vec2(0.f)) {
            point.addComponent<ChangeCameraAngle>().NewCameraAngles = run[i].camera;
        }
    }
}

void buildLevel(eng::World& w, const ShooterRig& rig, eng::GameObject& levels, int index,
                const ShooterLevel& l) {
    eng::GameObject& root = placeHidden(w, &levels, "Level " + std::to_string(index + 1));
    auto& level = root.addComponent<LevelManager>();
    level.TotalEnemies = static_cast<int>(l.enemies.size()) + l.generated;
    level.PlayerObject = rig.player.player;
    level.PlayerSpawnPosition = &place(w, &root, "Player Spawn", kFallbackSpawn);
    eng::GameObject& point = place(w, &root, "Enemy Point", inYard(index, {0.f, 0.f}));
    point.setTag(tags::EnemyPoint);
    const auto& looks = monsterEnemyLooks();
    for (std::size_t i = 0; i < l.enemies.size(); ++i) {
        eng::GameObject& enemy = buildShooterEnemy(w, looks[i % looks.size()], &point);
        enemy.transform().setPosition(inYard(index, l.enemies[i]));
        enemy.transform().setEulerAngles({0.f, 180.f, 0.f}); // facing the player
        enemy.setActive(static_cast<int>(i) < l.shown);
    }
    for (std::size_t i = 0; i < l.covers.size(); ++i) {
        eng::BoxCollider& crate =
            solidBox(w, root, "Crate " + std::to_string(i + 1), inYard(index, l.covers[i], 0.6f),
                     {1.2f, 1.2f, 1.2f}, eng::NavArea::Obstacle);
        crate.gameObject().setTag(tags::EnemyCover);
    }
    buildCoverRun(w, root, index, l.coverRun);
    if (!l.patrol.empty()) {
        level.useWaypointGroups = true;
        eng::GameObject& route = place(w, &root, "Patrol Route");
        route.addComponent<WaypointGroup>();
        for (std::size_t i = 0; i < l.patrol.size(); ++i) {
            place(w, &route, "Waypoint " + std::to_string(i + 1), inYard(index, l.patrol[i]));
        }
    }
    for (int i = 0; i < l.generated; ++i) {
        place(w, &root, "AI Generator " + std::to_string(i + 1)).addComponent<AIGenerator>();
    }
    buildShooterProps(w, root, inYard(index, {0.f, 0.f}));
    rig.gs->Levels.emplace_back(&root);
}

void buildLevels(eng::World& w, const ShooterRig& rig, const ShooterLevel& l) {
    eng::GameObject& levels = place(w, nullptr, "Levels");
    for (int i = 0; i < GameStat::kLevelCount; ++i) {
        buildLevel(w, rig, levels, i, l);
    }
}

// The player body's animator of the run: running, covering, firing and reloading poses.
eng::AnimatorControllerPtr coverBodyController() {
    static const eng::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<eng::AnimatorController>("Cover Fire Body");
        c->addBool("isRun").addBool("isCover").addBool("isFire").addBool("isReload");
        c->addLayer("Base Layer");
        for (const char* state : {"Idle", "Run", "Cover", "Fire", "Reload"}) {
            c->addState(state, 1.f, true);
        }
        c->addTransition("Idle", "Run").whenBool("isRun", true);
        c->addAnyStateTransition("Run").whenBool("isRun", true);
        c->addAnyStateTransition("Cover").whenBool("isCover", true).whenBool("isRun", false);
        c->addAnyStateTransition("Fire").whenBool("isFire", true);
        c->addAnyStateTransition("Reload").whenBool("isReload", true);
        return c;
    }();
    return controller;
}

eng::GameObject* hudButton(const GameStat& gs, const char* name) {
    eng::Transform* t = gs.PlayerCanvas ? gs.PlayerCanvas->transform().find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// The run on the player: a guide walked by its agent carries the body from cover to cover; the fire buttons
// go off on the way, and the HUD's next-cover button starts the next leg.
void buildCoverRunner(eng::World& w, const ShooterRig& rig) {
    eng::GameObject& player = *rig.player.player;
    auto& guide =
        place(w, nullptr, "Cover Run Guide", player.transform().position()).addComponent<eng::NavAgent>();
    guide.speed = 5.f;
    guide.angularSpeed = 360.f;
    guide.setEnabled(false);
    auto& run = player.addComponent<CoverFireController>();
    run.agent = &guide;
    run.mover = &player.addComponent<MovePlayerAndCamera>();
    auto& body = place(w, &player, "Cover Fire Body", {0.f, -1.f, 0.f});
    body.setLayer(layers::Player);
    run.PlayerAnimator = &body.addComponent<eng::Animator>();
    run.PlayerAnimator->setController(coverBodyController());
    run.Fire1 = hudButton(*rig.gs, "Fire Button");
    run.Fire2 = hudButton(*rig.gs, "Grenade Fire Button");
    if (rig.gs->PlayerCanvas) {
        button(w, *rig.gs->PlayerCanvas, "Next Cover Button").onClick.bind(run, "SetDestination");
    }
}

} // namespace

void buildSniperScene(eng::World& w) {
    const ShooterRig rig = buildShooterBase(w, kSniperScene);
    ShooterLevel level;
    level.enemies = {{0.f, 16.f}, {-5.f, 18.f}, {5.f, 14.f}};
    level.shown = 3;
    level.patrol = {{-8.f, 10.f}, {8.f, 10.f}, {8.f, 16.f}, {-8.f, 16.f}};
    level.generated = 2;
    buildLevels(w, rig, level);
}

void buildCoverFireScene(eng::World& w) {
    const ShooterRig rig = buildShooterBase(w, kCoverFireScene);
    ShooterLevel level;
    level.enemies = {{0.f, 7.f}, {4.f, 10.f}, {-4.f, 12.f}, {3.f, 14.f}};
    level.shown = 2;
    // Beyond the reach of the first enemy's cover search, within the second's.
    level.covers = {{10.f, 16.f}};
    // Straight ahead first, then off to the left facing the second enemy, then up the right side.
    level.coverRun = {{{0.f, 2.5f}, 0.f, {}}, {{-3.f, 5.f}, 55.f, {5.f, -20.f}}, {{3.f, 6.f}, 0.f, {}}};
    buildLevels(w, rig, level);
    buildCoverRunner(w, rig);
}

} // namespace scenes
