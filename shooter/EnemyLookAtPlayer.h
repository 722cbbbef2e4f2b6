#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class Transform;
}

// Turns `t` about the vertical axis toward looking along `direction` (flattened), by the share `amount`;
// a (nearly) vertical or zero direction leaves it.
void turnTowardFlat(eng::Transform& t, glm::vec3 direction, float amount);

// Turns its object toward the player about the vertical axis.
class EnemyLookAtPlayer : public eng::Component {
    ENG_CLASS(EnemyLookAtPlayer, eng::Component)

    std::string playerTag = "Player"; // not read
    float rotationSpeed = 5.f;
    eng::Ref<eng::GameObject> player;

    void update() override;
};

// A marker: looked for by other components, no behaviour of its own.
class CheckIfEnemyIsAliveForAutoDetection : public eng::Component {
    ENG_CLASS(CheckIfEnemyIsAliveForAutoDetection, eng::Component)
};
