/*
 * Swaps a character from animated to physical by turning its kinematic rigidbodies dynamic. awake
 * fills the references left unset and puts the parts in the living state; Die then runs at most
 * one time, shuts down what drives the body, releases the parts and pushes one of them. The push
 * has to follow SetRagdoll, which zeroes the velocities of the parts it switches.
 */
#include "hideseek/RagdollDeath.h"

#include "hideseek/RoomWorkNPC_AI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr float kLift = 0.2f; // the body is always thrown a little upwards
constexpr float kNoLength = 0.00001f;

bool nameHoldsHip(const std::string& name) {
    std::string lower = name;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII names.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("hip") != std::string::npos;
}

template <class T> std::vector<eng::Ref<T>> refsOf(const std::vector<T*>& all) {
    return {all.begin(), all.end()};
}

} // namespace

void RagdollDeath::bindMethods(eng::MethodTable<RagdollDeath>& t) {
    ENG_BIND(t, FreezeRagdoll);
}

void RagdollDeath::awake() {
    if (!animator) {
        animator = gameObject().getComponentInChildren<eng::Animator>(eng::Include::Inactive);
    }
    if (!agent) {
        agent = getComponent<eng::NavAgent>();
    }
    if (ragdollBodies.empty()) {
        ragdollBodies = refsOf(gameObject().getComponentsInChildren<eng::Rigidbody>(eng::Include::Inactive));
    }
    if (ragdollColliders.empty()) {
        ragdollColliders =
            refsOf(gameObject().getComponentsInChildren<eng::Collider>(eng::Include::Inactive));
    }
    SetRagdoll(false);
}

void RagdollDeath::Die(glm::vec3 hitDir, float hitForce) {
    if (isDead) {
        return;
    }
    // Set before OnDead is raised, so a listener that calls Die again returns at the check above.
    isDead = true;
    if (RoomWorkNPC_AI* npc = getComponent<RoomWorkNPC_AI>()) {
        npc->OnDead.raise(npc);
        if (eng::Image* cross = npc->UiIconRef.crossImg.get()) {
            cross->gameObject().setActive(true);
        }
        npc->setEnabled(false);
    }
    if (agent) {
        agent->setEnabled(false);
    }
    if (animator) {
        animator->setEnabled(false);
    }
    SetRagdoll(true);
    eng::Rigidbody* body = impulseBody();
    if (!body) {
        return;
    }
    // The vertical part of hitDir is replaced by kLift, so a hit from above still lifts the body.
    // For hitDir (0, -3, 1) flat is (0, 0.2, 1), its length about 1.02, and a force of 6 gives an
    // impulse near (0, 1.18, 5.88). A zero hitDir throws straight up.
    const glm::vec3 flat{hitDir.x, kLift, hitDir.z};
    const float len = glm::length(flat);
    const glm::vec3 dir = len > kNoLength ? flat / len : glm::vec3(0.f);
    body->addForce(dir * hitForce, eng::ForceMode::Impulse);
}

eng::Rigidbody* RagdollDeath::impulseBody() const {
    eng::Rigidbody* first = nullptr;
    for (const eng::Ref<eng::Rigidbody>& ref : ragdollBodies) {
        eng::Rigidbody* body = ref.get();
        if (!body) {
            continue;
        }
        if (nameHoldsHip(body->name())) {
            return body;
        }
        if (!first) {
            first = body;
        }
    }
    // Null when no listed body is left; Die then ends without a push, the rest of the death being
    // done already.
    return first;
}

void RagdollDeath::SetRagdoll(bool enable) {
    for (const eng::Ref<eng::Rigidbody>& ref : ragdollBodies) {
        eng::Rigidbody* body = ref.get();
        if (!body || body == mainRigidbody.get()) {
            continue;
        }
        body->isKinematic = !enable;
        // Alive, a part only follows the animation and is hit by rays: it needs no pairs.
        body->queryOnlyWhenKinematic = true;
        body->useGravity = enable;
        body->setVelocity(glm::vec3(0.f));
        body->setAngularVelocity(glm::vec3(0.f));
    }
    if (mainCollider) {
        mainCollider->setEnabled(!enable);
    }
}

// Stops the parts where they lie; gravity flags and mainCollider keep their ragdoll settings.
void RagdollDeath::FreezeRagdoll() {
    for (const eng::Ref<eng::Rigidbody>& ref : ragdollBodies) {
        if (ref) {
            ref->isKinematic = true;
        }
    }
}
