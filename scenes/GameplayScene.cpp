#include "scenes/GameplayScene.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/LevelManager.h"
#include "hideseek/FleeAISpawner.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "player/FPSPlayer.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/EnvironmentScenes.h"
#include "scenes/GameplayParts.h"
#include "scenes/HideSeekActors.h"
#include "scenes/RewardOffers.h"
#include "scenes/SceneKit.h"
#include "shooter/AIManager.h"
#include "shooter/EnemyCounter.h"

#include <string>

namespace scenes {

namespace {

// Room NPCs of a level: three to begin with, one more every five levels.
int enemiesOfLevel(int level) {
    return 3 + level / 5;
}

} // namespace

// The level flow manager and its neighbours on "Scripts"; the manager's own source plays the level music.
GameStat& buildLevelScripts(eng::World& w) {
    eng::GameObject& scripts = place(w, nullptr, "Scripts");
    GameStat& gs = scripts.addComponent<GameStat>();
    auto& music = scripts.addComponent<eng::AudioSource>();
    music.setClip(eng::AudioClip("Gameplay Theme", 120.f));
    music.setLoop(true);
    music.setVolume(0.5f);
    fillEnemyManager(w, scripts.addComponent<AIManager>());
    // Every level has five minutes on the shooter levels' clock; the hide-mode levels show it nowhere.
    scripts.addComponent<EnemyCounter>().TimeForLevels.assign(GameStat::kLevelCount, 300.f);
    gs.dummyVal = GameStat::kLevelCount - 1;
    gs.skybox1st = eng::Material::create(environmentLayouts()[0].title + " Skybox", "Skybox/Procedural");
    gs.skybox2nd = eng::Material::create(environmentLayouts()[1].title + " Skybox", "Skybox/Procedural");
    gs.skybox3rd = eng::Material::create(environmentLayouts()[2].title + " Skybox", "Skybox/Procedural");
    return gs;
}

namespace {

// One inactive root per level index; the manager activates the saved one. Each keeps a fallback spawn
// and the point its shooter enemies will stand under.
void buildLevelRoots(eng::World& w, GameStat& gs, const PlayerRig& rig, FleeAISpawner& spawner) {
    eng::GameObject& levels = place(w, nullptr, "Levels");
    for (int i = 0; i < GameStat::kLevelCount; ++i) {
        eng::GameObject& root = placeHidden(w, &levels, "Level " + std::to_string(i + 1));
        auto& level = root.addComponent<LevelManager>();
        level.TotalEnemies = enemiesOfLevel(i);
        level.PlayerObject = rig.player;
        level.PlayerSpawnPosition = &place(w, &root, "Player Spawn", kFallbackSpawn);
        level.fleeSpawner = &spawner;
        place(w, &root, "Enemy Point", {0.f, 0.f, 8.f}).setTag(tags::EnemyPoint);
        gs.Levels.emplace_back(&root);
    }
}

} // namespace

void buildGameplayScene(eng::World& w) {
    GameStat& gs = buildLevelScripts(w);
    PlayerRig rig = buildPlayer(w);
    gs.PlayerScr = rig.body;
    gs.monsterTransformManager = rig.roles;
    eng::GameObject& hud = buildHud(w, gs, rig);
    buildTopBar(w, gs, hud);
    buildBodyParts(w, rig, hud);
    buildWeaponSet(w, rig, hud);
    buildTaser(w, rig, hud);
    GameplayTimerController& timer = buildRound(w, rig, hud);
    FillImageManager& meter = buildLevelHud(w, timer, hud);
    buildPlayerTriggers(w, rig, meter);
    buildIntroCamera(w, gs, rig);
    buildLevelEnd(w, gs, rig);
    buildFailAndOffers(w, gs, rig);
    buildLevelRewardOffers(w, gs);
    buildPowers(w, gs, rig, hud, true);
    auto& spawner = place(w, nullptr, "Flee AI Spawner").addComponent<FleeAISpawner>();
    setUpFleeSpawner(w, spawner, hud);
    // The automatic attack looks past the room's bounds volume and the player's own colliders.
    rig.body->autoShootLayersToShootMask = ~((1 << eng::kIgnoreRaycastLayer) | (1 << layers::Player));
    buildLevelRoots(w, gs, rig, spawner);
}

} // namespace scenes
