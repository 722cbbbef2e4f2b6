#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/time/Routine.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {
class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;
class World;
} // namespace eng

class CameraControl;
class FPSRigidBodyWalker;
class HealthText;
class InputControl;
class MonsterTransformManager;
class PainFade;
class PlayerWeapons;
class WeaponBehavior;

// The player's body on "FPS Player": hit points, damage from every source, the block of a blocking weapon,
// pain feedback, death and what it sets in motion, the health HUD and hit marker, the automatic attack of the
// weapon in hand and bullet time.
class FPSPlayer : public eng::Component {
    ENG_CLASS(FPSPlayer, eng::Component)
public:
    void writeState(eng::StateWriter& out) const override; // in FPSPlayerState.cpp
    static constexpr float kDieAfterDelay = 2.3f;          // seconds of game time from the death to its sound
    static constexpr float kHitMarkerTime = 0.3f;

    // --- health
    float hitPoints = 100.f; // dead below 1
    float maximumHitPoints = 200.f;
    bool invulnerable = false;   // damage is not subtracted; the feedback still runs
    bool showHpUnderZero = true; // false: damage arriving while dead clamps the points to 0
    float timeLastDamaged = 0.f;
    float gotHitTimer = -1.f; // earliest time of the next pain sound

    // --- pain feedback
    glm::vec4 PainColor{1.f};
    glm::vec4 painFadeColor{0.f};
    eng::Ref<eng::GameObject> painFadeObj;
    eng::Ref<PainFade> painFadeComponent; // found on painFadeObj when not set
    float painScreenKickAmt = 0.016f;
    eng::AudioClip painLittle;
    eng::AudioClip painBig;
    eng::AudioClip painDrown;
    eng::AudioClip die;
    eng::AudioClip dieDrown;
    eng::AudioClip hitMarker;
    eng::AudioClip enterBulletTimeFx;
    eng::AudioClip exitBulletTimeFx;
    eng::Ref<eng::AudioSource> otherfx;   // body sounds
    eng::Ref<eng::AudioSource> hitmarkfx; // the hit-marker click

    // --- block
    bool blockState = false; // the hit being taken was blocked
    float blockAngle = 0.f;  // dot of the player's forward with the direction to the attacker
    eng::Ref<eng::GameObject> blockParticles;
    float blockParticlesPos = 0.f; // distance in front of the view where the sparks appear
    bool zoomed = false;           // aiming, or holding the block pose

    // --- hit marker
    float hitTime = -10.f; // last time a shot of the player hit something
    bool hitMarkerState = false;
    eng::Ref<eng::Image> hitmarkerUiImage;

    // --- HUD
    eng::Ref<::HealthText> HealthText;
    eng::Ref<::HealthText> HealthText2;
    eng::Ref<eng::Text> healthUiText; // its colour shows the danger level
    eng::Ref<eng::Text> TextOfHealth; // percentage
    eng::Ref<eng::GameObject> HealthImage;
    eng::Ref<eng::GameObject> HPText; // target label coloured by the automatic attack
    eng::Ref<eng::Image> crosshairUiImage;
    bool CrosshairFlag = false; // the small crosshair is up
    int autoShootLayersToShootMask = eng::kAllLayers;
    std::vector<eng::Ref<eng::GameObject>> gameplayUi; // hidden at death
    eng::Ref<eng::GameObject> deathCutscene;
    eng::Ref<eng::GameObject> waveUiObj;
    eng::Ref<eng::GameObject> waveUiObjShadow;
    eng::Ref<eng::GameObject> warmupUiObj;
    eng::Ref<eng::GameObject> warmupUiObjShadow;
    // Read by the weapons.
    bool canBackstab = false;
    eng::Ref<eng::GameObject> ammoUiObj;
    eng::Ref<eng::GameObject> ammoUiObjShadow;
    eng::Ref<eng::GameObject> canvasObj;

    // --- regeneration
    bool regenerateHealth = false;
    float maxRegenHealth = 100.f;
    float healthRegenDelay = 7.f; // seconds after the last damage
    float healthRegenRate = 25.f; // hit points per second

    // --- hunger and thirst
    bool usePlayerHunger = false;
    bool usePlayerThirst = false;
    float maxHungerPoints = 100.f;
    float hungerInterval = 7.f; // seconds per hunger point
    float starveInterval = 3.f; // seconds between starvation hits at the limit
    float starveDmgAmt = -5.f;
    float maxThirstPoints = 100.f;
    float thirstInterval = 7.f;
    float thirstDmgInterval = 3.f;
    float thirstDmgAmt = -5.f;
    float hungerPoints = 0.f;
    float thirstPoints = 0.f;

    // --- bullet time
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f; // time scale while it runs
    float sloMoMoveSpeed = 2.f;    // player speed factor during the button's bullet time
    bool bulletTimeActive = false;

    // --- links, found before the first frame when not set
    eng::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    eng::Ref<PlayerWeapons> PlayerWeaponsComponent;
    eng::Ref<WeaponBehavior> WeaponBehaviorComponent; // the weapon in hand, kept by the inventory
    eng::Ref<CameraControl> CameraControlComponent;   // on the main camera
    eng::Ref<InputControl> InputComponent;
    eng::Ref<eng::GameObject> mainCamTransform; // the main camera's object

    // --- operations
    // attacker may be null (falls, zones, the lean collider).
    void ApplyDamage(float damage, eng::Transform* attacker = nullptr, bool isMeleeAttack = false);
    void Die();
    void DieAfterDelay();
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    void UpdateHitTime();
    // A routine: start it on this body (callMethod("ActivateBulletTime", seconds) does).
    eng::Routine ActivateBulletTime(float duration);
    void PlayerDelayDeath();
    void OnRevive();

    void start() override;
    void update() override;
    void lateUpdate() override;

    // The camera controller of the main camera, or the first one in the scene.
    static CameraControl* findMainCameraControl(eng::World& world);

    static void bindMethods(eng::MethodTable<FPSPlayer>& t);

private:
    // --- damage
    void tryBlock(float& damage, const eng::Transform& attacker, bool isMeleeAttack);
    void placeBlockSparks();
    void refreshHealthDisplay();
    void painFlash();
    void painSound(float damage);
    void cameraKick(float damage);
    int kickAngle();

    // --- every frame
    void updateCrosshair();
    void autoAttack(const MonsterTransformManager& roles);
    void autoAttackEnemy(const eng::GameObject& target, WeaponBehavior* weapon);
    void updateBulletTime();
    void updateRegeneration();
    // When a need last grew a point and last hurt.
    struct NeedClock {
        double lastPoint = 0.0;
        double lastHit = 0.0;
    };
    void growNeed(float& points, float limit, float interval, float hitInterval, float amount,
                  NeedClock& clock);
    void updateHunger();
    void updateThirst();
    void updateHitMarker();
    void updateHealthHud();

    void findLinks();
    bool firstPerson() const;
    bool musicOn() const;
    void playBodySound(const eng::AudioClip& clip, float volume);

    // One death runs its steps once: the death view's own fail road calls Die again from inside the first
    // call, and hunger or thirst would repeat it every frame. Cleared once the player is alive again.
    bool deathRun_ = false;
    bool bulletTimeWasActive_ = false;
    bool restoringTime_ = false; // bullet time ended: the time scale eases back to 1
    float baseFixedDelta_ = 0.02f;
    NeedClock hungerClock_;
    NeedClock thirstClock_;
    eng::RoutineHandle painFadeRoutine_;
};
