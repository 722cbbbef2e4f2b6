#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/time/Routine.h"
#include "player/FPSRigidBodyWalker.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace eng {
class Animator;
class AudioSource;
class CapsuleCollider;
class Collider;
class Image;
class Light;
class ParticleSystem;
class Renderer;
class Rigidbody;
class StateWriter;
class Text;
class Transform;
} // namespace eng

class AI;
class AmmoText;
class CamAndWeapAnims;
class CameraControl;
class FPSPlayer;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;
class WeaponPivot;

// ---------------------------------------------------------------- what a shot reaches
// The damage receivers (enemy bodies and hit locations, room NPCs, props, training targets, the tactical
// enemies' hit boxes), the enemies' hearing, the kill counter, the impact effects, the object pool and the
// projectiles come with their own components. Each derives from the matching base below instead of from
// eng::Component; until one exists the weapon finds nothing of that kind and the step does nothing.

// What one hit hands to its receiver; a receiver passes it on to its own ApplyDamage (no hit body, no
// body force).
struct WeaponHit {
    float damage = 0.f;
    glm::vec3 attackDir{0.f};
    glm::vec3 attackerPos{0.f};
    eng::Transform* attacker = nullptr; // the weapon's own transform, valid during the call
    bool isPlayer = true;
    bool isExplosion = false;
};

// A component that takes the player's weapon damage. The weapon picks receivers on the hit object by the
// object's layer and the receiver's kind, in a fixed order.
class WeaponHitReceiver : public eng::Component {
    ENG_CLASS(WeaponHitReceiver, eng::Component)
public:
    enum class Kind {
        Character,      // a shooter enemy's whole body (layer 13)
        RoomNpc,        // a room NPC, also found on a parent of the hit collider (layer 13)
        Location,       // a shooter enemy's hit location (layer 13)
        Breakable,      // layers 1 and 0
        Explosive,      // layer 0
        Mine,           // layer 0
        AppleFall,      // layer 0
        TrainingTarget, // layer 0: loses hit points, switched on at 0; no hit marker
        HitBox,         // layer 0: a tactical enemy's hit box
    };
    virtual Kind hitKind() const = 0;
    // Whether the receiver takes hits now: a body while its brain is enabled and an enemy, a hit location
    // while its brain is enabled. Props always do.
    virtual bool takesShots() const { return true; }
    // Whether an arrow that sticks in it hurts it; as it takes shots unless the receiver says otherwise.
    virtual bool takesArrow() const { return takesShots(); }
    // The brain stops where it is (the sniper scene's last enemy).
    virtual void stopEnemy() {}
    virtual bool headshot() const { return false; }
    // A hit box's head counts once: its flag is cleared and its head-shot effect spawned.
    virtual void clearHeadshot() {}
    virtual void takeWeaponHit(const WeaponHit& hit) = 0;

    // The first receiver of `kind` on `obj`, or null.
    static WeaponHitReceiver* findOn(const eng::GameObject& obj, Kind kind) {
        for (WeaponHitReceiver* r : obj.getComponents<WeaponHitReceiver>()) {
            if (r->hitKind() == kind) {
                return r;
            }
        }
        return nullptr;
    }
};

// The enemies' hearing: every shot attempt switches on each one on an active object.
class WeaponShotListener : public eng::Component {
    ENG_CLASS(WeaponShotListener, eng::Component)
};

// The level's kill counter, read by the sniper scene's last-enemy rule.
class WeaponKillTally : public eng::Component {
    ENG_CLASS(WeaponKillTally, eng::Component)
public:
    int TotalEnemies = 0;
    int KilledEnemies = 0;
};

// Impact particles, decals and tracers of the player's shots.
class WeaponImpactEffects : public eng::Component {
    ENG_CLASS(WeaponImpactEffects, eng::Component)
public:
    virtual void ImpactEffects(eng::Collider& hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                               glm::vec3 rayNormal) = 0;
    virtual void BulletMarks(const eng::RaycastHit& hit, bool meleeAttack) = 0;
    // A tracer along `direction` from `position`; under water a bubble trail instead.
    virtual void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist,
                               float tracerDistSwim, bool isPlayer) = 0;
    // The explosion particles at `position` (grenades, exploding props, mines).
    virtual void ExplosionEffect(glm::vec3 position) = 0;
};

// The pool that hands out projectiles and shells, strictly in turn per entry.
class WeaponObjectPool : public eng::Component {
    ENG_CLASS(WeaponObjectPool, eng::Component)
public:
    virtual eng::GameObject* SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                            glm::quat spawnRotation) = 0;
    // Puts `obj` back under the pool, hidden; null when the entry does not hold it.
    virtual eng::GameObject* RecyclePooledObj(int objRegIndex, eng::GameObject& obj) = 0;
};

// A spent shell casing handed out by the pool: the ejecting weapon fills these, then InitializeShell starts
// its flight and its way back to the pool.
class WeaponShellCasing : public eng::Component {
    ENG_CLASS(WeaponShellCasing, eng::Component)
public:
    eng::Ref<eng::GameObject> playerObj;
    bool dzAiming = false;
    eng::Ref<eng::Rigidbody> PlayerRigidbodyComponent;
    eng::Ref<WeaponBehavior> WeaponBehaviorComponent; // the ejecting weapon
    eng::Ref<eng::Rigidbody> RigidbodyComponent;
    eng::Ref<FPSPlayer> FPSPlayerComponent;
    eng::Ref<eng::GameObject> gunObj;
    int RBPoolIndex = 0;
    virtual void InitializeShell() = 0;
};

// An arrow-like projectile: the launch sets these before it flies.
class WeaponArrowProjectile : public eng::Component {
    ENG_CLASS(WeaponArrowProjectile, eng::Component)
public:
    float damageAdd = 0.f;    // extra damage at full pull
    float damageAddAmt = 0.f; // extra damage of this launch
    float velFactor = 0.f;
    int objectPoolIndex = 0;
    float visibleDelay = 0.f; // hidden this long near the camera
    virtual void InitializeProjectile() {}
};

// A thrown grenade: explodes fuseTimeAmt seconds after the launch.
class WeaponGrenadeProjectile : public eng::Component {
    ENG_CLASS(WeaponGrenadeProjectile, eng::Component)
public:
    float fuseTimeAmt = 0.f;
};

// ---------------------------------------------------------------- the weapon

// One weapon of the player, on a child of the weapon root "FPS Weapons". While its object is active it reads
// the player's input every frame and runs the weapon: fire modes, the trigger, pull-and-release weapons, the
// offhand melee attack, reload triggers, the lowered state while sprinting or climbing and the HUD weapon
// info; Fire() is one shot attempt on the audio clock with spread, kick, rays, casts or projectiles, and
// HitObject hands the damage to the receiver chosen by the hit object's layer.
class WeaponBehavior : public eng::Component, public FPSRigidBodyWalker::HeldWeapon {
    ENG_CLASS(WeaponBehavior, eng::Component)
public:
    // ------------------------------------------------------------ HUD and scene links
    std::string GunName;                 // "Knife" hides the weapon-info panel
    std::string GunImage;                // sprite name
    eng::Ref<eng::Text> GunNameOnCanvas; // its parent is the weapon-info panel
    eng::Ref<eng::Text> GunAmmoOnCanvas;
    eng::Ref<eng::Image> GunImageOnCanvas;
    bool isGrenade = false; // owns the grenade count and the grenade fire button
    eng::Ref<eng::Text> GrenadeCount;
    eng::Ref<eng::GameObject> FireButton; // the grenade fire button
    eng::Ref<eng::GameObject> SwitchButton;
    bool isFlamer = false;
    eng::Ref<eng::GameObject> FlamerButton;
    eng::Ref<eng::GameObject> FirePrefab;
    eng::Ref<eng::GameObject> SlomoBullet;    // the sniper scene's slow-motion bullet for its last enemy
    eng::Ref<eng::GameObject> BulletHitPoint; // found before the first frame by the tag "BulletHitPoint"
    eng::Template ReloadPrefab;               // spawned when an empty magazine starts a reload by itself
    eng::Ref<eng::Animator> PlayerModelAnim;
    eng::Ref<eng::Animator> tpPistolAnim;
    eng::Ref<eng::Animator> tpShotgunAnim;
    eng::Ref<eng::Animator> tpBowAnim;
    bool tpUseShotgunAnims = false; // the third-person shotgun animator pumps on shots and last shells

    // ------------------------------------------------------------ component links (found, never set)
    eng::Ref<eng::GameObject> myTransform;      // own object
    eng::Ref<eng::GameObject> mainCamTransform; // the main camera's object
    eng::Ref<eng::GameObject> playerObj;
    eng::Ref<eng::GameObject> weaponObj; // the weapon root
    eng::Ref<FPSPlayer> FPSPlayerComponent;
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<Ironsights> IronsightsComponent;
    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;
    eng::Ref<InputControl> InputComponent;
    eng::Ref<SmoothMouseLook> MouseLookComponent;
    eng::Ref<WeaponImpactEffects> WeaponEffectsComponent;
    eng::Ref<WeaponPivot> WeaponPivotComponent;
    eng::Ref<CameraControl> CameraControlComponent;
    eng::Ref<eng::Component> PlayerCharacterComponent;
    eng::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    eng::Ref<eng::Animator> AnimatorComponent;       // own: weapon-object animation
    eng::Ref<eng::Animator> CameraAnimatorComponent; // the main camera's
    eng::Ref<eng::Animator> WeaponAnimatorComponent; // weaponMesh's
    eng::Ref<AmmoText> AmmoText1;
    eng::Ref<AmmoText> AmmoText2;
    eng::Ref<eng::CapsuleCollider> capsule;
    std::vector<eng::Ref<eng::AudioSource>> aSources; // of the weapon root; at least three
    eng::Ref<eng::AudioSource> firefx;                // source 0
    eng::Ref<eng::AudioSource> otherfx;               // source 1
    eng::Ref<eng::AudioSource> autoFireAsource1;      // source 0
    eng::Ref<eng::AudioSource> autoFireAsource2;      // source 2

    // ------------------------------------------------------------ inventory flags
    int weaponNumber = 0;
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false; // dropping would leave a second copy: the inventory refuses the drop
    eng::Template weaponDropObj;
    eng::Ref<eng::GameObject> weaponMesh;
    bool unarmed = false; // the empty-handed entry

    // ------------------------------------------------------------ ammunition
    int ammo = 150; // reserve; rounds fired directly without reload; the grenade count of a thrower
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50; // per reload step: equal to the clip reloads the magazine, less shell by shell
    int maxAmmo = 999;
    bool doReload = true;
    bool nonReloadWeapon = false; // without reload, still held with no ammunition
    bool meleeIfNoAmmo = false;

    // ------------------------------------------------------------ shot and damage
    int damage = 10;
    float damageAmt = 0.f; // of the last hit
    int force = 200;
    float range = 100.f;
    float rangeAmt = 0.f;
    float fireRate = 0.097f;
    int projectileCount = 1;
    int hitCount = 0; // flesh hits of the current shot
    int bulletMask = 0;
    int liquidMask = 0; // bulletMask without layer 18
    float shotSpread = 0.f;
    float shotSpreadAmt = 0.f;
    bool useWeaponKick = true;
    float kickUp = 7.f;
    float kickSide = 2.f;
    float kickRoll = 15.f;
    float kickUpAmt = 0.f;
    float kickSideAmt = 0.f;
    float kickRollAmt = 20.f;
    glm::quat kickRotation{0.f, 0.f, 0.f, 0.f};
    float randZkick = 0.f;
    bool useViewClimb = false;
    float viewClimbUp = 1.f;
    float viewClimbSide = 1.f;
    float viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.f;
    int bulletsJustFired = 0;
    glm::vec3 direction{0.f};
    glm::vec3 lookDirection{0.f};
    glm::vec3 weaponLookDirection{0.f};
    bool fireableUnderwater = true;
    bool disableFiring = false; // no firing in third person
    bool silentShots = false;
    bool initialSilentShots = false;

    // ------------------------------------------------------------ projectiles
    int projectilePoolIndex = 0; // 0: rays
    float projSpawnForward = 0.5f;
    float projectileForce = 0.f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0.f;
    float projRotUp = 0.f;
    float projRotSide = 0.f;
    float fuseTime = 2.f;
    eng::Ref<eng::GameObject> projectile;
    eng::Ref<eng::Rigidbody> projBody;

    // ------------------------------------------------------------ pull and release
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;
    bool doReleaseFire = false;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    float pullTime = 0.5f;
    float releaseTime = 0.5f;
    float pullTimer = 0.5f;
    float releaseTimer = 0.5f;
    float maxHoldTime = 3.f;
    float fireHoldTimer = 0.f;
    float fireHoldMult = 0.f; // held fraction 0..1
    bool doCamPullAnim1 = false;
    bool doCamPullAnim2 = false;
    bool doCamReleaseAnim1 = false;
    bool doCamReleaseAnim2 = false;
    float CamPullAnim1speed = 1.f;
    float CamPullAnim2speed = 1.f;
    float CamReleaseAnim1speed = 1.f;
    float CamReleaseAnim2speed = 1.f;
    eng::AudioClip pullSnd;
    int tpWeaponAnimType = 0; // 6 bow, 7 thrown weapon

    // ------------------------------------------------------------ fire modes
    bool semiAuto = false;
    bool burstFire = false;
    int burstShots = 3;
    bool burstAndAuto = false;
    bool fireModeSelectable = false;
    bool fireModeState = false;
    bool semiState = false;
    bool burstState = false;
    bool burstHold = false;
    int burstShotsFired = 0;

    // ------------------------------------------------------------ melee
    float meleeSwingDelay = 0.f; // non-zero: a melee weapon
    float tpMeleeSwingDelay = 1.f;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100.f;
    bool allowDownwardMelee = true;
    bool meleeActive = false; // an offhand attack runs
    bool meleeBlendState = false;
    float lastMeleeTime = 0.f;
    bool swingSide = false; // false: the next swing goes left
    eng::AudioClip meleeSnd;

    // ------------------------------------------------------------ readiness
    bool canShoot = true;
    bool shooting = false; // a shot in the last 0.2 s
    bool sprintState = false;
    bool sprintAnimState = false;
    float recoveryTime = 0.f;
    float recoveryTimeAmt = 0.f; // 0.2 with PistolSprintAnim, else 0.4; set before the first frame
    bool PistolSprintAnim = false;
    float startTime = 0.f;
    float readyTime = 0.6f;
    float readyTimeAmt = 0.f;
    float offhandThrowReadyMod = 0.4f;
    bool isOffhandThrow = false;
    float shootStartTime = -16.f;
    bool hideAnimState = false;
    float horizontal = 0.f;
    float vertical = 0.f;
    bool cantFireState = false;
    bool waterFireState = false;
    bool isReloading = false; // for 1.5 s after each reload start

    // ------------------------------------------------------------ audio and fire timing
    eng::AudioClip fireSnd;
    eng::AudioClip noammoSnd;
    eng::AudioClip readySnd;
    eng::AudioClip reloadSnd;
    eng::AudioClip reloadLastSnd;
    float fireVol = 0.9f;
    float firePitch = 1.f;
    double nextFireTime = 0.0;
    double lastFireTime = 0.0;
    double time = 0.0; // the fire clock of the last attempt
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    double oldTime = 0.0; // audio clock sample, to tell a stalled audio clock
    float oldTimeChecked = 0.f;
    bool audioDisabled = false;
    bool curAutofireAsource = false;

    // ------------------------------------------------------------ reload state
    float reloadTime = 1.75f;
    float reloadLastTime = 1.2f;
    float reloadStartTime = 0.f;
    float reloadEndTime = 0.f;
    float reloadLastStartTime = 0.f;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    bool sprintReloadState = false;
    bool lastReload = false;

    // ------------------------------------------------------------ flamethrower
    bool FlameFlag = false;
    eng::Ref<eng::Component> aI; // the brain of the last burned enemy
    eng::RaycastHit hit2;

    // ------------------------------------------------------------ visual effects
    eng::Ref<eng::GameObject> muzzleFlash;
    eng::Ref<eng::Renderer> FPmuzzleRenderer;
    eng::Ref<eng::Renderer> TPmuzzleRenderer;
    eng::Ref<eng::Renderer> muzzleRendererComponent;
    eng::Ref<eng::GameObject> MuzzleParticle;
    eng::Ref<eng::GameObject> MuzzleParticleTP;
    glm::vec4 muzzleFlashColor{1.f, 1.f, 1.f, 0.f};
    float muzzleFlashReduction = 6.5f;
    eng::Ref<eng::GameObject> muzzleLightObj;
    eng::Ref<eng::Light> muzzleLightComponent;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.f;
    bool muzzActive = true;
    bool useMuzzleSmoke = true;
    eng::Ref<eng::ParticleSystem> muzzleSmokeParticles;
    eng::Ref<eng::Renderer> muzzleSmokeComponent;
    glm::vec4 muzzleSmokeColor{1.f};
    float muzzleSmokeAlpha = 0.25f;
    glm::vec3 muzzleSmokeOffset{0.f};
    float smokeForward = 0.15f;
    eng::Ref<eng::ParticleSystem> barrelSmokeParticles;
    int barrelSmokeShots = 0;
    glm::vec3 barrelSmokeOffset{0.f};
    float barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    eng::Ref<eng::GameObject> thirdPersonSmokePos;
    bool useTracers = true;
    glm::vec3 tracerOffset{0.f};
    float tracerDist = 0.f;
    float tracerSwimDist = 0.f;
    glm::vec3 tracerOrigin{0.f};
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    eng::Ref<eng::GameObject> shell;
    eng::Ref<eng::GameObject> shellEjectPosition;
    eng::Ref<eng::GameObject> shellEjectPositionZoom;
    eng::Ref<eng::GameObject> shellEjectPositionTP;
    eng::Ref<eng::GameObject> shellEjectPos;
    glm::vec3 shellScale{1.f};
    float shellEjectDelay = 0.f;
    float shellForce = 0.2f;
    float shellSide = 1.f;
    float shellUp = 0.75f;
    float shellForward = 0.1f;
    glm::vec3 shellEjectDirection{0.f};
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;

    // ------------------------------------------------------------ view: roll, angle smoothing, shading,
    // light
    glm::vec3 weaponMeshInitalPos{0.f};
    glm::vec3 initialWeaponMeshScale{1.f};
    float initialRollAngle = 0.f;
    bool thirdpersonState = false;
    glm::vec3 gunAnglesTarget{0.f};
    glm::vec3 gunAngles{0.f};
    glm::vec3 gunAngleVel{0.f};
    bool zoomIsBlock = false;
    float blockRoll = 30.f;
    float backstabRoll = 30.f;
    float weapRollAmt = 1.f;
    float weapRollAmtSmoothed = 0.f;
    float rollAngleVel = 0.f;
    float rollSwayAmt = 30.f;
    float strafeRoll = 0.5f;
    float strafeSmoothed = 0.f;
    float rollRot = 0.f;
    float rollNeutralAngle = 0.f;
    bool shadeWeapon = false;
    bool manualShadingMode = false;
    bool shaded = false;
    eng::Ref<eng::GameObject> sunLightObj;
    glm::vec4 shadeColor{0.f};
    glm::vec4 smoothedColor{1.f, 1.f, 1.f, 1.f};
    float updateInterval = 0.25f;
    float lastUpdate = 0.f;
    glm::vec3 litPos{0.f};
    eng::Ref<eng::Renderer> ignoreMeshShading;
    std::vector<eng::Ref<eng::Renderer>> meshRenderers;
    std::vector<eng::MaterialPtr> materialList;
    bool useLight = false;
    bool lightOn = false;
    eng::Ref<eng::GameObject> lightBaseObj;
    bool flipLightFacing = false;
    bool useZoomSwitch = false;
    eng::Ref<eng::Renderer> lightConeMesh;
    eng::Ref<eng::Light> spot;
    eng::Ref<eng::Light> point;

    // ------------------------------------------------------------ view tuning (read by the view controllers)
    float unzoomXPosition = -0.02f;
    float unzoomYPosition = 0.0127f;
    float unzoomZPosition = 0.f;
    float zoomXPosition = -0.07f;
    float zoomYPosition = 0.032f;
    float zoomZPosition = 0.f;
    float backstabXPosition = -0.07f;
    float backstabYPosition = 0.032f;
    float backstabZPosition = 0.f;
    float crouchWalkYPosition = -0.01f;
    float crouchYPosition = -0.005f;
    float crouchXPosition = -0.005f;
    float walkYPosition = -0.008f;
    float sprintXPosition = 0.075f;
    float sprintYPosition = 0.0075f;
    float sprintZPosition = 0.f;
    glm::vec3 walkBobAngles{1.f};
    glm::vec3 walkBobPosition{1.f};
    glm::vec3 sprintBobAngles{1.f};
    glm::vec3 sprintBobPosition{1.f};
    glm::vec3 zoomBobAngles{1.f};
    glm::vec3 zoomBobPosition{1.f};
    glm::vec3 crouchBobAngles{1.f};
    glm::vec3 crouchBobPosition{1.f};
    glm::vec3 proneBobAngles{1.f};
    glm::vec3 proneBobPosition{1.f};
    float swayAmountUnzoomed = 1.f;
    float swayAmountZoomed = 1.f;
    float idleSwayAmt = 1.f;
    float swimIdleSwayAmt = 1.f;
    float zoomIdleSwayAmt = 1.f;
    float strafeSideUnzoom = 0.5f;
    float strafeSideZoom = 0.2f;
    float strafeSideSprint = 0.2f;
    float zoomFOV = 55.f;
    float zoomFOVDz = 53.f;
    float zoomSensitivity = 0.3f;
    bool canZoom = true;
    bool hitCancelsBlock = true;
    bool slomoBackstab = true;
    float blockDefenseAmt = 0.5f;
    float blockCoverage = 0.45f;
    eng::AudioClip blockSound; // a blocked hit
    bool onlyBlockMelee = false;
    float verticalDZUpper = 31.f;
    float verticalDZLower = 12.f;
    float horizontalDZ = 48.f;
    bool showAimingCrosshair = true;
    float tpSwingTimeL = 0.14f;
    float tpSwingTimeR = 0.25f;
    bool verticalWeapon = false;

    // ------------------------------------------------------------ operations
    // Re-links and readies the weapon; the inventory calls it each time it makes the weapon current.
    void InitializeWeapon();
    // One shot attempt.
    void Fire();
    // Ends a pull; with neutralAnim the weapon animator goes back to "Neutral" (not for weapon 0).
    void CancelWeaponPull(bool neutralAnim) override;
    // Shows or hides the weapon-info panel and fills it.
    void KnifeFuncions();
    // Starts a reload when one can start now; true when it did.
    bool CheckForReload() override;
    // Schedules the fire sound on one of the two alternating sources.
    void PlayerAltAutoFireSources(double playTime);
    // Direction of one pellet, in world space: forward part of length 1, the spread as the sideways offset.
    glm::vec3 SprayDirection();
    void WeaponKick();
    void HitObject(const eng::RaycastHit& hit, glm::vec3 directionArg, bool isSecondCast);

    // The shot and the reload, started and stopped by these names.
    eng::Routine FireOneShot();
    eng::Routine Reload();
    // The flash, light and smoke of one gun shot, and its shell casing.
    eng::Routine MuzzFlash();
    eng::Routine SpawnShell();

    // HUD buttons and delayed calls.
    void DoFireOfGrenade();
    void OffFire();
    void ChangeGrenade();
    // The flame button's press: the flame ray runs after every frame until the release.
    void FlameFlagTrue();
    void FlameFlagFalse() { FlameFlag = false; }
    void FlameThrowerFunction();
    void ReloadOff() { isReloading = false; }
    void MakeDeathToFighter();

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void writeState(eng::StateWriter& out) const override; // in WeaponBehaviorEffectsState.cpp

    static void bindMethods(eng::MethodTable<WeaponBehavior>& t);

private:
    // The level's first seconds: its own start-up selection readies nothing and no reload starts.
    static constexpr float kLevelSettleTime = 2.f;

    // --- set-up
    bool findLinks();
    bool flamerOwned() const;
    void readGrenadeStock();
    void showGrenadeButtons(bool interactable);
    void spendSavedGrenade();
    void readyForUse();
    float now() const;
    float levelTime() const;
    bool isMelee() const { return meleeSwingDelay != 0.f; }
    // Alpha per second the muzzle flash fades: slower after single shots, slowest for pellet guns.
    static float muzzleFadeFor(int pellets, bool singleShots) {
        return pellets > 1 ? 2.f : singleShots ? 3.5f : 6.5f;
    }
    bool isGun() const { return !isMelee() && !unarmed; }
    bool shellByShell() const { return bulletsToReload != bulletsPerClip; }
    bool reloading() const;
    void setReloading(bool on);
    bool thirdPerson() const;
    float hitPoints() const;

    // --- every frame
    void updateArmed();
    void controlReload();
    void cancelReload();
    void raiseOrLower();
    bool lowerWanted() const;
    void clickWhenEmpty();
    void switchFireMode();
    void playSprintAnimation();
    void syncAudioPitch();
    void handleArmedInput();
    void handlePullAndRelease();
    void startPull();
    void finishPull();
    void handleOffhandMelee();
    void pullTrigger();
    void driveBurst();

    // --- reload
    bool reloadButtonAllowed() const;
    bool reloadCanStart() const;
    bool startReload();
    void loadMagazine();
    void loadShell();

    // --- firing
    bool shotLinked() const;
    bool ammunitionRefuses() const;
    bool waterRefuses();
    bool reloadBlocks() const;
    bool notReady() const;
    double fireClock();
    bool audioClockStands(double dsp);
    void releaseShot();
    void startEffect(const char* routine);
    void dropWhenEmpty();
    void playMonsterAttack(bool shotFired, bool wasShooting);
    void alertEnemies();
    void swingMelee();
    void startGunShot();
    bool firePellet();
    void aimFromEye();
    void launchProjectile();
    void castGunRay();
    void hitThroughWater(const eng::RaycastHit& hit, glm::vec3 directionArg);
    void castMelee();
    void setWeaponTrigger(const char* name);
    void setCameraTrigger(const char* name, float speed);
    // Each when the animator or source is set.
    static void trigger(const eng::Ref<eng::Animator>& anim, const char* name);
    static void playOnce(const eng::Ref<eng::AudioSource>& source, const eng::AudioClip& clip);

    // --- hit dispatch
    WeaponHit hitFor(glm::vec3 directionArg) const;
    void hitEnemyBody(eng::GameObject& obj, const WeaponHit& hit, glm::vec3 at);
    void hitRoomNpc(eng::GameObject& obj, const WeaponHit& hit);
    void hitLocation(eng::GameObject& obj, const WeaponHit& hit, glm::vec3 at);
    void hitBreakable(eng::GameObject& obj, const WeaponHit& hit);
    void hitDefaultLayer(eng::GameObject& obj, const WeaponHit& hit);
    bool sniperSparesLastEnemy() const;
    void markHitPoint(glm::vec3 at);
    void countHeadshot();
    void showHitMarker();
    void spawnImpactEffects(const eng::RaycastHit& hit);

    // --- view: roll, angle smoothing, shading, third person, weapon light
    void setUpView();
    void switchLight(bool on);
    void updateModelView();
    void fitThirdPerson();
    void shadeModel();
    bool sunBlocked();
    void updateAimView();
    void smoothGunAngles();
    void placeLight();
    void toggleLight();
    void rollWeapon();
    float rollTarget() const;
    void turnModel(float degrees);
    float smoothDelta() const;
    // --- visual effects
    void findMuzzleParts();
    void hideMuzzleFlash();
    void updateMuzzleEffects();
    eng::Renderer* chooseMuzzleRenderer(bool tp);
    void fadeMuzzleFlash();
    void fadeMuzzleLight(bool tp);
    bool effectsHeldBack() const;
    bool zoomed() const;
    bool underWater() const;
    void lightMuzzle(bool tp);
    void puffMuzzleSmoke(bool tp);
    void startBarrelSmokeIfDue();
    void showMuzzleFlash(bool tp);
    void rollMuzzleFlash(bool tp);
    eng::Routine barrelSmoke();
    bool barrelSmokeInterrupted() const;
    bool stillFiring() const;
    void puffBarrelSmoke();
    eng::Routine emitTracer(glm::vec3 tracerDirection);
    eng::GameObject* chooseEjectPoint(bool tp) const;
    void prepareShell(eng::GameObject& obj, bool tp);
    void throwShell(eng::GameObject& obj, bool tp);
    glm::vec3 cameraOffset(glm::vec3 offset, bool sideways, bool upward) const;
    WeaponObjectPool* objectPool() const;
    // --- the flame ray
    void startFlameRay();
    eng::Routine flameWhileHeld();
    void burnEnemy(AI& brain);
    void countBurnOnce(AI& brain);

    // --- the inventory
    bool inventorySwitching() const;
    bool inventoryDisplayingGrenade() const;
    bool inventoryOffhandThrow() const;
    bool inventoryPullingGrenade() const;
    bool isInventoryGrenade() const;
    void clearInventoryGrenadeThrow();
    void handBackEmptyGun();

    // Per aimed pellet: the eye point and the third-person ray start distance.
    glm::vec3 eyePoint_{0.f};
    float thirdPersonStart_ = 0.f;
    bool offhandShot_ = false;       // the running shot routine is an offhand attack
    eng::RoutineHandle barrelSmoke_; // the running barrel smoke, if any
    int shellsEjected_ = 0;          // for the state file
    int tracersEmitted_ = 0;
    // The brains burned whose fall is still due, oldest first: one per pending "MakeDeathToFighter".
    std::vector<eng::Ref<eng::Component>> burnedFighters_;
    eng::RoutineHandle flameRay_;
    // The audio clock as last read by a shot attempt, and the real time it was read at.
    double dspSeen_ = -1.0;
    double dspSeenAt_ = 0.0;
};
