#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <vector>

// Brings a replacement tactical agent 5 s after each kill, at the first "EnemyPoint" found, which it uses up.
class CreateNewEnemyForPlayer : public eng::Component {
    ENG_CLASS(CreateNewEnemyForPlayer, eng::Component)

    static constexpr int kTemplates = 4;
    static constexpr float kDelay = 5.f;

    std::vector<eng::Template> EnemyToInstantite;
    std::vector<eng::Ref<eng::GameObject>> EnemyPoints;
    eng::Ref<eng::GameObject> Player_;
    std::vector<float> Distances;
    float Min = 0.f;
    bool flag = true;
    eng::Ref<eng::GameObject> PositionToInstantiateEnemy;
    int a = 0;

    void InstantiateEnemy(int EnemyNumber);
    void InstantiateEnemy2();

    static void bindMethods(eng::MethodTable<CreateNewEnemyForPlayer>& t);

private:
    void markAt(eng::GameObject& point);
};
