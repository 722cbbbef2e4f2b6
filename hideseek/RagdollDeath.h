#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class Animator;
class Collider;
class NavAgent;
class Rigidbody;
} // namespace eng

// A room NPC's death: switches the body from animated to physical once, tells the NPC's listeners, crosses
// out its HUD icon and throws the body.
class RagdollDeath : public eng::Component {
    ENG_CLASS(RagdollDeath, eng::Component)

    eng::Ref<eng::Animator> animator; // the first animator in the object or its children when unset
    eng::Ref<eng::NavAgent> agent;    // the object's own when unset
    std::vector<eng::Ref<eng::Rigidbody>> ragdollBodies; // every body of the tree when empty
    std::vector<eng::Ref<eng::Collider>> ragdollColliders;
    eng::Ref<eng::Collider> mainCollider;   // the living body's, off while ragdolled
    eng::Ref<eng::Rigidbody> mainRigidbody; // left out of the switch
    bool isDead = false;

    void awake() override;
    void writeState(eng::StateWriter& out) const override;

    void Die(glm::vec3 hitDir, float hitForce);
    void FreezeRagdoll();
    void SetRagdoll(bool enable);
    // The body the impulse goes to: the first whose name holds "hip" in any case, else the first there is.
    eng::Rigidbody* impulseBody() const;

    static void bindMethods(eng::MethodTable<RagdollDeath>& t);
};
