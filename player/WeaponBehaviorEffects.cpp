// The weapon's visual effects: the muzzle flash and light that fade out after each gun shot, the puff of
// muzzle smoke, barrel smoke after a run of shots, a tracer along each pellet and the ejected shell casing.
#include "player/WeaponBehavior.h"

#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothMouseLook.h"

#include <algorithm>

namespace {

// A shot releases short routines that switch on the flash, light, smoke, tracers and a shell, and
// a separate per-frame pass fades the flash and light out again. The two sides meet in shared
// members: the flash colour's alpha, the light's intensity and the chosen muzzle renderer. The
// routines can wait many frames before they act, so they read the view and test the camera after
// the wait, not before it. The renderers and the light must be looked up before the muzzle is
// hidden or faded.
constexpr const char* kTint = "_TintColor";
constexpr float kMuzzleLightIntensity = 8.f;
constexpr float kFlashAlphaLow = 0.4f;
constexpr float kFlashAlphaHigh = 0.5f;
constexpr float kFullTurn = 360.f;
constexpr float kBarrelSmokeDelay = 0.45f;
constexpr float kFiringPause = 0.1f; // barrel smoke waits while the last shot is this fresh
constexpr float kLargeShell = 3.f;
constexpr float kLargeShellScaleTP = 0.65f;
constexpr float kSmallShellScaleTP = 1.5f;
constexpr float kSmallShellForceTP = 1.5f;
constexpr float kShellSpinLimit = 1000.f;

void setTint(eng::Renderer& renderer, glm::vec4 color) {
    if (eng::MaterialPtr m = renderer.material()) {
        m->setColor(kTint, color);
    }
}

// A system's constant rate, all at once.
void emitBurst(eng::ParticleSystem& system) {
    // The per-second rate serves as a particle count: a rate of 20 gives 20 particles in this one
    // call, whatever the frame time.
    system.emit(eng::math::roundToInt(system.emission.rateOverTime));
}

} // namespace

// ---------------------------------------------------------------- set-up

void WeaponBehavior::findMuzzleParts() {
    if (muzzleFlash) {
        FPmuzzleRenderer = muzzleFlash->getComponent<eng::Renderer>();
        // The flash turns about its own forward axis from a neutral pose.
        muzzleFlash->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (muzzleLightObj) {
        muzzleLightComponent = muzzleLightObj->getComponent<eng::Light>();
    }
    if (muzzleSmokeParticles) {
        muzzleSmokeComponent = muzzleSmokeParticles->gameObject().getComponent<eng::Renderer>();
    }
    // Only logged: SpawnShell ends by itself when it gets no eject point, before it takes anything
    // from the pool.
    if (spawnShell && !shellEjectPosition) {
        eng::logWarningF("WeaponBehavior on '{}': spawnShell without a shellEjectPosition; no shells are "
                         "ejected in first person",
                         name());
    }
}

// Nothing shows until the first shot; the flash keeps the tint its material was made with.
void WeaponBehavior::hideMuzzleFlash() {
    if (!isGun()) {
        return;
    }
    if (FPmuzzleRenderer) {
        FPmuzzleRenderer->setEnabled(false);
        // The alpha read here starts no fade, because fadeMuzzleFlash skips a disabled renderer,
        // and showMuzzleFlash replaces the whole colour at the next shot.
        if (eng::MaterialPtr m = FPmuzzleRenderer->material()) {
            muzzleFlashColor = m->getColor(kTint);
        }
    }
    setEnabledIfSet(TPmuzzleRenderer, false);
    setEnabledIfSet(muzzleLightComponent, false);
}

// ---------------------------------------------------------------- every frame

void WeaponBehavior::updateMuzzleEffects() {
    const bool tp = thirdPerson();
    // Comes before the early return, so that in third person the first-person flash is hidden even
    // for an unarmed or dead player.
    chooseMuzzleRenderer(tp);
    if (unarmed || hitPoints() <= 0.f) {
        return;
    }
    // showMuzzleFlash turns this object on at a shot, and the next of these updates in third
    // person turns it off again.
    if (tp) {
        setActiveIfSet(MuzzleParticleTP, false);
    }
    fadeMuzzleFlash();
    fadeMuzzleLight(tp);
}

// Picks the renderer for the current view and stores it for fadeMuzzleFlash and rollMuzzleFlash.
// The result is null when that view has no renderer, so callers must test it.
eng::Renderer* WeaponBehavior::chooseMuzzleRenderer(bool tp) {
    if (tp) {
        muzzleRendererComponent = TPmuzzleRenderer;
        setEnabledIfSet(FPmuzzleRenderer, false);
    } else {
        muzzleRendererComponent = FPmuzzleRenderer;
    }
    return muzzleRendererComponent.get();
}

void WeaponBehavior::fadeMuzzleFlash() {
    eng::Renderer* renderer = muzzleRendererComponent.get();
    if (!muzzleFlash || !renderer || !renderer->enabled()) {
        return;
    }
    if (muzzleFlashColor.a > 0.f) {
        // The fade is linear and independent of the frame rate: with a reduction of 4 per second,
        // an alpha of 0.5 is gone after 0.125 seconds. The clamp keeps a long frame from writing a
        // negative alpha into the material.
        muzzleFlashColor.a =
            std::max(muzzleFlashColor.a - muzzleFlashReduction * world().time().deltaTime(), 0.f);
        setTint(*renderer, muzzleFlashColor);
    }
    // Tested after the subtraction, so the flash goes off in the same frame in which its alpha
    // reaches zero. The disabled renderer then makes later calls return early.
    if (muzzleFlashColor.a <= 0.f) {
        renderer->setEnabled(false);
        setActiveIfSet(MuzzleParticle, false);
    }
}

void WeaponBehavior::fadeMuzzleLight(bool tp) {
    eng::Light* light = muzzleLightComponent.get();
    if (!muzzleLightObj || !light) {
        return;
    }
    if (tp) {
        light->setEnabled(false);
        light->intensity = 0.f;
        return;
    }
    if (!light->enabled()) {
        return;
    }
    // The light holds its full intensity until the delay since the shot has passed, then falls
    // linearly: from 8, with a reduction of 100 per second, it takes 0.08 seconds to go out.
    if (now() - shootStartTime > muzzleLightDelay) {
        light->intensity -= muzzleLightReduction * world().time().deltaTime();
    }
    if (light->intensity <= 0.f) {
        light->setEnabled(false);
    }
}

// ---------------------------------------------------------------- shared reads

// While the effects may not run in third person and no reload runs, they wait.
bool WeaponBehavior::effectsHeldBack() const {
    // In first person this is false at once, so switching the view also ends a wait.
    return !muzzActive && thirdPerson() && !reloading();
}

bool WeaponBehavior::zoomed() const {
    return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

bool WeaponBehavior::underWater() const {
    return FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
}

// A point in front of the camera: `offset` along its right and up axes (each when asked) and along the
// weapon's look direction, plus the smoke's forward distance.
glm::vec3 WeaponBehavior::cameraOffset(glm::vec3 offset, bool sideways, bool upward) const {
    // The camera is not tested here: each caller must have checked mainCamTransform, and again
    // after any wait.
    const eng::Transform& cam = mainCamTransform->transform();
    glm::vec3 at = cam.position() + cam.forward() * smokeForward + weaponLookDirection * offset.z;
    if (sideways) {
        at += cam.right() * offset.x;
    }
    if (upward) {
        at += cam.up() * offset.y;
    }
    return at;
}

// Searches the world on each call and keeps nothing. The result can be null, which SpawnShell and
// launchProjectile both check.
WeaponObjectPool* WeaponBehavior::objectPool() const {
    return world().findObjectOfType<WeaponObjectPool>();
}

// ---------------------------------------------------------------- the muzzle flash

eng::Routine WeaponBehavior::MuzzFlash() {
    if (!muzzleFlash) {
        co_return;
    }
    while (effectsHeldBack()) {
        co_await eng::nextFrame();
    }
    // The flash may be gone after the wait.
    if (!mainCamTransform || !muzzleFlash) {
        co_return;
    }
    const bool tp = thirdPerson();
    // Under water the light and the smoke puff are left out, but the flash still shows, in the
    // water tint.
    if (!underWater()) {
        lightMuzzle(tp);
        puffMuzzleSmoke(tp);
    }
    startBarrelSmokeIfDue();
    // Must come before the roll, which in third person turns the renderer chosen here.
    showMuzzleFlash(tp);
    rollMuzzleFlash(tp);
}

void WeaponBehavior::lightMuzzle(bool tp) {
    if (tp || !muzzleLightComponent) {
        return;
    }
    muzzleLightComponent->setEnabled(true);
    muzzleLightComponent->intensity = kMuzzleLightIntensity;
}

void WeaponBehavior::puffMuzzleSmoke(bool tp) {
    eng::ParticleSystem* smoke = muzzleSmokeParticles.get();
    if (!useMuzzleSmoke || !smoke) {
        return;
    }
    muzzleSmokeColor.a = muzzleSmokeAlpha;
    if (muzzleSmokeComponent) {
        setTint(*muzzleSmokeComponent, muzzleSmokeColor);
    }
    // In third person the smoke is not moved and puffs from wherever its object stands.
    if (!tp) {
        // While zoomed, the right and up parts of the offset are dropped, which leaves the smoke
        // in line with the view.
        const bool level = !zoomed();
        smoke->transform().setPosition(cameraOffset(muzzleSmokeOffset, level, level));
    }
    emitBurst(*smoke);
}

// One barrel smoke at a time. The flag is taken back when its routine is gone: hiding the weapon stops the
// routine before it could clear the flag, and the weapon would never smoke again.
void WeaponBehavior::startBarrelSmokeIfDue() {
    if (barrelSmokeActive && !isRoutineRunning(barrelSmoke_)) {
        barrelSmokeActive = false;
    }
    // releaseShot raises bulletsJustFired before it starts the flash, so the current shot counts:
    // with barrelSmokeShots at 3, a run counted from 0 starts smoking on its third shot.
    if (!barrelSmokeParticles || bulletsJustFired < barrelSmokeShots || barrelSmokeActive) {
        return;
    }
    barrelSmokeActive = true;
    barrelSmoke_ = startRoutine(barrelSmoke());
}

void WeaponBehavior::showMuzzleFlash(bool tp) {
    eng::Random& rng = world().random();
    const glm::vec4 tint = underWater() && PlayerWeaponsComponent
                               ? PlayerWeaponsComponent->waterMuzzleFlashColor
                               : glm::vec4(1.f);
    // Only the tint's red, green and blue are used. The alpha is drawn anew between 0.4 and 0.5,
    // so flashes differ in strength and in how long they take to fade.
    muzzleFlashColor = glm::vec4(glm::vec3(tint), rng.range(kFlashAlphaLow, kFlashAlphaHigh));
    // Chosen again because the view may have changed since the last frame update. The tint is set
    // before the renderer is enabled, so the faded colour of the previous shot does not show.
    if (eng::Renderer* renderer = chooseMuzzleRenderer(tp)) {
        setTint(*renderer, muzzleFlashColor);
        renderer->setEnabled(true);
    }
    if (tp) {
        setActiveIfSet(MuzzleParticleTP, true);
    }
    setActiveIfSet(MuzzleParticle, true);
}

void WeaponBehavior::rollMuzzleFlash(bool tp) {
    const float angle = world().random().range(0.f, kFullTurn);
    if (!tp) {
        // First person sets the angle outright, while third person below adds a turn to the
        // renderer's present rotation and so keeps the pose it has on the model.
        muzzleFlash->transform().setLocalEulerAngles({0.f, 0.f, angle});
        return;
    }
    if (muzzleRendererComponent) {
        muzzleRendererComponent->transform().rotate({0.f, 0.f, angle});
    }
}

// ---------------------------------------------------------------- barrel smoke

// The smoke shows for its whole duration after the delay; it pauses while the weapon keeps firing.
eng::Routine WeaponBehavior::barrelSmoke() {
    // Unlike effectsHeldBack, this wait goes on through a reload.
    while (!muzzActive && thirdPerson()) {
        co_await eng::nextFrame();
    }
    co_await eng::waitSeconds(kBarrelSmokeDelay);
    // Taken after the delay, so the delay does not shorten the smoke. Pauses do not move this end:
    // with a duration of 2 seconds, half a second of firing leaves 1.5 seconds of puffs.
    const float until = now() + barrelSmokeDuration;
    while (now() < until) {
        // An interruption ends this smoke for good instead of pausing it. Clearing the flag lets
        // the next shot that is due start a new one.
        if (barrelSmokeInterrupted()) {
            barrelSmokeActive = false;
            co_return;
        }
        if (!stillFiring()) {
            puffBarrelSmoke();
        }
        co_await eng::nextFrame();
    }
    barrelSmokeActive = false;
}

bool WeaponBehavior::barrelSmokeInterrupted() const {
    const bool meleeing = now() - lastMeleeTime < meleeAttackTime;
    const bool sprinting = FPSWalkerComponent && FPSWalkerComponent->sprintActive;
    return meleeing || sprinting || inventoryOffhandThrow();
}

bool WeaponBehavior::stillFiring() const {
    const bool held = InputComponent && InputComponent->fireHold;
    // With a shot every 0.09 seconds the smoke stays paused as long as the trigger is held. With
    // one every 0.25 seconds it puffs from about 0.1 seconds after each shot until the next.
    return held && !reloading() && now() - shootStartTime <= kFiringPause;
}

void WeaponBehavior::puffBarrelSmoke() {
    eng::ParticleSystem* smoke = barrelSmokeParticles.get();
    // Tested on every puff, because the routine lives over many frames in which either object can
    // go away.
    if (!smoke || !mainCamTransform) {
        return;
    }
    if (!thirdPerson()) {
        // Dead-zone aiming keeps the full offset even while zoomed, unlike the muzzle smoke.
        const bool level = !zoomed() || (MouseLookComponent && MouseLookComponent->dzAiming);
        smoke->transform().setPosition(cameraOffset(barrelSmokeOffset, level, level));
    } else if (thirdPersonSmokePos) {
        smoke->transform().setPosition(thirdPersonSmokePos->transform().position());
    }
    // barrelSmoke calls this once per frame. With game time stopped its end would not come nearer,
    // and each further frame would add another burst.
    if (world().time().timeScale() > 0.f) {
        emitBurst(*smoke);
    }
}

// ---------------------------------------------------------------- tracers

eng::Routine WeaponBehavior::emitTracer(glm::vec3 tracerDirection) {
    // The direction is taken by value, since firePellet overwrites the member for the next pellet
    // while this routine may still be waiting.
    while (effectsHeldBack()) {
        co_await eng::nextFrame();
    }
    // Tracers belong to first person: one held back in third person until a reload began is
    // dropped here.
    if (thirdPerson() || !mainCamTransform) {
        co_return;
    }
    // Zooming removes only the sideways part; the upward offset stays.
    tracerOrigin = cameraOffset(tracerOffset, !zoomed(), true);
    if (WeaponImpactEffects* effects = WeaponEffectsComponent.get()) {
        effects->BulletTracers(weaponLookDirection + tracerDirection, tracerOrigin, tracerDist,
                               tracerSwimDist, true);
        ++tracersEmitted_;
    }
}

// ---------------------------------------------------------------- shells

eng::Routine WeaponBehavior::SpawnShell() {
    while (effectsHeldBack()) {
        co_await eng::nextFrame();
    }
    if (shellEjectDelay > 0.f) {
        co_await eng::waitSeconds(shellEjectDelay);
    }
    const bool tp = thirdPerson();
    // Kept in a member because throwShell takes its third-person frame from it.
    shellEjectPos = chooseEjectPoint(tp);
    WeaponObjectPool* pool = objectPool();
    if (!shellEjectPos || !pool) {
        co_return;
    }
    const eng::Transform& from = shellEjectPos->transform();
    eng::GameObject* obj = pool->SpawnPooledObj(shellRBPoolIndex, from.position(), from.rotation());
    if (!obj) {
        co_return;
    }
    shell = obj;
    // Preparing comes before throwing because it zeroes the body's velocities. InitializeShell
    // runs last, when the casing's references are filled in and the impulse has been given.
    prepareShell(*obj, tp);
    throwShell(*obj, tp);
    if (WeaponShellCasing* casing = obj->getComponent<WeaponShellCasing>()) {
        casing->InitializeShell();
    }
    // Reached only when the pool handed out an object, so the count leaves out shells that had no
    // eject point or no pool.
    ++shellsEjected_;
}

// The zoom point only serves the sights' zoom, not the dead-zone view.
eng::GameObject* WeaponBehavior::chooseEjectPoint(bool tp) const {
    // Third person has no fallback: without its own point no shell is ejected. In first person a
    // missing zoom point falls back to the ordinary one.
    if (tp) {
        return shellEjectPositionTP.get();
    }
    const bool deadZone = MouseLookComponent && MouseLookComponent->dzAiming;
    if (shellEjectPositionZoom && zoomed() && !deadZone) {
        return shellEjectPositionZoom.get();
    }
    return shellEjectPosition.get();
}

void WeaponBehavior::prepareShell(eng::GameObject& obj, bool tp) {
    // Third person shrinks large shells and enlarges small ones: a scale of 4 becomes 2.6, and a
    // scale of 1 becomes 1.5.
    const float tpScale = shellScale.x > kLargeShell ? kLargeShellScaleTP : kSmallShellScaleTP;
    obj.transform().setLocalScale(tp ? shellScale * tpScale : shellScale);
    eng::Rigidbody* body = obj.getComponent<eng::Rigidbody>();
    if (WeaponShellCasing* casing = obj.getComponent<WeaponShellCasing>()) {
        // A pooled shell can come back with routines from its last use still running, and these
        // would act on the new flight.
        casing->stopAllRoutines();
        casing->playerObj = playerObj;
        casing->dzAiming = MouseLookComponent && MouseLookComponent->dzAiming;
        casing->PlayerRigidbodyComponent = playerObj ? playerObj->getComponent<eng::Rigidbody>() : nullptr;
        casing->WeaponBehaviorComponent = this;
        casing->RigidbodyComponent = body;
        casing->FPSPlayerComponent = FPSPlayerComponent;
        casing->gunObj = &gameObject();
        casing->RBPoolIndex = shellRBPoolIndex;
    }
    // Shown again under the weapon so that it starts out moving with it.
    obj.setActive(false);
    obj.transform().setParent(nullptr);
    // The parent comes from the ordinary eject point even when the zoom or third-person point was
    // chosen. Without that point the shell stays unparented.
    eng::Transform* holder = shellEjectPosition ? shellEjectPosition->transform().parent() : nullptr;
    obj.transform().setParent(holder);
    obj.setActive(true);
    if (body) {
        // A reused body may still carry the motion of its last flight, which would add to the new
        // impulse.
        body->setVelocity(glm::vec3(0.f));
        body->setAngularVelocity(glm::vec3(0.f));
        body->maxAngularVelocity = kShellSpinLimit;
    }
}

void WeaponBehavior::throwShell(eng::GameObject& obj, bool tp) {
    eng::Random& rng = world().random();
    const float r1 = rng.value();
    const float r2 = rng.value();
    const float r3 = rng.value();
    // The random factors spread the throw: 0.7 to 1.1 of shellSide, 0.6 to 1.1 of shellUp and 0.4
    // to 0.6 of shellForward. With shellSide at 2 and r1 at 0.5, the side part is 1.8.
    shellEjectDirection = {shellSide * (0.7f + 0.4f * r1), shellUp * (0.6f + 0.5f * r2),
                           shellForward * (0.4f + 0.2f * r3)};
    eng::Rigidbody* body = obj.getComponent<eng::Rigidbody>();
    if (!body) {
        return;
    }
    // The direction is local, so it needs a frame: the eject point's in third person, the weapon's
    // own in first person. SpawnShell has already made sure that shellEjectPos is set.
    const eng::Transform& frame = tp ? shellEjectPos->transform() : transform();
    const float boost = tp && shellScale.x < kLargeShell ? kSmallShellForceTP : 1.f;
    body->addForce(frame.transformDirection(shellEjectDirection) * shellForce * boost,
                   eng::ForceMode::Impulse);
}
