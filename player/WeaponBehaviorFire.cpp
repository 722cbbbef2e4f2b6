// The shot: the gates and the timing of one attempt on the audio clock, the shot routine that swings a melee
// weapon or fires each pellet as a ray or a pooled projectile, and the spread and kick of each shot.
#include "player/WeaponBehavior.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/InputControl.h"
#include "player/Ironsights.h"
#include "player/SmoothMouseLook.h"

#include <cmath>

namespace {

constexpr float kAudioClockRateLimit = 0.3f; // faster weapons are timed on the audio clock
constexpr double kEarlyShotShare = 0.8;
constexpr double kAudioStallTime = 0.2; // real seconds: longer than an audio buffer takes to play
constexpr float kPitchLow = 0.96f;
constexpr float kSprintOffhandDelay = 0.15f;
constexpr float kLeftSwingSpeed = 1.6f;
constexpr float kRightSwingSpeed = 1.7f;
constexpr float kEyeHeight = 0.8f;
constexpr float kAimFallback = 20.f;
constexpr float kThirdPersonStartShare = 0.9f;
constexpr float kThirdPersonNearHit = 1.5f;
constexpr float kDeadZoneSpawn = 0.5f;
constexpr float kProjectileSpinLimit = 10.f;
constexpr float kFuseAddition = 0.2f;
constexpr float kProjectileHideTime = 0.2f;
constexpr float kNearClipForHiding = 0.1f;
constexpr float kMeleeCastShare = 0.3f;
constexpr float kCrouchSpread = 0.75f;
constexpr float kRecoilGrowth = 1.2f;
constexpr float kProneViewClimb = 0.5f;
constexpr float kKickBlend = 0.1f;

bool initialised(const eng::Ref<eng::Animator>& anim) {
    return anim && anim->isInitialized();
}

// Growth of spread or view climb in a long burst: (shots over the limit + 1) ^ (1.2 / setting).
float recoilGrowth(int shotsOver, float setting) {
    return std::pow(static_cast<float>(shotsOver + 1), kRecoilGrowth / setting);
}

float degrees0To360(float v) {
    return eng::math::repeat(v, 360.f);
}

} // namespace

// ---------------------------------------------------------------- one attempt

void WeaponBehavior::Fire() {
    eng::Time& clock = world().time();
    // Every attempt puts the time scale back to 1, which ends bullet time. A stopped game (time scale 0) is
    // left alone and the attempt refused: it is a pause, an offer panel or the round's end-of-play time lock,
    // and the monster's automatic attack, which also looks while the game is stopped, would otherwise undo
    // it.
    if (clock.timeScale() <= 0.f || !FPSWalkerComponent || !IronsightsComponent || !FPSPlayerComponent) {
        return;
    }
    clock.setTimeScale(1.f);
    alertEnemies();
    if (ammunitionRefuses()) {
        return;
    }
    const bool turning = CameraControlComponent && CameraControlComponent->rotating;
    if (turning || (disableFiring && thirdPerson())) {
        return;
    }
    if (waterRefuses()) {
        return;
    }
    const bool wasShooting = shooting;
    bool fired = false;
    if (!reloadBlocks() && !notReady()) {
        const double t = fireClock();
        time = t;
        if (t < lastFireTime + kEarlyShotShare * fireRate) {
            return;
        }
        // After a pause the schedule restarts at the present; while the trigger stays pulled shots keep the
        // fireRate grid.
        if (t > lastFireTime + firingPauseMinimumTime) {
            nextFireTime = t;
        }
        if (t > nextFireTime - schedulingTime) {
            releaseShot();
            fired = true;
        }
    }
    dropWhenEmpty();
    playMonsterAttack(fired, wasShooting);
}

bool WeaponBehavior::ammunitionRefuses() const {
    if (meleeActive) {
        return false;
    }
    if (doReload ? bulletsLeft <= 0 : ammo <= 0) {
        return true;
    }
    return semiAuto && semiState;
}

bool WeaponBehavior::waterRefuses() {
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    if (meleeActive || !walker.holdingBreath || (fireableUnderwater && !walker.lowerGunForSwim)) {
        return false;
    }
    // One click per press.
    if (cantFireState) {
        playOnce(otherfx, noammoSnd);
        cantFireState = false;
        waterFireState = true;
    }
    return true;
}

bool WeaponBehavior::reloadBlocks() const {
    if (meleeActive || !doReload) {
        return false;
    }
    if (!shellByShell()) {
        return reloading();
    }
    if (!reloading()) {
        return bulletsLeft <= 0;
    }
    // Shells already in let the gun fire out of a running reload.
    return !(bulletsLeft >= 2 * bulletsToReload && now() - reloadEndTime > reloadTime);
}

bool WeaponBehavior::notReady() const {
    const float t = now();
    const bool exempt = doReleaseFire || meleeActive;
    if (!exempt && (!canShoot || inventorySwitching())) {
        return true;
    }
    if (!thirdPerson() && !exempt && t - recoveryTime <= recoveryTimeAmt) {
        return true;
    }
    return t - startTime <= readyTimeAmt;
}

// The audio clock while it moves (fast weapons only); else the game clock, whose first use restarts the grid.
double WeaponBehavior::fireClock() {
    const eng::Time& clock = world().time();
    const double dsp = clock.dspTime();
    if (audioClockStands(dsp)) {
        oldTime = dsp;
    }
    if (dsp != oldTime && fireRate < kAudioClockRateLimit) {
        if (audioDisabled) {
            // The grid was laid on game time; it moves over to the audio clock with its spacing, or the
            // weapon would wait until the audio clock caught up with game time.
            const double shift = dsp - clock.time();
            lastFireTime += shift;
            nextFireTime += shift;
            audioDisabled = false;
        }
        return dsp;
    }
    if (!audioDisabled) {
        lastFireTime = nextFireTime = 0.0;
        audioDisabled = true;
    }
    return clock.time();
}

// The sample taken while the fire button is up cannot see an audio clock that stops while it is held, and a
// clock standing still would refuse every later shot as too early: an attempt that finds the clock where the
// last one left it, longer ago than any audio buffer takes to play, takes it for stalled as the sample would.
bool WeaponBehavior::audioClockStands(double dsp) {
    const double realNow = world().time().unscaledTime();
    if (dsp != dspSeen_) {
        dspSeen_ = dsp;
        dspSeenAt_ = realNow;
        return false;
    }
    return realNow - dspSeenAt_ > kAudioStallTime;
}

void WeaponBehavior::releaseShot() {
    firePitch = world().random().range(kPitchLow, 1.f);
    if (meleeActive) {
        if (firefx && meleeSnd) {
            firefx->playOneShot(meleeSnd, fireVol);
        }
        silentShots = true;
    } else {
        PlayerAltAutoFireSources(nextFireTime);
        silentShots = initialSilentShots;
    }
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (shellByShell()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16.f;
    }
    stopRoutine(&WeaponBehavior::FireOneShot);
    startRoutine(&WeaponBehavior::FireOneShot);
    stopRoutine(&WeaponBehavior::Reload);
    setReloading(false);
    if (otherfx) {
        otherfx->setClip({});
    }
    if (isGun() && !meleeActive) {
        ++bulletsJustFired;
        startEffect("MuzzFlash");
        if (spawnShell) {
            startEffect("SpawnShell");
        }
    }
    if (!FPSWalkerComponent->holdingObject) {
        shootStartTime = now();
        shooting = true;
        doReleaseFire = false;
    }
}

void WeaponBehavior::startEffect(const char* routine) {
    startRoutine(routine);
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    if (firefx) {
        firefx->setClip(fireSnd);
    }
    if (autoFireAsource2) {
        autoFireAsource2->setClip(fireSnd);
    }
    const eng::Ref<eng::AudioSource>& source = curAutofireAsource ? autoFireAsource1 : autoFireAsource2;
    curAutofireAsource = !curAutofireAsource;
    if (!source || !fireSnd) {
        return;
    }
    source->setVolume(fireVol);
    // Timed on the game clock, the shot has no place on the audio clock: it sounds at once.
    source->playScheduled(audioDisabled ? world().time().dspTime() : playTime);
}

void WeaponBehavior::dropWhenEmpty() {
    if (bulletsLeft == 0 && ammo == 0) {
        handBackEmptyGun();
    }
}

// On odd levels a shot also plays the monster's attack. An attempt that fires nothing (held fire during a
// reload, between shots) plays none: it would restart the attack every frame. The role manager already plays
// it when a shot starts a run of firing of the weapon it watches, so that shot is left to it.
void WeaponBehavior::playMonsterAttack(bool shotFired, bool wasShooting) {
    if (!shotFired || (world().store().getInt(keys::Level, 0) & 1) == 0) {
        return;
    }
    MonsterTransformManager* roles = GameStat::roleManager();
    if (!roles) {
        return;
    }
    const bool seenByRoles = roles->currentWeaponBehavior.get() == this;
    if (shotFired && shooting && !wasShooting && seenByRoles) {
        return;
    }
    roles->StartAttacking();
}

void WeaponBehavior::alertEnemies() {
    for (WeaponShotListener* listener : world().findObjectsOfType<WeaponShotListener>()) {
        listener->setEnabled(true);
    }
}

// ---------------------------------------------------------------- the shot routine

eng::Routine WeaponBehavior::FireOneShot() {
    // The attempt's kind holds for the whole shot, also when the offhand attack ends during the swing.
    offhandShot_ = meleeActive;
    if (offhandShot_ && FPSWalkerComponent && FPSWalkerComponent->sprintActive) {
        co_await eng::waitSeconds(kSprintOffhandDelay);
    }
    hitCount = 0;
    if (!shotLinked()) {
        co_return;
    }
    if (isMelee() || offhandShot_) {
        swingMelee();
        const float delay = offhandShot_    ? offhandMeleeDelay
                            : thirdPerson() ? tpMeleeSwingDelay
                                            : meleeSwingDelay;
        co_await eng::waitSeconds(delay);
        // The player or the camera may be gone by the time the swing lands.
        if (!shotLinked()) {
            co_return;
        }
    } else {
        startGunShot();
    }
    for (int i = 0; i < projectileCount; ++i) {
        if (!firePellet()) {
            break;
        }
    }
}

void WeaponBehavior::swingMelee() {
    const bool backstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    if ((!swingSide && !backstab) || offhandShot_) {
        setCameraTrigger("CamMeleeSwingLeft", kLeftSwingSpeed);
        if (offhandShot_) {
            setWeaponTrigger("Melee");
            trigger(PlayerModelAnim, "OffhandMelee");
        } else {
            setWeaponTrigger("MeleeSwingLeft");
            trigger(PlayerModelAnim, "SwingLeft");
            swingSide = true;
        }
        return;
    }
    setCameraTrigger("CamMeleeSwingRight", kRightSwingSpeed);
    setWeaponTrigger("MeleeSwingRight");
    trigger(PlayerModelAnim, "SwingRight");
    swingSide = false;
}

void WeaponBehavior::startGunShot() {
    if (useWeaponKick) {
        WeaponKick();
        setWeaponTrigger("Fire");
    }
    if (doReload) {
        --bulletsLeft;
    } else {
        --ammo;
    }
    if (isGrenade) {
        spendSavedGrenade();
    }
    if (burstFire) {
        ++burstShotsFired;
    }
    trigger(PlayerModelAnim, "Fire");
    if (tpUseShotgunAnims && initialised(tpShotgunAnim)) {
        tpShotgunAnim->setTrigger("Pump");
    }
    if (initialised(tpPistolAnim)) {
        tpPistolAnim->setTrigger("Fire");
    }
}

// One pellet; false when the shot is over (an offhand attack casts once).
bool WeaponBehavior::firePellet() {
    direction = SprayDirection();
    aimFromEye();
    if (projectilePoolIndex != 0 && !offhandShot_) {
        launchProjectile();
        return true;
    }
    if (isMelee() || offhandShot_) {
        rangeAmt = offhandShot_ ? offhandMeleeRange : range;
        castMelee();
        return !offhandShot_;
    }
    castGunRay();
    if (useTracers) {
        startRoutine(emitTracer(direction));
    }
    return true;
}

void WeaponBehavior::aimFromEye() {
    const eng::Transform& cam = mainCamTransform->transform();
    const eng::Transform& player = playerObj->transform();
    eyePoint_ = player.position() + player.up() * kEyeHeight;
    const glm::vec3 aim = cam.forward() + direction;
    const glm::vec3 start = cam.position() + cam.forward() * glm::distance(cam.position(), eyePoint_);
    eng::RaycastHit hit;
    const glm::vec3 target = world().system<eng::Physics>().raycast(start, aim, range, hit, bulletMask)
                                 ? hit.point
                                 : cam.position() + aim * kAimFallback;
    const glm::vec3 toTarget = target - eyePoint_;
    lookDirection = glm::length(toTarget) < 1e-5f ? glm::vec3(0.f) : glm::normalize(toTarget);
    thirdPersonStart_ = kThirdPersonStartShare * glm::distance(player.position(), cam.position());
}

void WeaponBehavior::launchProjectile() {
    eng::World& w = world();
    WeaponObjectPool* pool = objectPool();
    if (!pool) {
        return;
    }
    const eng::Transform& cam = mainCamTransform->transform();
    const bool tp = thirdPerson();
    const bool dz = MouseLookComponent && MouseLookComponent->dzAiming;
    const float ahead = tp ? thirdPersonStart_ : dz ? kDeadZoneSpawn : projSpawnForward;
    eng::GameObject* obj =
        pool->SpawnPooledObj(projectilePoolIndex, cam.position() + cam.forward() * ahead, cam.rotation());
    if (!obj) {
        return;
    }
    projectile = obj;
    eng::Physics& physics = w.system<eng::Physics>();
    eng::Collider* own = obj->getComponent<eng::Collider>();
    if (own && capsule) {
        physics.ignoreCollision(*own, *capsule);
    }
    if (auto* arrow = obj->getComponent<WeaponArrowProjectile>()) {
        arrow->InitializeProjectile();
        arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
        arrow->velFactor = fireHoldMult;
        arrow->objectPoolIndex = projectilePoolIndex;
        const eng::Camera* lens = mainCamTransform->getComponent<eng::Camera>();
        const bool nearLens = lens && lens->nearClipPlane < kNearClipForHiding;
        arrow->visibleDelay = (nearLens || tp) && !dz ? kProjectileHideTime : 0.f;
    }
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    projBody = obj->getComponent<eng::Rigidbody>();
    if (eng::Rigidbody* body = projBody.get()) {
        body->setVelocity(glm::vec3(0.f));
        body->setAngularVelocity(glm::vec3(0.f));
        body->addForce((tp ? cam.forward() : direction) * projectileForceAmt, eng::ForceMode::Impulse);
        if (projRotUp > 0.f || projRotSide > 0.f) {
            eng::Random& rng = w.random();
            body->maxAngularVelocity = kProjectileSpinLimit;
            const eng::Transform& t = obj->transform();
            body->addTorque(t.up() * rng.range(projRotSide, 1.5f * projRotSide), eng::ForceMode::Impulse);
            body->addTorque(t.right() * rng.range(projRotUp, 1.5f * projRotUp), eng::ForceMode::Impulse);
        }
    }
    // A longer pull leaves a shorter fuse.
    if (auto* grenade = obj->getComponent<WeaponGrenadeProjectile>()) {
        grenade->fuseTimeAmt = fuseTime * (1.f - fireHoldMult) + kFuseAddition;
    }
    fireHoldTimer = 0.f;
    fireHoldMult = 0.f;
}

void WeaponBehavior::castGunRay() {
    eng::Physics& physics = world().system<eng::Physics>();
    const eng::Transform& cam = mainCamTransform->transform();
    eng::RaycastHit hit;
    if (!thirdPerson()) {
        const bool dz = MouseLookComponent && MouseLookComponent->dzAiming;
        const glm::vec3 along = weaponLookDirection + direction;
        if (physics.raycast(cam.position(), dz ? along : direction, range, hit, bulletMask)) {
            HitObject(hit, along, false);
            hitThroughWater(hit, along);
        }
        return;
    }
    // In third person the eye's ray decides near hits; far ones are taken from the camera's line.
    if (!physics.raycast(eyePoint_, lookDirection, range, hit, bulletMask)) {
        return;
    }
    if (hit.distance < kThirdPersonNearHit) {
        HitObject(hit, lookDirection, false);
        hitThroughWater(hit, lookDirection);
        return;
    }
    const glm::vec3 along = cam.forward() + direction;
    if (physics.raycast(cam.position() + cam.forward() * thirdPersonStart_, along, range, hit, bulletMask)) {
        HitObject(hit, along, false);
        hitThroughWater(hit, along);
    }
}

// A bullet goes on through water and hits what lies behind, without a second impact effect.
void WeaponBehavior::hitThroughWater(const eng::RaycastHit& hit, glm::vec3 directionArg) {
    if (!hit.collider || !hit.collider->gameObject().compareTag(tags::Water)) {
        return;
    }
    eng::RaycastHit behind;
    if (world().system<eng::Physics>().raycast(hit.point, direction, range, behind, liquidMask)) {
        HitObject(behind, directionArg, true);
    }
}

void WeaponBehavior::castMelee() {
    eng::Physics& physics = world().system<eng::Physics>();
    const eng::Transform& cam = mainCamTransform->transform();
    const float radius = capsule ? kMeleeCastShare * capsule->scaledDims().radius : 0.f;
    const float heightReach = rangeAmt * FPSWalkerComponent->playerHeightMod * 0.5f;
    glm::vec3 along = weaponLookDirection + direction;
    glm::vec3 hitDirection = direction;
    float sweep = rangeAmt + heightReach;
    float reach = rangeAmt;
    if (thirdPerson()) {
        along = hitDirection = cam.forward();
        sweep += CameraControlComponent->zoomDistance;
        reach += CameraControlComponent->zoomDistance;
    }
    eng::RaycastHit hit;
    const bool swept =
        radius > 0.f && physics.sphereCast(cam.position(), radius, along, sweep, hit, bulletMask);
    if (swept || physics.raycast(cam.position(), along, reach, hit, bulletMask)) {
        HitObject(hit, hitDirection, false);
    }
}

// ---------------------------------------------------------------- spread and kick

bool WeaponBehavior::shotLinked() const {
    return mainCamTransform && playerObj && FPSPlayerComponent && FPSWalkerComponent;
}

glm::vec3 WeaponBehavior::SprayDirection() {
    if (!shotLinked()) {
        return transform().forward();
    }
    const bool modeSwitchSemi = fireModeSelectable && semiAuto;
    float spread = 0.f;
    if (FPSPlayerComponent->zoomed && !isMelee()) {
        spread = modeSwitchSemi ? shotSpread / 5.f : shotSpread / 3.f;
    } else {
        spread = modeSwitchSemi ? shotSpread * 0.5f : shotSpread;
    }
    shotSpreadAmt = FPSWalkerComponent->crouched ? spread * kCrouchSpread : spread;
    float growth = 1.f;
    if (useRecoilIncrease) {
        const int over = bulletsJustFired - shotsBeforeRecoil;
        growth = over > 0 ? recoilGrowth(over, aimDirRecoilIncrease) : kRecoilGrowth;
    }
    eng::Random& rng = world().random();
    const float r1 = rng.value();
    const float r2 = rng.value();
    const float s = growth * shotSpreadAmt;
    const glm::vec3 local(s * (1.f - 2.f * r1), s * (1.f - 2.f * r2), 1.f);
    const eng::Transform& frame = thirdPerson() ? mainCamTransform->transform() : transform();
    return frame.transformDirection(local);
}

void WeaponBehavior::WeaponKick() {
    if (!shotLinked()) {
        return;
    }
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    if ((FPSPlayerComponent->zoomed || walker.prone) && isGun()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        const bool crouchMoving = walker.crouched && (horizontal != 0.f || vertical != 0.f);
        const float scale = crouchMoving ? 2.75f : 1.75f;
        kickRollAmt = kickRoll * 0.5f;
        kickUpAmt = kickUp * scale;
        kickSideAmt = kickSide * scale;
    }
    eng::Random& rng = world().random();
    const float side = rng.range(-2.f * kickSideAmt, 2.f * kickSideAmt);
    const float up = rng.range(1.5f * kickUpAmt, 2.f * kickUpAmt);
    const bool dz = MouseLookComponent && MouseLookComponent->dzAiming;
    if (!dz) {
        const float roll = rng.value() > 0.5f ? rng.range(0.5f * kickRollAmt, kickRollAmt)
                                              : rng.range(-kickRollAmt, -0.5f * kickRollAmt);
        randZkick = 1.5f * roll;
    }
    eng::Transform& cam = mainCamTransform->transform();
    const glm::vec3 e = cam.localEulerAngles();
    kickRotation =
        eng::math::fromEuler({degrees0To360(e.x) - up, degrees0To360(e.y) - side, degrees0To360(e.z)});
    const glm::quat before = cam.localRotation();
    cam.setLocalRotation(eng::math::slerp(before, kickRotation, kKickBlend));
    if (CameraControlComponent) {
        // The camera controller places the camera after the updates; the kick has to reach it.
        CameraControlComponent->addTurn(glm::inverse(before) * cam.localRotation());
    }
    if (!useViewClimb || dz || !MouseLookComponent) {
        return;
    }
    float climb = 1.f;
    if (useRecoilIncrease) {
        const int over = bulletsJustFired - shotsBeforeRecoil;
        climb = over > 0 && !walker.prone ? recoilGrowth(over, viewKickIncrease)
                : walker.prone            ? kProneViewClimb
                                          : kRecoilGrowth;
    }
    SmoothMouseLook& look = *MouseLookComponent;
    if (viewClimbUp > 0.f) {
        look.recoilY += up * 0.125f * viewClimbUp * (useRecoilIncrease ? climb / 6.f : 1.f);
    }
    if (viewClimbSide > 0.f || viewClimbRight > 0.f) {
        look.recoilX +=
            (side * 0.25f * viewClimbSide + viewClimbRight) * (useRecoilIncrease ? climb * 0.5f : 1.f);
    }
}
