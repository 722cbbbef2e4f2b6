// The body's set-up, damage, healing and death.
#include "player/FPSPlayer.h"

#include "flow/GameStat.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "hideseek/QuellarySingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/HealthText.h"
#include "player/InputControl.h"
#include "player/PainFade.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehavior.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr float kPainFadeSeconds = 0.75f;
constexpr float kPainAlphaJitter = 0.1f;
constexpr float kBigPainDamage = 30.f;
constexpr float kBigPainHealth = 40.f;
constexpr float kLittlePainVolume = 0.75f;
// Shares of the way from the camera's present turn to the kicked one, not angles: at 0.15 a 100
// degree kick moves the view about 15 degrees.
constexpr float kMaxKick = 0.15f;
constexpr float kBlockedKick = 0.025f;
constexpr float kDangerHealth = 25.f;
constexpr float kWarningHealth = 40.f;
constexpr glm::vec4 kDangerColor{1.f, 0.f, 0.f, 1.f};
constexpr glm::vec4 kWarningColor{1.f, 0.92156863f, 0.015686275f, 1.f};
constexpr int kWaveGameType = 2;

// Layer pairs whose bodies never touch: the player's parts, the NPCs' hit boxes and the ragdolls.
constexpr std::pair<int, int> kIgnoredLayerPairs[] = {{11, 12}, {12, 12}, {8, 2}, {8, 13},
                                                      {8, 12},  {8, 11},  {8, 10}};

bool blocksInZoom(const WeaponBehavior& weapon) {
    return weapon.zoomIsBlock && weapon.blockDefenseAmt > 0.f;
}

} // namespace

void FPSPlayer::bindMethods(eng::MethodTable<FPSPlayer>& t) {
    ENG_BIND(t, Die);
    ENG_BIND(t, DieAfterDelay);
    ENG_BIND(t, UpdateHitTime);
    ENG_BIND(t, ActivateBulletTime);
    ENG_BIND(t, PlayerDelayDeath);
    ENG_BIND(t, OnRevive);
}

// ---------------------------------------------------------------- set-up

void FPSPlayer::start() {
    eng::World& w = world();
    w.time().setTimeScale(1.f);
    baseFixedDelta_ = w.time().fixedDeltaTime();
    eng::Physics& physics = w.system<eng::Physics>();
    for (const auto& [a, b] : kIgnoredLayerPairs) {
        physics.ignoreLayerCollision(a, b);
    }
    findLinks();
    // Nothing in the game writes "Game Type"; the wave HUD stays hidden unless a save says otherwise.
    const bool waves = w.store().getInt(keys::GameType) == kWaveGameType;
    for (const eng::Ref<eng::GameObject>& obj :
         {waveUiObj, waveUiObjShadow, warmupUiObj, warmupUiObjShadow}) {
        setActiveIfSet(obj, waves);
    }
    // Both clocks begin at the current time and not at zero, which leaves out the time that passed
    // before this start.
    const double now = w.time().time();
    hungerClock_ = thirstClock_ = {now, now};
}

// Prefers the control on the main camera and takes one from elsewhere in the scene if that camera
// has none; the result can be null.
CameraControl* FPSPlayer::findMainCameraControl(eng::World& world) {
    eng::Camera* main = eng::Camera::main(world);
    CameraControl* cam = main ? main->getComponent<CameraControl>() : nullptr;
    return cam ? cam : world.findObjectOfType<CameraControl>();
}

void FPSPlayer::findLinks() {
    eng::GameObject& self = gameObject();
    if (!FPSWalkerComponent) {
        FPSWalkerComponent = self.getComponent<FPSRigidBodyWalker>();
    }
    if (!InputComponent) {
        InputComponent = self.getComponent<InputControl>();
    }
    if (!CameraControlComponent) {
        CameraControlComponent = findMainCameraControl(world());
    }
    if (!mainCamTransform && CameraControlComponent) {
        mainCamTransform = &CameraControlComponent->gameObject();
    }
    if (!PlayerWeaponsComponent) {
        PlayerWeaponsComponent = self.getComponentInChildren<PlayerWeapons>(eng::Include::Inactive);
    }
    if (!PlayerWeaponsComponent) {
        PlayerWeaponsComponent = world().findObjectOfType<PlayerWeapons>();
    }
    if (!painFadeComponent && painFadeObj) {
        painFadeComponent = painFadeObj->getComponent<PainFade>();
    }
}

// With no camera control the view counts as first person, so the camera kick can still run.
bool FPSPlayer::firstPerson() const {
    return !CameraControlComponent || !CameraControlComponent->thirdPersonActive;
}

bool FPSPlayer::musicOn() const {
    return QuellarySingleton::musicOn(world());
}

// Clip and volume are set on the one body source, so a new sound replaces what the last one set.
// The music setting governs these effects too: with it off, nothing is played.
void FPSPlayer::playBodySound(const eng::AudioClip& clip, float volume) {
    if (!otherfx || !clip || !musicOn()) {
        return;
    }
    otherfx->setClip(clip);
    otherfx->setVolume(volume);
    otherfx->play();
}

// ---------------------------------------------------------------- damage

void FPSPlayer::ApplyDamage(float damage, eng::Transform* attacker, bool isMeleeAttack) {
    // Below 1 point the player counts as dead, so 0.5 left after a hit is already death. Later
    // hits end here with no flash, no sound and no second Die.
    if (hitPoints < 1.f) {
        if (!showHpUnderZero) {
            hitPoints = 0.f;
        }
        return;
    }
    // Alive again (a revive writes the points directly): the next death runs in full.
    deathRun_ = false;
    // The flag tells the rest of this hit that it was blocked; a previous hit's block is over.
    blockState = false;
    // Runs before the points are taken because a block lowers damage in place; the sound and kick
    // below then work with the lowered value. A hit with no attacker cannot be blocked.
    if (attacker) {
        tryBlock(damage, *attacker, isMeleeAttack);
    }
    timeLastDamaged = static_cast<float>(world().time().time());
    // An invulnerable player keeps the points, but the flash, the sound and the kick still follow.
    if (!invulnerable) {
        hitPoints -= damage;
    }
    refreshHealthDisplay();
    if (!blockState) {
        painFlash();
    }
    painSound(damage);
    if (firstPerson()) {
        cameraKick(damage);
    }
    // Comes after the flash, sound and kick, which all read blockState. A weapon that loses its
    // block on a hit drops out of zoom, whether or not this hit was blocked.
    if (WeaponBehaviorComponent && WeaponBehaviorComponent->zoomIsBlock) {
        if (WeaponBehaviorComponent->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }
    if (hitPoints < 1.f) {
        // The text is matched at run time, so it has to stay equal to the name bound in
        // bindMethods.
        gameObject().sendMessage("Die");
    }
}

void FPSPlayer::tryBlock(float& damage, const eng::Transform& attacker, bool isMeleeAttack) {
    if (!WeaponBehaviorComponent || !zoomed) {
        return;
    }
    const WeaponBehavior& weapon = *WeaponBehaviorComponent;
    const bool swinging = world().time().time() <= weapon.shootStartTime + weapon.fireRate;
    if (!blocksInZoom(weapon) || (weapon.onlyBlockMelee && !isMeleeAttack) || swinging) {
        return;
    }
    const glm::vec3 toAttacker = eng::math::safeNormalize(attacker.position() - transform().position());
    // Holds a cosine despite its name: 1 for an attacker straight ahead, 0 at the side, -1 behind.
    // A blockCoverage of 0.5 therefore blocks within 60 degrees of forward, the limit itself
    // excluded.
    blockAngle = glm::dot(transform().forward(), toAttacker);
    if (blockAngle <= weapon.blockCoverage) {
        return;
    }
    if (otherfx && weapon.blockSound && musicOn()) {
        otherfx->playOneShot(weapon.blockSound, 1.f);
    }
    placeBlockSparks();
    blockState = true;
    // A defence amount of 0.8 turns 50 damage into 10; 1 lets nothing through.
    damage *= 1.f - weapon.blockDefenseAmt;
}

void FPSPlayer::placeBlockSparks() {
    if (!blockParticles) {
        return;
    }
    const eng::Transform* cam = mainCamTransform ? &mainCamTransform->transform() : nullptr;
    const glm::vec3 camForward = cam ? cam->forward() : transform().forward();
    glm::vec3 at;
    if (firstPerson() && cam) {
        // In first person zoomDistance goes to 0, but currentDistance may still be shrinking after
        // a change from third person. Adding it keeps the sparks in front of the eye rather than
        // in front of a camera still behind it.
        const float behind = CameraControlComponent ? CameraControlComponent->zoomDistance +
                                                          CameraControlComponent->currentDistance
                                                    : 0.f;
        at = cam->position() + camForward * (blockParticlesPos + behind);
    } else {
        at = transform().position() + camForward * blockParticlesPos + transform().up() * 0.5f;
    }
    blockParticles->transform().setPosition(at);
    for (eng::ParticleSystem* sparks : blockParticles->getComponentsInChildren<eng::ParticleSystem>()) {
        // The per-second rate serves as the size of one burst: a rate of 20 gives 20 particles at
        // once.
        sparks->emit(eng::math::roundToInt(sparks->emission.rateOverTime));
    }
}

void FPSPlayer::refreshHealthDisplay() {
    const float shown = eng::math::round(hitPoints);
    // The leading :: names the class, because inside this type the member HealthText hides it.
    for (const eng::Ref<::HealthText>& label : {HealthText, HealthText2}) {
        if (label) {
            label->healthGui = shown;
        }
    }
    if (!healthUiText) {
        return;
    }
    // The lower limit is tested first, as 25 points or less also pass the warning test. The colour
    // goes by the exact points while the labels get rounded ones: 25.4 is passed on as 25 but
    // takes the warning colour.
    if (hitPoints <= kDangerHealth) {
        healthUiText->color = kDangerColor;
    } else if (hitPoints <= kWarningHealth) {
        healthUiText->color = kWarningColor;
    } else if (HealthText) {
        healthUiText->color = HealthText->textColor;
    }
}

void FPSPlayer::painFlash() {
    painFadeColor = PainColor;
    painFadeColor.a = PainColor.a + world().random().value() * kPainAlphaJitter;
    if (!painFadeObj) {
        return;
    }
    painFadeObj->setActive(true);
    if (!painFadeComponent) {
        painFadeComponent = painFadeObj->getComponent<PainFade>();
    }
    if (!painFadeComponent) {
        return;
    }
    // A new hit restarts the flash rather than stacking a second fade on the first.
    painFadeComponent->stopRoutine(painFadeRoutine_);
    painFadeRoutine_ =
        painFadeComponent->startRoutine(painFadeComponent->FadeIn(painFadeColor, kPainFadeSeconds));
}

// Reads the points after the hit: 45 points less 10 damage leaves 35, under 40, so the big sound
// is chosen although the damage was small. Held breath is tested first, so a blocked hit under
// water still plays painDrown. The timer is set even when nothing was played, which keeps this
// method quiet for the next 0.5 to 0.75 s.
void FPSPlayer::painSound(float damage) {
    const double now = world().time().time();
    if (now <= gotHitTimer) {
        return;
    }
    const bool underWater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    if (underWater) {
        if (painDrown) {
            playBodySound(painDrown, 1.f);
        }
    } else if (!blockState && painBig && painLittle) {
        const bool big = damage > kBigPainDamage || hitPoints < kBigPainHealth;
        playBodySound(big ? painBig : painLittle, kLittlePainVolume);
    }
    gotHitTimer = static_cast<float>(now) + world().random().range(0.5f, 0.75f);
}

// Gives an angle from -100 to 100 degrees with the small values widened: 7 becomes 50, -7 becomes
// -50, 80 stays. A 0 passes through and leaves that axis still.
int FPSPlayer::kickAngle() {
    int a = world().random().range(-100, 100);
    // Small kicks are pushed out so every hit is felt.
    if (std::abs(a) >= 1 && std::abs(a) < 50) {
        a = a < 0 ? -50 : 50;
    }
    return a;
}

void FPSPlayer::cameraKick(float damage) {
    if (!mainCamTransform) {
        return;
    }
    const int pitch = kickAngle();
    const int yaw = kickAngle();
    // With painScreenKickAmt at 20, 10 damage gives 0.05 and 60 damage gives 0.3, which the clamp
    // below cuts to 0.15. A blocked hit takes a fixed share whatever its damage.
    float t = damage / (painScreenKickAmt * 10.f);
    if (blockState) {
        t = kBlockedKick;
    } else if (zoomed && !(WeaponBehaviorComponent && blocksInZoom(*WeaponBehaviorComponent))) {
        t /= 3.f;
    }
    t = eng::math::clamp(t, 0.f, kMaxKick);
    eng::Transform& cam = mainCamTransform->transform();
    const glm::vec3 kicked =
        cam.localEulerAngles() - glm::vec3(static_cast<float>(pitch), static_cast<float>(yaw), 0.f);
    cam.setLocalRotation(eng::math::slerp(cam.localRotation(), eng::math::fromEuler(kicked), t));
}

// ---------------------------------------------------------------- healing

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1.f) {
        return;
    }
    // Starvation and thirst pass negative amounts; nothing else does.
    if (healAmt >= 0.f || isHungryThirsty) {
        // Only the top is limited: 90 points plus 25 with a maximum of 100 gives 100.
        hitPoints = std::min(hitPoints + healAmt, maximumHitPoints);
    }
    refreshHealthDisplay();
}

void FPSPlayer::UpdateHitTime() {
    hitTime = static_cast<float>(world().time().time());
    hitMarkerState = false;
}

// ---------------------------------------------------------------- death

void FPSPlayer::Die() {
    // The flag stays set until ApplyDamage sees a hit on a player with at least 1 point again, so
    // one death runs these steps once.
    if (deathRun_) {
        return;
    }
    deathRun_ = true;
    for (const eng::Ref<eng::GameObject>& obj : gameplayUi) {
        setActiveIfSet(obj, false);
    }
    // The level hears of the failure before the death view is shown, because DeathPlayer starts
    // the fail road only if the state is already Failed when it is enabled.
    GameStat* level = GameStat::instance.get();
    if (level) {
        level->OnLevelFailed();
    }
    // Showing the death view may run the fail road, which calls back into this death: the flag above keeps
    // that inner call from repeating the steps.
    setActiveIfSet(deathCutscene, true);
    if (PlayerWeaponsComponent) {
        for (const eng::Ref<eng::GameObject>& weapon : PlayerWeaponsComponent->weaponOrder) {
            setActiveIfSet(weapon, false);
        }
    }
    if (MonsterTransformManager* roles = GameStat::roleManager()) {
        roles->TurnOffPlayersHands();
        roles->SetHumanUiCrossIcon();
    }
    // A kinematic body no longer answers to forces or gravity, so physics does not move the dead
    // player.
    if (FPSWalkerComponent && FPSWalkerComponent->RigidbodyComponent) {
        FPSWalkerComponent->RigidbodyComponent->isKinematic = true;
    }
    if (QuellarySingleton* round = QuellarySingleton::instance.get()) {
        round->GameplayStarted = false;
        round->GameplayStartSeeker = false;
    }
    invoke(&FPSPlayer::DieAfterDelay, kDieAfterDelay);
}

void FPSPlayer::DieAfterDelay() {
    eng::KeyValueStore& store = world().store();
    if (store.getInt(keys::GrenadeTutorial) == 0) {
        store.setInt(keys::GrenadeTutorial, 1);
    }
    if (store.getInt(keys::MedkitTutorial) == 0) {
        store.setInt(keys::MedkitTutorial, 1);
    }
    bulletTimeActive = false;
    const bool drowned = FPSWalkerComponent && FPSWalkerComponent->drowning;
    playBodySound(drowned ? dieDrown : die, 1.f);
    if (FPSWalkerComponent) {
        FPSWalkerComponent->inputX = 0.f;
        FPSWalkerComponent->inputY = 0.f;
        FPSWalkerComponent->cancelSprint = true;
    }
}

void FPSPlayer::PlayerDelayDeath() {
    if (GameStat* level = GameStat::instance.get()) {
        level->ForceLose();
    }
}

// Brings back the HUD and hides the fail screen. The weapons, the kinematic body and the points
// that death changed are not restored here.
void FPSPlayer::OnRevive() {
    for (const eng::Ref<eng::GameObject>& obj : gameplayUi) {
        setActiveIfSet(obj, true);
    }
    if (GameStat* level = GameStat::instance.get()) {
        setActiveIfSet(level->FailScreen, false);
    }
    // An active player object hides the death view; an inactive one shows it.
    setActiveIfSet(deathCutscene, !gameObject().activeSelf());
}
