#pragma once

#include "hideseek/SeekerEntry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <optional>
#include <vector>

// Picks the seeker of a level by chapter and places it: levels 0 to chapterSize - 1 take the first entry, the
// next chapter the second, and later levels the last. A public service of the level; nothing calls it on its
// own.
class SeekerSpawnManager : public eng::Component {
    ENG_CLASS(SeekerSpawnManager, eng::Component)

    int chapterSize = 5;
    std::vector<SeekerEntry> seekerPrefabs;
    eng::Ref<eng::GameObject> monsterSeekerSpawnPoint;
    bool useMonsterSeekerSpawnPointFromThisScript = true;
    eng::Ref<eng::GameObject> navMeshSurfaceOverride;
    bool findNavMeshSurface = true; // look one up in the scene when no override is given
    eng::Ref<eng::GameObject> _activeSeeker;
    std::optional<std::size_t> _activeEntry; // index into seekerPrefabs

    // The seeker for the level, or none (no level flow, the Monster role, no entries, a missing template).
    eng::GameObject* SpawnSeekerForLevel(int levelIndex, eng::GameObject* fallbackSpawnPoint);
    void DespawnActiveSeeker();
    eng::GameObject* ActiveSeekerTransform() const { return _activeSeeker.get(); }
    // The entry a level takes; chapterSize 0 or less is stored as 1 first.
    std::size_t EntryIndexForLevel(int levelIndex);

    static void bindMethods(eng::MethodTable<SeekerSpawnManager>& t);

private:
    eng::GameObject* spawnPointFor(eng::GameObject* fallback) const;
    void moveToSpawn(eng::GameObject& seeker, eng::GameObject* point);
    void setUpRoamer(eng::GameObject& seeker);
};
