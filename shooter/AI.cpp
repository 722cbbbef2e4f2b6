/*
 * Runs a shooter NPC's decisions. At short intervals think() picks a target and tests the line of
 * sight, leaving the result in target, visible_ and lastVisibleTargetPosition; update() then acts
 * on these in each frame, fighting while there is a target and patrolling otherwise. Both ways of
 * acting move through moveTo() and stand(), which share one nav agent. The player and the cover
 * objects are looked up once in start(), while the NPC's own parts are found again each time it is
 * enabled.
 */
#include "shooter/AI.h"

#include "flow/LayersAndTags.h"
#include "platform/anim/Animator.h"
#include "platform/core/StateWriter.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "shooter/CharacterDamage.h"
#include "shooter/EnemyLookAtPlayer.h"
#include "shooter/NPCAttack.h"
#include "shooter/NPCRegistry.h"
#include "shooter/WaypointGroup.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPlayerEyeShare = 0.25f; // of the player's capsule height, over its centre
constexpr float kArrived = 0.6f;
constexpr float kReplanDistance = 1.f; // a destination this close to the current one keeps the path
// Up to this many seconds are added to burstPause, so with the default 1.5 the bursts start 1.5 to
// 2 seconds apart and a group does not fire in step.
constexpr float kBurstJitter = 0.5f;
constexpr float kFreshHit = 0.25f; // seconds: a hit this recent sends the NPC to cover
constexpr float kTurnSpeed = 8.f;
constexpr int kSightSteps = 4; // own colliders a sight ray may pass before it gives up
constexpr float kStepPast = 0.01f;

bool partOf(const eng::Transform& t, const eng::GameObject& obj) {
    return &t == &obj.transform() || t.isChildOf(obj.transform());
}

} // namespace

void AI::bindMethods(eng::MethodTable<AI>& t) {
    ENG_BIND(t, StopWalk);
}

void AI::onEnable() {
    findOwnParts();
    // Enemies built before their environment scene would stand off a mesh that is not there yet.
    if (agent && agent->enabled() && !world().system<eng::NavMesh>().hasMesh()) {
        // The flag marks an agent that was switched off here, so update() turns back on just this
        // one and leaves alone an agent disabled for another reason.
        agent->setEnabled(false);
        agentWaitsForMesh_ = true;
    }
    if (!AnimatorComponent) {
        AnimatorComponent = gameObject().getComponentInChildren<eng::Animator>(eng::Include::Inactive);
    }
    if (!NPCRegistryComponent) {
        NPCRegistryComponent = world().findObjectOfType<NPCRegistry>();
    }
    if (NPCRegistryComponent) {
        NPCRegistryComponent->Register(*this);
    }
}

// Also before the first frame: a copy made from a template is enabled while its tree is being built.
void AI::findOwnParts() {
    NPCAttackComponent = getComponent<NPCAttack>();
    CharacterDamageComponent = getComponent<CharacterDamage>();
    agent = getComponent<eng::NavAgent>();
    // Both onEnable() and start() come through here; without the clear each collider would be
    // listed twice.
    colliders.clear();
    for (eng::Collider* c : gameObject().getComponentsInChildren<eng::Collider>(eng::Include::Inactive)) {
        colliders.emplace_back(c);
    }
}

void AI::onDisable() {
    if (NPCRegistryComponent) {
        NPCRegistryComponent->Unregister(*this);
    }
}

void AI::start() {
    // Looked up a second time because parts may have been added to the object after it was
    // enabled.
    findOwnParts();
    findPlayer();
    for (eng::GameObject* cover : world().findAllWithTag(tags::EnemyCover)) {
        covers_.emplace_back(cover);
    }
    // A zero vector means that no start position was given. One set by the spawner before this
    // point is kept.
    if (startPosition == glm::vec3(0.f)) {
        startPosition = transform().position();
    }
    patrolIndex_ = firstWaypoint;
    // The first look falls at a random moment within one interval, so NPCs started in the same
    // frame do not all cast their sight rays in the same later frames.
    nextThink_ = world().time().time() + world().random().range(0.f, thinkInterval);
}

// With no player in the scene the references stay empty, and pickTarget() and updateBehind() test
// playerObj before they use it.
void AI::findPlayer() {
    const FPSPlayer* player = world().findObjectOfType<FPSPlayer>();
    if (!player) {
        return;
    }
    playerObj = &player->gameObject();
    playerTransform = playerObj;
    FPSWalker = player->FPSWalkerComponent
                    ? player->FPSWalkerComponent
                    : eng::Ref<FPSRigidBodyWalker>(playerObj->getComponent<FPSRigidBodyWalker>());
    PlayerWeaponsComponent = player->PlayerWeaponsComponent;
}

void AI::update() {
    if (agentWaitsForMesh_ && agent && world().system<eng::NavMesh>().hasMesh()) {
        agentWaitsForMesh_ = false;
        agent->setEnabled(true);
    }
    const double now = world().time().time();
    if (now >= nextThink_) {
        // Counted from now and not from the missed due time, so a long frame leads to one look
        // instead of a run of late ones.
        nextThink_ = now + thinkInterval;
        think(now);
    }
    if (target) {
        fight(now);
    } else {
        patrol();
    }
}

void AI::writeState(eng::StateWriter& out) const {
    out.write("target", target ? target->name() : std::string());
    out.write("walkOnPatrol", walkOnPatrol);
    out.write("isCrouchState", isCrouchState);
    out.write("damaged", damaged);
}

// ---------------------------------------------------------------- perception

void AI::think(double now) {
    (void)now;
    pickTarget();
    updateBehind();
}

// For an NPC target the point lies at 80% of its eye height: 1.6 gives 1.28 above its position, so
// the sight ray does not run along the ground.
glm::vec3 AI::targetPosition() const {
    if (TargetAIComponent) {
        return TargetAIComponent->transform().position() +
               glm::vec3(0.f, TargetAIComponent->eyeHeight * 0.8f, 0.f);
    }
    return target ? target->transform().position() : lastVisibleTargetPosition;
}

void AI::pickTarget() {
    // silence() disables a brain, so a dead or burning opponent is let go here. The same look then
    // goes on below to choose again.
    if (TargetAIComponent && (!TargetAIComponent->enabled() || !TargetAIComponent->isActiveAndEnabled())) {
        TargetAIComponent.reset();
        target.reset();
    }
    if (TargetAIComponent) {
        target = &TargetAIComponent->gameObject();
        const glm::vec3 at = targetPosition();
        visible_ = sees(*target, at);
        if (visible_) {
            lastVisibleTargetPosition = TargetAIComponent->transform().position();
        }
        // An NPC target comes before the player. It is kept while out of sight, and fight() then
        // runs to the place where it was last seen.
        return;
    }
    // A squad teammate fights only the NPCs it is set on or shot by, never the player.
    if (!isEnemy) {
        target.reset();
        visible_ = false;
        return;
    }
    const FPSPlayer* player = playerObj ? playerObj->getComponent<FPSPlayer>() : nullptr;
    if (!player || player->hitPoints < 1.f) {
        target.reset();
        visible_ = false;
        return;
    }
    const glm::vec3 at = playerObj->transform().position();
    const float d = glm::distance(transform().position(), at);
    // An existing target counts as noticed, so the player is not lost by stepping back out of
    // listenRange. With listenRange 10 and attackRange 30, a player 20 away goes unnoticed at
    // first, but can still be seen at 20 once targeted.
    const bool noticed = d <= listenRange || damaged || huntPlayer || target;
    visible_ = noticed && d <= attackRange && sees(*playerObj, at);
    if (visible_) {
        target = playerObj;
        // A capsule 2 high gives 0.5 above its centre; without a capsule the height is zero.
        targetEyeHeight =
            FPSWalker && FPSWalker->capsule ? kPlayerEyeShare * FPSWalker->capsule->height : 0.f;
        lastVisibleTargetPosition = at;
    } else if ((damaged || huntPlayer) && !target) {
        // A hit or hunting NPC goes for the player without seeing them. The place is stored once,
        // when the target is first set; after that only a clear sight updates it, so the NPC does
        // not track the player through walls.
        target = playerObj;
        lastVisibleTargetPosition = at;
    }
}

// A ray from the eyes that reaches `other` first, passing the NPC's own colliders.
bool AI::sees(const eng::GameObject& other, glm::vec3 at) const {
    glm::vec3 from = transform().position() + glm::vec3(0.f, eyeHeight, 0.f);
    eng::Physics& physics = world().system<eng::Physics>();
    // Each pass either decides or steps just past one of the NPC's own colliders and casts again
    // from there. A fourth own collider in a row ends the look as not seen.
    for (int step = 0; step < kSightSteps; ++step) {
        const glm::vec3 to = at - from;
        const float dist = glm::length(to);
        if (dist <= kStepPast) {
            return true;
        }
        eng::RaycastHit hit;
        if (!physics.raycast(from, to / dist, dist, hit, searchMask, eng::QueryTriggers::Ignore)) {
            return true; // nothing stands between
        }
        const eng::Transform* t = hit.collider ? &hit.collider->transform() : nullptr;
        if (!t) {
            return false;
        }
        if (partOf(*t, other)) {
            return true;
        }
        if (!partOf(*t, gameObject())) {
            return false;
        }
        from = hit.point + (to / dist) * kStepPast;
    }
    return false;
}

void AI::updateBehind() {
    if (!playerObj) {
        playerIsBehind = false;
        return;
    }
    const glm::vec3 to = playerObj->transform().position() - transform().position();
    const glm::vec3 flat(to.x, 0.f, to.z);
    // The height difference is dropped and squared lengths are compared: a player 2 away gives 4,
    // within the 6.25 of the default 2.5. A negative dot product means more than 90 degrees off
    // the facing direction.
    playerIsBehind =
        glm::length2(flat) <= behindDistance * behindDistance && glm::dot(transform().forward(), flat) < 0.f;
}

// ---------------------------------------------------------------- acting

void AI::fight(double now) {
    if (inCover_ && now > coverUntil_) {
        inCover_ = false;
    }
    // Tested only outside cover, so hits taken there do not lengthen the stay. If no cover is
    // near, inCover_ stays false and the fight goes on below.
    if (!inCover_ && now - attackedTime < kFreshHit) {
        seekCover();
    }
    const float d = glm::distance(transform().position(), lastVisibleTargetPosition);
    if (visible_ && d <= shootRange) {
        // In cover the agent is not stopped, as it may still be running there; the NPC turns and
        // fires on the way.
        if (!inCover_) {
            stand();
        }
        faceTarget();
        if (now >= nextBurst_ && NPCAttackComponent && NPCAttackComponent->enabled()) {
            NPCAttackComponent->Fire();
            nextBurst_ = now + burstPause + world().random().range(0.f, kBurstJitter);
        }
        return;
    }
    // Chasing during cover time would overwrite the path to the cover.
    if (!inCover_) {
        moveTo(lastVisibleTargetPosition, runSpeed);
    }
}

void AI::seekCover() {
    const glm::vec3 at = transform().position();
    const eng::GameObject* best = nullptr;
    // Starting from the squared radius rules out covers at or beyond it. With radius 12 the limit
    // is 144, and a cover 5 away (25) beats one 9 away (81).
    float bestDist = coverSearchRadius * coverSearchRadius;
    for (const eng::Ref<eng::GameObject>& cover : covers_) {
        if (!cover || !cover->activeInHierarchy()) {
            continue;
        }
        const float d = glm::length2(cover->transform().position() - at);
        if (d < bestDist) {
            bestDist = d;
            best = cover.get();
        }
    }
    if (!best) {
        return;
    }
    inCover_ = true;
    // The time runs from the decision, so the way to the cover uses up part of it.
    coverUntil_ = world().time().time() + coverTime;
    moveTo(best->transform().position(), runSpeed);
}

void AI::patrol() {
    const WaypointGroup* group = waypointGroup.get();
    if (!walkOnPatrol || !group) {
        stand();
        return;
    }
    // An empty wayPoints list means that the group's child objects are the waypoints, in their
    // order.
    const std::size_t n =
        group->wayPoints.empty() ? group->gameObject().children().size() : group->wayPoints.size();
    if (n == 0) {
        stand();
        return;
    }
    // The modulo takes in a first index past the end: index 4 in a group of four becomes 0. A
    // negative index also starts at 0.
    const auto i = static_cast<std::size_t>(patrolIndex_ < 0 ? 0 : patrolIndex_) % n;
    const eng::GameObject* point =
        group->wayPoints.empty() ? group->gameObject().children()[i] : group->wayPoints[i].get();
    if (!point) {
        patrolIndex_ = static_cast<int>((i + 1) % n);
        return;
    }
    const glm::vec3 at = point->transform().position();
    const glm::vec3 flat = at - transform().position();
    // Measured flat, so a waypoint placed above or below the ground can still be reached.
    if (glm::length2(glm::vec2(flat.x, flat.z)) <= kArrived * kArrived) {
        patrolIndex_ = static_cast<int>((i + 1) % n);
        return;
    }
    moveTo(at, walkSpeed);
}

void AI::moveTo(glm::vec3 at, float speed) {
    eng::NavAgent* a = agent.get();
    // Off the mesh (placed where it has none) the NPC stands and fights from there.
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) {
        return;
    }
    // Set even when the path is kept, so a change between walking and running takes effect on the
    // way.
    a->speed = speed;
    if (a->isStopped()) {
        a->setStopped(false);
    }
    // Callers repeat this in each frame; a new path is requested only when there is none or the
    // goal has moved by more than kReplanDistance.
    if (!a->hasPath() || glm::length2(a->destination() - at) > kReplanDistance * kReplanDistance) {
        a->setDestination(at);
    }
}

void AI::stand() {
    eng::NavAgent* a = agent.get();
    if (a && a->isActiveAndEnabled() && !a->isStopped()) {
        a->setStopped(true);
    }
}

void AI::faceTarget() {
    turnTowardFlat(transform(), lastVisibleTargetPosition - transform().position(),
                   kTurnSpeed * world().time().deltaTime());
}

void AI::silence() {
    if (NPCAttack* gun = NPCAttackComponent.get()) {
        if (gun->muzzleFlash) {
            gun->muzzleFlash->setActive(false);
        }
        gun->setEnabled(false);
    }
    stopAllRoutines();
    if (agent) {
        agent->setEnabled(false);
    }
    // Besides ending update(), this is what makes other NPCs drop this one as their target in
    // pickTarget().
    setEnabled(false);
}

void AI::StopWalk() {
    // The brain stays enabled and moveTo() may start the agent again, so the speeds must be zero
    // as well for the NPC to stay in place.
    runSpeed = walkSpeed = walkAnimSpeed = runAnimSpeed = 0.f;
    if (agent && agent->isActiveAndEnabled()) {
        agent->setStopped(true);
    }
    walkOnPatrol = false;
    if (NPCAttack* gun = NPCAttackComponent.get()) {
        gun->fireRate = 100.f;
        if (gun->muzzleFlash) {
            // At zero scale the flash stays unseen even if it is set active again.
            gun->muzzleFlash->transform().setLocalScale(glm::vec3(0.f));
        }
    }
    stopAllRoutines();
}
