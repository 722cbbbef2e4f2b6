/*
 * Each frame the distance to the player decides between chase and roam, and the outcome is
 * reported to the game manager connector. The player is taken from that connector once, in start,
 * so it has to be known there by then. A blow sets isDead and a freeze sets isFrozen; either one
 * makes update return before it moves or reports anything. The walking and running flags of the
 * animator go through setMoveBools, which tolerates a missing animator.
 */
#include "hideseek/ScaryVorkelAI.h"

#include "hideseek/VorkelGameManagerConnector.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"

#include <glm/geometric.hpp>

namespace {

constexpr const char* kWalkingBool = "IsWalking";
constexpr const char* kRunningBool = "IsRunning";
constexpr const char* kAttackTrigger = "Attack";

constexpr float kRoamRadius = 15.f;
constexpr float kRoamArrival = 0.5f;
constexpr float kWalkingSpeedSq = 0.1f;

} // namespace

void ScaryVorkelAI::bindMethods(eng::MethodTable<ScaryVorkelAI>& t) {
    ENG_BIND(t, SetFrozenState);
}

void ScaryVorkelAI::awake() {
    agent = eng::Ref<eng::NavAgent>(getComponent<eng::NavAgent>());
    animator = eng::Ref<eng::Animator>(getComponent<eng::Animator>());
}

void ScaryVorkelAI::start() {
    if (VorkelGameManagerConnector* connector = VorkelGameManagerConnector::Instance.get()) {
        player = connector->GetPlayerTransform();
    }
    // A connector without its player root leaves the monster as blind as no connector at all.
    if (!player) {
        eng::logError("Player not found! Assign Player Root in VorkelGameManagerConnector.");
    }
    if (agent) {
        agent->speed = walkSpeed;
    }
    setMoveBools(false, false);
}

void ScaryVorkelAI::update() {
    if (isFrozen || isDead || !player) {
        return;
    }
    const float d = glm::distance(transform().position(), player->transform().position());
    // The range is inclusive: with the default of 20, a player exactly 20 away is chased and one
    // at 20.1 is not.
    chasing_ = d <= detectionRange;
    if (chasing_) {
        chase(d);
    } else {
        roam();
    }
    if (VorkelGameManagerConnector* connector = VorkelGameManagerConnector::Instance.get()) {
        connector->PlayerInDanger(chasing_);
    }
}

void ScaryVorkelAI::chase(float distance) {
    if (agent) {
        agent->setStopped(false);
        agent->speed = runSpeed;
        // Set anew every frame, so the path follows a player who keeps moving.
        agent->setDestination(player->transform().position());
    }
    setMoveBools(true, true);
    if (distance <= attackRange && world().time().time() >= nextAttack) {
        strike();
    }
}

// One blow ends the chase: the monster stands for good.
void ScaryVorkelAI::strike() {
    nextAttack = world().time().time() + static_cast<double>(attackCooldown);
    if (agent) {
        // chase has set a destination earlier in this same frame; without the stop the agent would
        // go on walking to it.
        agent->setStopped(true);
    }
    setMoveBools(false, false);
    if (animator) {
        animator->setTrigger(kAttackTrigger);
    }
    if (VorkelGameManagerConnector* connector = VorkelGameManagerConnector::Instance.get()) {
        connector->PlayerKilled(player.get());
    }
    isDead = true;
}

void ScaryVorkelAI::roam() {
    if (!agent) {
        setMoveBools(false, false);
        return;
    }
    agent->speed = walkSpeed;
    // A path left over from a chase is walked to its end first, now at walking speed, and only
    // then is a random point picked.
    if (!agent->hasPath() || agent->remainingDistance() < kRoamArrival) {
        const glm::vec3 here = transform().position();
        const glm::vec3 ball = world().random().insideUnitSphere();
        // Only x and z are scattered and the height stays: ball.x = 0.4 moves the target 6 units
        // along x.
        const glm::vec3 target{here.x + ball.x * kRoamRadius, here.y, here.z + ball.z * kRoamRadius};
        eng::NavHit hit;
        if (world().system<eng::NavMesh>().samplePosition(target, kRoamRadius, hit, eng::NavMesh::AllAreas)) {
            agent->setDestination(hit.position);
        }
    }
    const glm::vec3 v = agent->velocity();
    // The limit is a squared speed, so 0.1 means about 0.32 units per second; slower than that
    // shows as standing.
    setMoveBools(agent->hasPath() && glm::dot(v, v) > kWalkingSpeedSq, false);
}

void ScaryVorkelAI::SetFrozenState(bool frozen) {
    isFrozen = frozen;
    if (!frozen) {
        if (agent) {
            agent->setStopped(false);
        }
        if (animator) {
            animator->speed = 1.f;
        }
        return;
    }
    if (agent) {
        agent->setStopped(true);
        // With the path gone, roam picks a fresh point after the thaw instead of resuming the old
        // one.
        agent->resetPath();
    }
    setMoveBools(false, false);
    if (animator) {
        animator->speed = 0.f;
    }
    if (VorkelGameManagerConnector* connector = VorkelGameManagerConnector::Instance.get()) {
        // update returns early while frozen and would leave the last danger report standing, so it
        // is withdrawn here.
        connector->PlayerInDanger(false);
    }
}

void ScaryVorkelAI::setMoveBools(bool walking, bool running) {
    if (!animator) {
        return;
    }
    animator->setBool(kWalkingBool, walking);
    animator->setBool(kRunningBool, running);
}

void ScaryVorkelAI::writeState(eng::StateWriter& out) const {
    // chasing_ keeps its last value once update stops acting, so a dead or frozen monster is
    // masked out.
    out.write("chasing", chasing_ && !isDead && !isFrozen);
    out.write("struck", isDead);
    out.write("frozen", isFrozen);
    out.write("nextAttack", static_cast<float>(nextAttack));
}
