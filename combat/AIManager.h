#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <vector>

// The shooter enemies' pools and points. For now only what the level start and the level root read.
class AIManager : public eng::Component {
    ENG_CLASS(AIManager, eng::Component)

    static inline eng::Ref<AIManager> Instance;

    // Enemy templates: the pool in use, and the pools of the two roles.
    std::vector<eng::Template> EnemiesObjects;
    std::vector<eng::Template> monsterEnemiesObjects;
    std::vector<eng::Template> humanEnemiesObjects;
    std::vector<eng::Ref<eng::GameObject>> PlayerPoints3rdEnv;

    // The player's spawn points of an environment; the per-environment table comes with the enemy work.
    std::vector<eng::Ref<eng::GameObject>> GetPlayerSpawnPointsForEnvironment(int envIndex) const {
        (void)envIndex;
        return PlayerPoints3rdEnv;
    }
};
