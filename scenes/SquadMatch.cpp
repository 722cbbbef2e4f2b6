// The squad match's scene: the level's manager object with the match, the player, an open yard, the spawn
// points of both teams and their bots.
#include "flow/CharacterName.h"
#include "flow/FakeLoadingScene.h"
#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/Multiplayer.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/FPSPlayer.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/GameplayParts.h"
#include "scenes/SceneKit.h"
#include "scenes/SquadScenes.h"
#include "shooter/AI.h"
#include "shooter/AIManager.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyCounter.h"
#include "shooter/NPCRegistry.h"

#include <array>
#include <string>

namespace scenes {

namespace {

constexpr float kPlayerHealth = 500.f; // the match's health HUD reads 500 as full
constexpr float kYardHalf = 30.f;
constexpr float kBodyStayTime = 10.f;
// The player stands at the origin looking along +z; the opponents spawn across the yard facing it, the first
// one straight ahead, and the teammates just behind the player.
constexpr std::array<glm::vec2, Multiplayer::kOpponentSpawns> kOpponentSpawns = {
    {{0.f, 14.f}, {-8.f, 24.f}, {8.f, 24.f}, {-14.f, 18.f}, {14.f, 18.f}}};
constexpr std::array<glm::vec2, Multiplayer::kTeammateSpawns> kTeammateSpawns = {
    {{-3.f, -2.f}, {3.f, -2.f}, {-6.f, -4.f}, {6.f, -4.f}}};
constexpr std::array<glm::vec2, 4> kCrates = {{{-10.f, 4.f}, {10.f, 5.f}, {-17.f, 25.f}, {17.f, 25.f}}};

eng::Template botTemplate(const EnemyLook& look, bool opponent) {
    return [look, opponent](eng::World& w) -> eng::GameObject& {
        eng::GameObject& bot = buildShooterEnemy(w, look);
        bot.getComponent<AI>()->isEnemy = opponent;
        auto* health = bot.getComponent<CharacterDamage>();
        health->isEnemy = opponent;
        health->removeBody = true;
        health->bodyStayTime = kBodyStayTime;
        return bot;
    };
}

// The ground, a low wall around it and a few crates to take cover behind. It is the level root of every
// level index: the level flow manager shows it whatever level is saved.
eng::GameObject& buildYard(eng::World& w) {
    eng::GameObject& yard = place(w, nullptr, "Squad Yard");
    solidBox(w, yard, "Ground", {0.f, -0.5f, 0.f}, {2.f * kYardHalf, 1.f, 2.f * kYardHalf},
             eng::NavArea::Walkable);
    const float wall = kYardHalf + 0.5f;
    solidBox(w, yard, "North Wall", {0.f, 1.f, wall}, {2.f * kYardHalf, 2.f, 1.f}, eng::NavArea::Obstacle);
    solidBox(w, yard, "South Wall", {0.f, 1.f, -wall}, {2.f * kYardHalf, 2.f, 1.f}, eng::NavArea::Obstacle);
    solidBox(w, yard, "East Wall", {wall, 1.f, 0.f}, {1.f, 2.f, 2.f * kYardHalf}, eng::NavArea::Obstacle);
    solidBox(w, yard, "West Wall", {-wall, 1.f, 0.f}, {1.f, 2.f, 2.f * kYardHalf}, eng::NavArea::Obstacle);
    for (std::size_t k = 0; k < kCrates.size(); ++k) {
        eng::BoxCollider& crate =
            solidBox(w, yard, "Crate " + std::to_string(k + 1), {kCrates[k].x, 0.6f, kCrates[k].y},
                     {1.2f, 1.2f, 1.2f}, eng::NavArea::Obstacle);
        crate.gameObject().setTag(tags::Cover);
    }
    return yard;
}

template <std::size_t N>
eng::GameObject& buildSpawnPoints(eng::World& w, const std::string& team, const std::array<glm::vec2, N>& at,
                                  bool opponent) {
    eng::GameObject& parent = place(w, nullptr, team + " Spawns");
    for (std::size_t k = 0; k < N; ++k) {
        eng::GameObject& point =
            place(w, &parent, team + " Spawn " + std::to_string(k + 1), {at[k].x, 0.f, at[k].y});
        point.transform().setEulerAngles({0.f, opponent ? 180.f : 0.f, 0.f});
        point.addComponent<CharacterName>().isOpponent = opponent;
    }
    return parent;
}

// What the match hides at its start: the level HUD's parts that have no use in a match.
void hideLevelHud(Multiplayer& match, const GameStat& gs) {
    match.AssetsToBeDeactivate = {gs.GunInfoImg,
                                  gs.GrenadeBtn,
                                  gs.flameThrowerBtn,
                                  eng::Ref<eng::GameObject>(&gs.startWithflamethrower->gameObject()),
                                  eng::Ref<eng::GameObject>(&gs.missionText->gameObject()),
                                  eng::Ref<eng::GameObject>(&gs.enemyLeftToKill->gameObject()),
                                  gs.roleSelectedPanel};
}

Multiplayer& buildScripts(eng::World& w, GameStat*& gs) {
    eng::GameObject& scripts = place(w, nullptr, "Scripts");
    gs = &scripts.addComponent<GameStat>();
    scripts.addComponent<AIManager>();
    scripts.addComponent<EnemyCounter>();
    scripts.addComponent<NPCRegistry>();
    auto& match = scripts.addComponent<Multiplayer>();
    match.isMultiplayer = true;
    match.EnemyObject = botTemplate({"Opponent", 100.f, 3.f, 25.f, 2.f}, true);
    match.PlayerObjects = botTemplate({"Teammate", 100.f, 3.f, 25.f, 2.f}, false);
    return match;
}

} // namespace

void buildMultiplayerScene(eng::World& w) {
    GameStat* gs = nullptr;
    Multiplayer& match = buildScripts(w, gs);
    PlayerRig rig = buildPlayer(w);
    gs->PlayerScr = rig.body;
    gs->monsterTransformManager = rig.roles;
    rig.body->hitPoints = rig.body->maximumHitPoints = kPlayerHealth;
    eng::GameObject& hud = buildHud(w, *gs, rig);
    buildBodyParts(w, rig, hud);
    buildWeaponSet(w, rig, hud);
    buildLevelEnd(w, *gs, rig);
    // A retry after the player's death starts the match again.
    gs->FakeLoadingGame->getComponent<FakeLoadingScene>()->sceneName = kMultiplayerScene;
    buildSquadHud(w, match, *gs);
    hideLevelHud(match, *gs);
    gs->Levels.assign(GameStat::kLevelCount, &buildYard(w));
    match.EnemiesPositionParent = &buildSpawnPoints(w, "Opponent", kOpponentSpawns, true);
    match.PlayerPositionParent = &buildSpawnPoints(w, "Teammate", kTeammateSpawns, false);
}

void registerSquadScenes(eng::World& world) {
    world.registerScene(kMatchmakingScene, buildMatchmakingScene);
    world.registerScene(kMultiplayerScene, buildMultiplayerScene);
}

} // namespace scenes
