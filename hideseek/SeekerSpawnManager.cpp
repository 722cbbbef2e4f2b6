/*
 * Keeps at most one seeker: a request for a level either moves the standing one back to the spawn
 * point or destroys it and creates another. _activeSeeker and _activeEntry change together and
 * tell which case applies. A new seeker is given its walkable surface and a first destination,
 * then registered with the warning HUD, and it is unregistered there before it is destroyed.
 */
#include "hideseek/SeekerSpawnManager.h"

#include "flow/GameStat.h"
#include "flow/LevelSceneContext.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/SeekerNavMeshRoamer.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "ui/SeekerWarningHUD.h"

#include <algorithm>
#include <cmath>

void SeekerSpawnManager::bindMethods(eng::MethodTable<SeekerSpawnManager>& t) {
    ENG_BIND(t, DespawnActiveSeeker);
}

std::size_t SeekerSpawnManager::EntryIndexForLevel(int levelIndex) {
    if (chapterSize <= 0) {
        chapterSize = 1;
    }
    // With chapterSize 5, level 7 gives 1.4 and so entry 1. Level 12 gives 2, which a list of two
    // entries clamps to 1; a negative level clamps to 0.
    const double chapter = std::floor(static_cast<double>(levelIndex) / static_cast<double>(chapterSize));
    const double last = static_cast<double>(seekerPrefabs.size()) - 1.0;
    // An empty list makes last -1; raising it to 0 keeps the clamp bounds in order. The 0 returned
    // then is no valid index, so a caller must check for an empty list first.
    return static_cast<std::size_t>(std::clamp(chapter, 0.0, std::max(last, 0.0)));
}

eng::GameObject* SeekerSpawnManager::SpawnSeekerForLevel(int levelIndex,
                                                         eng::GameObject* fallbackSpawnPoint) {
    const GameStat* level = GameStat::instance.get();
    if (!level) {
        return nullptr;
    }
    // With a role manager the seeker follows the saved role; without one, the level role.
    const PlayerRole role = GameStat::roleManager() ? savedRole(world().store()) : level->levelRole();
    if (role == PlayerRole::Monster || seekerPrefabs.empty()) {
        return nullptr;
    }
    const std::size_t index = EntryIndexForLevel(levelIndex);
    const SeekerEntry& entry = seekerPrefabs[index];
    if (!entry.seekerPrefab) {
        return nullptr;
    }
    eng::GameObject* point = spawnPointFor(fallbackSpawnPoint);
    // Levels 5 and 6 share entry 1 at the default chapter size, so the second request reuses the
    // seeker and its HUD registration stays valid.
    if (_activeSeeker && _activeEntry == index) {
        moveToSpawn(*_activeSeeker, point);
        return _activeSeeker.get();
    }
    DespawnActiveSeeker();
    const glm::vec3 at = point ? point->transform().position() : glm::vec3(0.f);
    const glm::quat turn = point ? point->transform().rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    eng::GameObject& seeker = world().instantiate(entry.seekerPrefab, at, turn);
    _activeSeeker = &seeker;
    _activeEntry = index;
    setUpRoamer(seeker);
    if (SeekerWarningHUD* hud = SeekerWarningHUD::Instance.get()) {
        hud->RegisterSeeker(&seeker.transform());
    }
    return &seeker;
}

void SeekerSpawnManager::DespawnActiveSeeker() {
    if (_activeSeeker) {
        if (SeekerWarningHUD* hud = SeekerWarningHUD::Instance.get()) {
            // Must come before destroy, while the transform handed to the HUD still exists.
            hud->UnregisterSeeker(&_activeSeeker->transform());
        }
        world().destroy(*_activeSeeker);
    }
    // Cleared outside the check too, so that an entry index does not outlive a seeker that was
    // destroyed elsewhere.
    _activeSeeker.reset();
    _activeEntry.reset();
}

eng::GameObject* SeekerSpawnManager::spawnPointFor(eng::GameObject* fallback) const {
    if (useMonsterSeekerSpawnPointFromThisScript && monsterSeekerSpawnPoint) {
        return monsterSeekerSpawnPoint.get();
    }
    return fallback;
}

void SeekerSpawnManager::moveToSpawn(eng::GameObject& seeker, eng::GameObject* point) {
    eng::NavAgent* agent = seeker.getComponent<eng::NavAgent>();
    if (point) {
        seeker.transform().setPositionAndRotation(point->transform().position(),
                                                  point->transform().rotation());
    }
    if (agent) {
        // The old path starts from the old place and would lead the seeker away to its former
        // destination.
        agent->resetPath();
        agent->setStopped(false);
    }
}

void SeekerSpawnManager::setUpRoamer(eng::GameObject& seeker) {
    SeekerNavMeshRoamer* roamer = seeker.getComponentInChildren<SeekerNavMeshRoamer>();
    if (!roamer) {
        return;
    }
    eng::GameObject* surface = navMeshSurfaceOverride.get();
    if (!surface && findNavMeshSurface) {
        if (const LevelSceneContext* ctx = LevelSceneContext::instance.get()) {
            surface = ctx->navMeshSurface.get();
        }
    }
    if (surface) {
        roamer->SetSurface(surface);
    } else {
        roamer->AutoFindSurface();
    }
    // Gives the seeker a destination at once instead of after the roamer's first delay.
    roamer->ForceRepath();
}
