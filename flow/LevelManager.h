#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

namespace eng {
class Collider;
}

class FleeAISpawner;
class GameStat;
class LevelSceneContext;
class WaypointGroup;

// One level's root: places the player at the role's spawn point, reveals the next shooter enemy each time one
// dies, registers the enemies' waypoint groups and, once the environment has bound itself, spawns the fleeing
// room NPCs for the role.
class LevelManager : public eng::Component {
    ENG_CLASS(LevelManager, eng::Component)

    int TotalEnemies = 0;
    std::vector<eng::Ref<eng::GameObject>> Points; // every "EnemyPoint", found before the first frame
    eng::Ref<eng::GameObject> PlayerObject;        // the player's root
    eng::Ref<eng::GameObject> PlayerSpawnPosition; // fallback spawn point
    eng::Ref<eng::GameObject> SeekerSpawnPoint;
    eng::Ref<eng::GameObject> navMeshSurface;
    eng::Ref<FleeAISpawner> fleeSpawner;
    std::vector<eng::Ref<eng::GameObject>> fleeSpawnPoints;
    std::vector<eng::Ref<eng::GameObject>> fleeWorkPoints;
    eng::Ref<eng::Collider> fleeRoomVolume;
    eng::Ref<LevelSceneContext> _levelContext;
    bool forcePlayerSpawnPosition = false;
    eng::Ref<eng::GameObject> parrentObject;
    bool useWaypointGroups = false;
    bool autoDiscoverWaypointGroups = true;
    std::vector<eng::Ref<WaypointGroup>> waypointGroups;

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void BindLevelContext(LevelSceneContext* ctx);
    void ActivateFirstOfPoints();
    void ActivateFirstInactiveChild();
    void SpawnSeeker();
    void DelayedSpawnSeekerAndFlee();
    void PlacePlayerAt(eng::GameObject* t);
    // The player's spawn point now: the bound environment's for the saved role, else an enemy manager's
    // environment point, else PlayerSpawnPosition.
    eng::GameObject* ResolvePlayerSpawn();

    static void bindMethods(eng::MethodTable<LevelManager>& t);

private:
    void placePlayer(eng::GameObject* t);
    void spawnRoomNpcs();
    void registerWaypointGroups();
    static void activateFirstInactiveChildOf(eng::GameObject& parent);

    eng::Ref<GameStat> listeningTo_; // whose OnEnemyDie this root listens to
};
