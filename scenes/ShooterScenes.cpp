#include "scenes/ShooterScenes.h"

#include "combat/AIGenerator.h"
#include "combat/AIManager.h"
#include "combat/CreateNewEnemyForPlayer.h"
#include "combat/FPSPlayer.h"
#include "combat/NPCRegistry.h"
#include "combat/WaypointGroup.h"
#include "flow/GameStat.h"
#include "flow/LevelManager.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayScene.h"
#include "scenes/SceneKit.h"
#include "scenes/ShooterProps.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

// Where the enemies of a level stand, as x, z from the hider's spawn of its environment (the player looks
// along +z); the first `shown` are there from the start, the rest appear one per kill.
struct ShooterLevel {
    std::vector<glm::vec2> enemies;
    int shown = 0;
    std::vector<glm::vec2> patrol; // waypoints of the generated enemies' route
    int generated = 0;             // enemies made at the level's start from the pool
    std::vector<glm::vec2> covers;
};

glm::vec3 inYard(int level, glm::vec2 offset, float y = 0.f) {
    const EnvironmentPlan plan = planOf(environmentLayouts()[static_cast<std::size_t>(level) % 3]);
    return {plan.hiderSpawn.x + offset.x, y, plan.hiderSpawn.z + offset.y};
}

struct ShooterRig {
    GameStat* gs = nullptr;
    PlayerRig player;
};

ShooterRig buildShooterBase(eng::World& w) {
    ShooterRig rig;
    rig.gs = &buildLevelScripts(w);
    eng::GameObject& scripts = rig.gs->gameObject();
    scripts.addComponent<NPCRegistry>();
    rig.player = buildPlayer(w);
    rig.gs->PlayerScr = rig.player.body;
    rig.gs->monsterTransformManager = rig.player.roles;
    auto& replacements = scripts.addComponent<CreateNewEnemyForPlayer>();
    for (const auto* looks : {&monsterEnemyLooks(), &humanEnemyLooks()}) {
        for (const EnemyLook& look : *looks) {
            replacements.EnemyToInstantite.push_back(enemyTemplate(look));
        }
    }
    replacements.Player_ = rig.player.player;
    replacements.PositionToInstantiateEnemy = &place(w, nullptr, "Enemy Spawn Marker");
    eng::GameObject& hud = buildHud(w, *rig.gs, rig.player);
    buildBodyParts(w, rig.player, hud);
    buildWeaponSet(w, rig.player, hud);
    buildIntroCamera(w, *rig.gs, rig.player);
    buildLevelEnd(w, *rig.gs, rig.player);
    return rig;
}

void buildLevel(eng::World& w, const ShooterRig& rig, eng::GameObject& levels, int index,
                const ShooterLevel& l) {
    eng::GameObject& root = placeHidden(w, &levels, "Level " + std::to_string(index + 1));
    auto& level = root.addComponent<LevelManager>();
    level.TotalEnemies = static_cast<int>(l.enemies.size()) + l.generated;
    level.PlayerObject = rig.player.player;
    level.PlayerSpawnPosition = &place(w, &root, "Player Spawn", kFallbackSpawn);
    eng::GameObject& point = place(w, &root, "Enemy Point", inYard(index, {0.f, 0.f}));
    point.setTag("EnemyPoint");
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
        crate.gameObject().setTag("Cover");
    }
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

} // namespace

void buildSniperScene(eng::World& w) {
    const ShooterRig rig = buildShooterBase(w);
    ShooterLevel level;
    level.enemies = {{0.f, 16.f}, {-5.f, 18.f}, {5.f, 14.f}};
    level.shown = 3;
    level.patrol = {{-8.f, 10.f}, {8.f, 10.f}, {8.f, 16.f}, {-8.f, 16.f}};
    level.generated = 2;
    buildLevels(w, rig, level);
}

void buildCoverFireScene(eng::World& w) {
    const ShooterRig rig = buildShooterBase(w);
    ShooterLevel level;
    level.enemies = {{0.f, 7.f}, {4.f, 10.f}, {-4.f, 12.f}, {3.f, 14.f}};
    level.shown = 2;
    // Beyond the reach of the first enemy's cover search, within the second's.
    level.covers = {{10.f, 16.f}};
    buildLevels(w, rig, level);
}

} // namespace scenes
