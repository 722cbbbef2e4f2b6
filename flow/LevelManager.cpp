/*
 * Sets up one level around the player: where the player stands, which room NPCs appear and how
 * further enemies are revealed. start() places the player from what is known by then;
 * BindLevelContext does it again once an environment supplies its own points, and then schedules
 * the room NPCs. useWaypointGroups picks between two ways of bringing in enemies: groups handed to
 * WaypointSpawnSystem, or hidden children switched on one by one as enemies die. The second way
 * needs GameStat::instance to be set before onEnable, or the deaths go unheard.
 */
#include "flow/LevelManager.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/LevelSceneContext.h"
#include "flow/PlayerRole.h"
#include "hideseek/FleeAISpawner.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "player/FPSPlayer.h"
#include "shooter/AIManager.h"
#include "shooter/WaypointSpawnSystem.h"

#include <algorithm>

namespace {

constexpr float kRoomNpcDelay = 1.f; // seconds after the environment binds

// Skips null and repeated groups and keeps the order in which they were first seen.
void addOnce(std::vector<eng::Ref<WaypointGroup>>& set, WaypointGroup* group) {
    if (group && std::find(set.begin(), set.end(), eng::Ref<WaypointGroup>(group)) == set.end()) {
        set.emplace_back(group);
    }
}

} // namespace

void LevelManager::bindMethods(eng::MethodTable<LevelManager>& t) {
    ENG_BIND(t, DelayedSpawnSeekerAndFlee);
    ENG_BIND(t, ActivateFirstOfPoints);
    ENG_BIND(t, ActivateFirstInactiveChild);
    ENG_BIND(t, SpawnSeeker);
    ENG_BIND(t, PlacePlayerAt);
}

// ---------------------------------------------------------------- life cycle

void LevelManager::onEnable() {
    if (!GameStat::instance || useWaypointGroups) {
        return;
    }
    // The GameStat subscribed to is remembered, so onDisable unsubscribes from that same one even
    // if the static instance has changed by then.
    listeningTo_ = GameStat::instance;
    listeningTo_->OnEnemyDie.add(*this, &LevelManager::ActivateFirstOfPoints);
}

void LevelManager::onDisable() {
    if (useWaypointGroups) {
        if (WaypointSpawnSystem* registry = WaypointSpawnSystem::Instance()) {
            registry->ClearAssignments();
        }
        return;
    }
    if (listeningTo_) {
        listeningTo_->OnEnemyDie.remove(*this, &LevelManager::ActivateFirstOfPoints);
    }
    listeningTo_.reset();
}

void LevelManager::start() {
    if (GameStat::instance) {
        placePlayer(ResolvePlayerSpawn());
    }
    // Creation order makes "first" the same on every run.
    Points.clear();
    for (eng::GameObject* point : world().findAllWithTag(tags::EnemyPoint)) {
        // Taken out of its parent with its world position kept, so a point stays where the scene
        // put it when that parent moves.
        point->transform().setParent(nullptr, true);
        Points.emplace_back(point);
    }
    if (useWaypointGroups) {
        registerWaypointGroups();
    }
}

void LevelManager::registerWaypointGroups() {
    std::vector<eng::Ref<WaypointGroup>> groups;
    // Groups listed by hand go in first and found ones after them: A and B listed with B and C
    // found gives A, B, C.
    for (const eng::Ref<WaypointGroup>& group : waypointGroups) {
        addOnce(groups, group.get());
    }
    if (autoDiscoverWaypointGroups) {
        for (WaypointGroup* group : world().findObjectsOfType<WaypointGroup>()) {
            addOnce(groups, group);
        }
    }
    WaypointSpawnSystem* registry = WaypointSpawnSystem::Instance();
    if (!registry) {
        return;
    }
    if (groups.empty()) {
        // With no groups of its own, the level clears the registry so that earlier assignments
        // don't stay in force.
        registry->ClearAssignments();
        return;
    }
    registry->RegisterWaypointGroups(groups, true);
}

// ---------------------------------------------------------------- player placement

eng::GameObject* LevelManager::ResolvePlayerSpawn() {
    // The sources are tried in order: the environment's point for the saved role, a random point
    // from AIManager, then PlayerSpawnPosition. As Monster the player is the seeker and takes the
    // seeker's point.
    if (_levelContext) {
        const bool monster = savedRole(world().store()) == PlayerRole::Monster;
        eng::GameObject* point =
            monster ? _levelContext->seekerSpawnPoint.get() : _levelContext->HiderSpawnPoint.get();
        if (point) {
            return point;
        }
    }
    AIManager* ai = AIManager::Instance.get();
    if (!ai) {
        return PlayerSpawnPosition.get();
    }
    const int env = GameStat::instance ? GameStat::instance->CurrentEnvironmentIndex() : 0;
    const std::vector<eng::Ref<eng::GameObject>> points = ai->GetPlayerSpawnPointsForEnvironment(env);
    // Forcing PlayerSpawnPosition overrules only AIManager's points; a point from the environment
    // has already been returned above.
    if (forcePlayerSpawnPosition || points.empty()) {
        return PlayerSpawnPosition.get();
    }
    return points[static_cast<std::size_t>(world().random().range(0, static_cast<int>(points.size())))].get();
}

void LevelManager::placePlayer(eng::GameObject* t) {
    // A missing target leaves the player standing where it is, so callers can pass on an empty
    // result from ResolvePlayerSpawn.
    if (!t || !PlayerObject) {
        return;
    }
    eng::Transform& player = PlayerObject->transform();
    player.setParent(nullptr, true);
    player.setPositionAndRotation(t->transform().position(), t->transform().rotation());
}

void LevelManager::PlacePlayerAt(eng::GameObject* t) {
    if (!t) {
        return;
    }
    t->transform().setParent(nullptr, true);
    placePlayer(t);
}

// ---------------------------------------------------------------- environment binding and room NPCs

void LevelManager::BindLevelContext(LevelSceneContext* ctx) {
    // Stored before the placement, because ResolvePlayerSpawn reads it. A null context is
    // accepted: the player is then placed from the other sources and the NPCs are still scheduled.
    _levelContext = ctx;
    placePlayer(ResolvePlayerSpawn());
    if (ctx) {
        // Here and for the flee data below, only what the environment really provides replaces the
        // level's own setting.
        if (ctx->navMeshSurface) {
            navMeshSurface = ctx->navMeshSurface;
        }
        if (ctx->seekerSpawnPoint) {
            if (savedRole(world().store()) == PlayerRole::Monster) {
                // As Monster the player takes over the seeker's point and SeekerSpawnPoint is left
                // alone; as Human the player gets the hider's point and the seeker keeps its own.
                PlayerSpawnPosition = ctx->seekerSpawnPoint;
            } else {
                PlayerSpawnPosition = ctx->HiderSpawnPoint;
                SeekerSpawnPoint = ctx->seekerSpawnPoint;
            }
        }
        if (!ctx->fleeSpawnPoints.empty()) {
            fleeSpawnPoints = ctx->fleeSpawnPoints;
        }
        if (!ctx->fleeWorkPoints.empty()) {
            fleeWorkPoints = ctx->fleeWorkPoints;
        }
        if (ctx->fleeRoomVolume) {
            fleeRoomVolume = ctx->fleeRoomVolume;
        }
    }
    invoke(&LevelManager::DelayedSpawnSeekerAndFlee, kRoomNpcDelay);
}

void LevelManager::DelayedSpawnSeekerAndFlee() {
    spawnRoomNpcs();
}

void LevelManager::SpawnSeeker() {
    spawnRoomNpcs();
}

// Can run more than once in a level, after the delay set by BindLevelContext and again when Human
// is chosen. The spawner's fields are refreshed each time, before SpawnForRole uses them.
void LevelManager::spawnRoomNpcs() {
    if (!fleeSpawner) {
        return;
    }
    fleeSpawner->roomVolume = fleeRoomVolume;
    fleeSpawner->workPoints = fleeWorkPoints;
    fleeSpawner->spawnPoints = fleeSpawnPoints;
    GameStat* level = GameStat::instance.get();
    // Without a GameStat the room is filled as for a Human player, and the spawner is given no
    // player object.
    const PlayerRole role = level ? level->levelRole() : PlayerRole::Human;
    eng::GameObject* player = level && level->PlayerScr ? &level->PlayerScr->gameObject() : nullptr;
    fleeSpawner->SpawnForRole(role, player);
}

// ---------------------------------------------------------------- enemy reveal

void LevelManager::ActivateFirstOfPoints() {
    // Only the first point is used, which is why start() collects the points in a fixed order.
    if (Points.empty() || !Points.front()) {
        return;
    }
    activateFirstInactiveChildOf(*Points.front());
}

void LevelManager::ActivateFirstInactiveChild() {
    if (parrentObject) {
        activateFirstInactiveChildOf(*parrentObject);
    }
}

// Switches on one child per call, in child order: with the first active and two hidden, one call
// shows the second and the next call the third. Once all are active it does nothing.
void LevelManager::activateFirstInactiveChildOf(eng::GameObject& parent) {
    for (eng::GameObject* child : parent.children()) {
        if (!child->activeSelf()) {
            child->setActive(true);
            return;
        }
    }
}
