#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <vector>

class AIManager;
class GameStat;

// Creates one enemy of the role's pool at level start, at the next waypoint of the registry or at a random
// enemy point of the environment, then removes itself.
class AIGenerator : public eng::Component {
    ENG_CLASS(AIGenerator, eng::Component)

    eng::Ref<GameStat> gameState;
    eng::Ref<AIManager> aIManager;
    eng::Ref<eng::GameObject> newEnemy;
    eng::Ref<eng::Component> lvlmanager; // not read

    void start() override;
    void EnemyStarting();
    void EnemyInEnvAccordingToEnv(int enemyIndex);

    static void bindMethods(eng::MethodTable<AIGenerator>& t);

private:
    void takeReferences();
    const std::vector<eng::Template>* currentPool() const;
};
