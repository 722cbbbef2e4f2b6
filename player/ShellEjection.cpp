/*
 * Runs one use of a pooled shell from ejection to return. InitializeShell refreshes the links,
 * copies the weapon's values, spins the body and starts CheckParent, which asks detachDue each
 * frame and calls detach at the first yes. Separately, update gives the shell back to the pool
 * once shellRemovalTime has passed. Both clocks count from startTime, so it has to be set before
 * the routine starts.
 */
#include "player/ShellEjection.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/OruObjectPool.h"
#include "player/PlayAudioAtPos.h"
#include "player/PlayerWeapons.h"

namespace {

constexpr float kMaxSpin = 1000.f;
constexpr float kFlipChance = 0.5f;
constexpr float kClinkVolume = 0.75f;
constexpr float kClinkMinDistance = 1.f;
constexpr float kClinkMaxDistance = 500.f;
// Used when the shell cannot reach the inventory.
constexpr float kParentTime = 0.5f;
constexpr float kBulletTimeParentTime = 0.2f;
constexpr float kDeadZoneParentTime = 0.1f;

} // namespace

void ShellEjection::bindMethods(eng::MethodTable<ShellEjection>& t) {
    ENG_BIND(t, CheckParent);
}

// Links that cannot be found again keep their value from the shell's previous use; without a
// camera control none of them changes.
void ShellEjection::findPlayer() {
    CameraControl* cam = FPSPlayer::findMainCameraControl(world());
    if (!cam) {
        return;
    }
    playerObj = cam->playerObj;
    if (playerObj) {
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
        FPSWalkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
    }
    if (cam->weaponObj) {
        PlayerWeaponsComponent = cam->weaponObj->getComponent<PlayerWeapons>();
    }
}

void ShellEjection::InitializeShell() {
    findPlayer();
    // A reused shell still carries the flags of its last flight, so both are set anew.
    parentState = true;
    soundState = true;
    // Reading the spin values again also undoes the sign flip that spin may have left in
    // shellRotateUp.
    if (const WeaponBehavior* weapon = WeaponBehaviorComponent.get()) {
        shellRotateUp = weapon->shellRotateUp;
        shellRotateSide = weapon->shellRotateSide;
        shellDuration = weapon->shellDuration;
    }
    startTime = static_cast<float>(world().time().time());
    shellRemovalTime = startTime + static_cast<float>(shellDuration);
    spin();
    // A routine left over from the last use would run beside the new one and could detach the
    // shell twice, adding the player's velocity twice.
    stopRoutine(&ShellEjection::CheckParent);
    startRoutine(&ShellEjection::CheckParent);
}

void ShellEjection::spin() {
    eng::Rigidbody* body = RigidbodyComponent.get();
    if (!body) {
        return;
    }
    eng::Random& rnd = world().random();
    // Clears the spin of the last use, then raises the speed limit before the torques are applied
    // so that it does not cap them.
    body->setAngularVelocity(glm::vec3(0.f));
    body->maxAngularVelocity = kMaxSpin;
    if (rnd.value() < kFlipChance) {
        shellRotateUp = -shellRotateUp;
    }
    const eng::Transform& t = transform();
    // The side value turns the shell about its up axis and the up value about its right axis. With
    // 0.25 for both, the impulses are 0.025 to 0.03 and 0.0625 to 0.225, the latter in either
    // direction.
    body->addTorque(t.up() * (rnd.range(0.10f, 0.12f) * shellRotateSide), eng::ForceMode::Impulse);
    body->addTorque(t.right() * (rnd.range(0.25f, 0.9f) * shellRotateUp), eng::ForceMode::Impulse);
}

eng::Routine ShellEjection::CheckParent() {
    while (!detachDue()) {
        co_await eng::nextFrame();
    }
    detach();
}

// Bullet time swaps the normal limit for its own. With the fallback times, a shell 0.3 s old is
// due in bullet time (over 0.2) but not otherwise (under 0.5).
bool ShellEjection::detachDue() const {
    const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    const float parentTime = inventory ? inventory->shellParentTime : kParentTime;
    const float btTime = inventory ? inventory->shellBtParentTime : kBulletTimeParentTime;
    const float dzTime = inventory ? inventory->shellDzParentTime : kDeadZoneParentTime;
    const float elapsed = static_cast<float>(world().time().time()) - startTime;
    const bool bulletTime = FPSPlayerComponent && FPSPlayerComponent->bulletTimeActive;
    const bool timeUp = bulletTime ? elapsed > btTime : elapsed > parentTime;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // While the player is parented, only the timer counts: aiming, switching and sprinting do not
    // cut the ride short.
    if (walker && walker->playerParented) {
        return timeUp;
    }
    if (timeUp || (dzAiming && elapsed > dzTime) || (inventory && inventory->switching)) {
        return true;
    }
    return walker && ((walker->sprintActive && !walker->cancelSprint) || (walker->prone && walker->moving));
}

// The shell flies on with what the player's body carries: all of a platform's motion, or the walk's
// horizontal part.
void ShellEjection::detach() {
    transform().setParent(nullptr);
    parentState = false;
    eng::Rigidbody* body = RigidbodyComponent.get();
    const eng::Rigidbody* player = PlayerRigidbodyComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // The shell is already free here; without all three links it just gets no extra velocity.
    if (!body || !player || !walker) {
        return;
    }
    const glm::vec3 v = player->velocity();
    // A walk at (3, -2, 1) passes on (3, 0, 1). A sprinting player who is not parented passes on
    // nothing.
    if (walker->playerParented) {
        body->addForce(v, eng::ForceMode::VelocityChange);
    } else if (!walker->sprintActive && walker->moving) {
        body->addForce(glm::vec3(v.x, 0.f, v.z), eng::ForceMode::VelocityChange);
    }
}

void ShellEjection::update() {
    if (static_cast<float>(world().time().time()) <= shellRemovalTime) {
        return;
    }
    if (OruObjectPool* pool = OruObjectPool::instance.get()) {
        pool->RecyclePooledObj(RBPoolIndex, gameObject());
    }
}

void ShellEjection::onCollisionEnter(const eng::Collision& c) {
    (void)c;
    if (!soundState || shellSounds.empty()) {
        return;
    }
    soundState = false;
    // Relies on the upper bound being left out: with 3 clips the index must be 0, 1 or 2.
    const int pick = world().random().range(0, static_cast<int>(shellSounds.size()));
    PlayAudioAtPos::PlayClipAt(shellSounds[static_cast<std::size_t>(pick)], transform().position(),
                               kClinkVolume, 1.f, 1.f, kClinkMinDistance, kClinkMaxDistance);
}
