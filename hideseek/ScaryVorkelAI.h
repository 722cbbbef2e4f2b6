#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Animator;
class NavAgent;
} // namespace eng

// The ape monster of the chase scene: roams the navigation mesh, runs at the player inside its detection
// range and kills with one blow at close range, after which it does nothing more.
class ScaryVorkelAI : public eng::Component {
    ENG_CLASS(ScaryVorkelAI, eng::Component)

    static void bindMethods(eng::MethodTable<ScaryVorkelAI>& t);

    float detectionRange = 20.f;
    float attackRange = 2.f;
    float attackCooldown = 1.f;
    float walkSpeed = 2.5f;
    float runSpeed = 6.f;

    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::GameObject> player; // its transform is where the player stands
    double nextAttack = 0.0;
    bool isFrozen = false;
    bool isDead = false;

    void SetFrozenState(bool frozen);

    void update() override;
    void writeState(eng::StateWriter& out) const override;

protected:
    void awake() override;
    void start() override;

private:
    void chase(float distance);
    void strike();
    void roam();
    void setMoveBools(bool walking, bool running);

    bool chasing_ = false; // what the last acting frame did, for the state file
};
