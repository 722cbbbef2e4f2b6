#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <string>
#include <vector>

class WaypointGroup;

// The enemy points and player spawn points of one environment.
struct AIEnvironmentSpawnConfig {
    std::string name;
    eng::Ref<eng::GameObject> enemyPointsRoot;
    std::vector<eng::Ref<eng::GameObject>> enemyPoints;
    std::vector<eng::Ref<eng::GameObject>> playerSpawnPoints;
};

// The shooter enemies' pools by role and their points by environment (on "Scripts"); after each enemy's
// kill it reveals the first enemy point of the first environment.
class AIManager : public eng::Component {
    ENG_CLASS(AIManager, eng::Component)

    static inline eng::Ref<AIManager> Instance;
    static constexpr float kSpawnDelay = 4.f;

    std::vector<eng::Template> EnemiesObjects; // the pool in use
    std::vector<eng::Template> monsterEnemiesObjects;
    std::vector<eng::Template> humanEnemiesObjects;
    eng::Ref<eng::GameObject> RootObjectOfEnemyPoints;
    std::vector<eng::Ref<eng::GameObject>> EnemyPoints;
    std::vector<eng::Ref<eng::GameObject>> EnemyPoints2ndEnv;
    std::vector<eng::Ref<eng::GameObject>> EnemyPoints3rdEnv;
    std::vector<eng::Ref<eng::GameObject>> PlayerPoints3rdEnv;
    std::vector<AIEnvironmentSpawnConfig> environmentSpawnConfigs;
    std::vector<eng::Ref<WaypointGroup>> patrolWaypoints; // not read

    void awake() override;
    void start() override;

    std::vector<eng::Ref<eng::GameObject>> GetEnemyPointsForEnvironment(int envIndex) const;
    std::vector<eng::Ref<eng::GameObject>> GetPlayerSpawnPointsForEnvironment(int envIndex) const;
    void UseHumanEnemies(bool useHumans);
    void SpawnEnemy();
    void SpawnMethod();

    static void bindMethods(eng::MethodTable<AIManager>& t);

private:
    void buildEnvironmentTable();
    void fillPointsFromRoots();
    const AIEnvironmentSpawnConfig* config(int envIndex) const;
};
