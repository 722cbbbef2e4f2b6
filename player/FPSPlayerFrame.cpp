// The body's every-frame work: crosshair, automatic attack, bullet time, regeneration, hunger and thirst, hit
// marker and the health HUD.
#include "player/FPSPlayer.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/PrefKeys.h"
#include "hideseek/MonsterTransformManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/NumberFormat.h"
#include "platform/physics/Physics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/WeaponBehavior.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"
#include "shooter/LocationDamage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMonsterReach = 2.9f; // the automatic attack's ray while a monster body is worn
constexpr float kHumanReach = 0.01f;
constexpr float kBulletTimeRate = 3.f; // time scale change per second of frame time
constexpr float kTimeScaleSnap = 0.05f;
constexpr float kMultiplayerHealth = 500.f;
constexpr float kHealth = 100.f;
constexpr glm::vec4 kGreen{0.f, 1.f, 0.f, 1.f};
constexpr glm::vec4 kRed{1.f, 0.f, 0.f, 1.f};

// A room NPC's damage receiver on the object under the crosshair.
bool carriesRoomNpc(const eng::GameObject& obj) {
    for (const WeaponHitReceiver* r : obj.getComponents<WeaponHitReceiver>()) {
        if (r->hitKind() == WeaponHitReceiver::Kind::RoomNpc) {
            return true;
        }
    }
    return false;
}

} // namespace

void FPSPlayer::update() {
    if (hitPoints >= 1.f) {
        deathRun_ = false;
    }
    updateCrosshair();
    // The rest of the frame's work belongs to a level: it waits for the level flow and its role manager.
    MonsterTransformManager* roles = GameStat::roleManager();
    if (!roles) {
        return;
    }
    autoAttack(*roles);
    updateBulletTime();
    updateRegeneration();
    updateHunger();
    updateThirst();
    updateHitMarker();
}

void FPSPlayer::lateUpdate() {
    updateHealthHud();
}

void FPSPlayer::updateCrosshair() {
    // Standing still brings up the small crosshair, moving the large one; their sizes are the HUD's.
    CrosshairFlag =
        !FPSWalkerComponent || (FPSWalkerComponent->inputX == 0.f && FPSWalkerComponent->inputY == 0.f);
}

// ---------------------------------------------------------------- automatic attack

void FPSPlayer::autoAttack(const MonsterTransformManager& roles) {
    if (!mainCamTransform) {
        return;
    }
    // A stopped game stays stopped: a shot would put the time scale back to 1 and undo a pause, an offer
    // panel or the round's end-of-play time lock (Fire refuses it too). Bullet time is no stop: a shot ends
    // it.
    if (world().time().timeScale() <= 0.f) {
        return;
    }
    const eng::Transform& cam = mainCamTransform->transform();
    const float reach = roles.currentMonsterIndex != -1 ? kMonsterReach : kHumanReach;
    eng::RaycastHit hit;
    if (!world().system<eng::Physics>().raycast(cam.position(), cam.forward(), reach, hit,
                                                autoShootLayersToShootMask)) {
        return;
    }
    const eng::GameObject& target = hit.collider->gameObject();
    WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (weapon && !weapon->isFlamer && !weapon->isGrenade && carriesRoomNpc(target)) {
        weapon->Fire();
    }
    if (target.compareTag(tags::Flesh)) {
        autoAttackEnemy(target, weapon);
        return;
    }
    if (crosshairUiImage) {
        crosshairUiImage->color = kGreen;
    }
    setActiveIfSet(HPText, false);
}

// A shooter enemy under the crosshair: the target label takes its side's colour, and with the saved automatic
// attack on the weapon fires at a living enemy. The saved switch is read only with an enemy in the ray.
void FPSPlayer::autoAttackEnemy(const eng::GameObject& target, WeaponBehavior* weapon) {
    const auto* part = target.getComponent<LocationDamage>();
    const auto* body = target.getComponent<CharacterDamage>();
    const AI* brain = part ? part->AIComponent.get() : body ? body->getComponent<AI>() : nullptr;
    if (!brain) {
        return;
    }
    if (eng::Text* label = HPText ? HPText->getComponent<eng::Text>() : nullptr) {
        label->color = brain->isEnemy ? kRed : kGreen;
    }
    if (!body) {
        body = brain->getComponent<CharacterDamage>();
    }
    if (!weapon || weapon->isFlamer || weapon->isGrenade || !brain->isEnemy || hitPoints <= 0.f) {
        return;
    }
    if (!body || body->hitPoints <= 0.f || world().store().getInt(keys::AutoShoot, 0) != 1) {
        return;
    }
    weapon->Fire();
}

// ---------------------------------------------------------------- bullet time

void FPSPlayer::updateBulletTime() {
    if (!allowBulletTime) {
        return;
    }
    eng::Time& time = world().time();
    if (InputComponent) {
        InputComponent->poll();
        if (InputComponent->bulletTimePress) {
            bulletTimeActive = !bulletTimeActive;
            if (FPSWalkerComponent) {
                FPSWalkerComponent->moveSpeedMult = bulletTimeActive ? std::max(sloMoMoveSpeed, 1.f) : 1.f;
            }
        }
    }
    for (const eng::Ref<eng::AudioSource>& source : {otherfx, hitmarkfx}) {
        if (source) {
            source->setPitch(time.timeScale());
        }
    }
    if (time.timeScale() > 0.f) {
        time.setFixedDeltaTime(baseFixedDelta_ * time.timeScale());
    }
    const float step = kBulletTimeRate * time.deltaTime();
    if (bulletTimeActive) {
        if (!bulletTimeWasActive_ && otherfx && enterBulletTimeFx && musicOn()) {
            otherfx->playOneShot(enterBulletTimeFx, 1.f);
        }
        bulletTimeWasActive_ = true;
        restoringTime_ = false;
        time.setTimeScale(eng::math::moveTowards(time.timeScale(), bulletTimeSpeed, step));
        return;
    }
    if (bulletTimeWasActive_) {
        bulletTimeWasActive_ = false;
        restoringTime_ = true;
        if (otherfx && exitBulletTimeFx && musicOn()) {
            otherfx->playOneShot(exitBulletTimeFx, 1.f);
        }
        if (FPSWalkerComponent) {
            FPSWalkerComponent->moveSpeedMult = 1.f;
        }
    }
    // Bullet time eases itself back out; a stopped game (time scale 0) is left alone.
    if (restoringTime_ && time.timeScale() > 0.f) {
        time.setTimeScale(eng::math::moveTowards(time.timeScale(), 1.f, step));
    }
    if (std::fabs(time.timeScale() - 1.f) < kTimeScaleSnap) {
        time.setTimeScale(1.f);
        restoringTime_ = false;
    }
}

eng::Routine FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive) {
        co_return;
    }
    bulletTimeActive = true;
    const double end = world().time().time() + duration;
    while (world().time().time() < end) {
        co_await eng::waitSeconds(0.1);
    }
    bulletTimeActive = false;
}

// ---------------------------------------------------------------- health over time

void FPSPlayer::updateRegeneration() {
    const double now = world().time().time();
    if (regenerateHealth && hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay) {
        HealPlayer(healthRegenRate * world().time().deltaTime(), false);
    }
}

void FPSPlayer::growNeed(float& points, float limit, float interval, float hitInterval, float amount,
                         NeedClock& clock) {
    const double now = world().time().time();
    if (points < limit) {
        if (now - clock.lastPoint >= interval) {
            points = std::min(points + 1.f, limit);
            clock.lastPoint = now;
        }
        // The first hit comes one hit interval after the limit is reached.
        clock.lastHit = now;
    } else if (hitPoints >= 1.f && now - clock.lastHit >= hitInterval) {
        HealPlayer(amount, true);
        painFlash();
        clock.lastHit = now;
    }
}

void FPSPlayer::updateHunger() {
    if (!usePlayerHunger) {
        return;
    }
    growNeed(hungerPoints, maxHungerPoints, hungerInterval, starveInterval, starveDmgAmt, hungerClock_);
    // Once per death: the points stay below 1 every frame after it.
    if (hitPoints < 1.f && !deathRun_) {
        gameObject().sendMessage("Die");
    }
}

void FPSPlayer::updateThirst() {
    if (!usePlayerThirst) {
        return;
    }
    growNeed(thirstPoints, maxThirstPoints, thirstInterval, thirstDmgInterval, thirstDmgAmt, thirstClock_);
    if (hitPoints < 1.f && !deathRun_) {
        Die();
        if (GameStat* level = GameStat::instance.get()) {
            level->OnLevelFailed();
        }
    }
}

// ---------------------------------------------------------------- HUD

void FPSPlayer::updateHitMarker() {
    const double now = world().time().time();
    if (now - hitTime >= kHitMarkerTime) {
        setEnabledIfSet(hitmarkerUiImage, false);
        return;
    }
    const bool melee = WeaponBehaviorComponent && (WeaponBehaviorComponent->meleeSwingDelay != 0.f ||
                                                   WeaponBehaviorComponent->meleeActive);
    if (hitMarkerState || melee) {
        return;
    }
    hitMarkerState = true;
    setEnabledIfSet(hitmarkerUiImage, true);
    // The click plays whatever the sound switch says.
    if (hitmarkfx && hitMarker) {
        hitmarkfx->setVolume(1.f);
        hitmarkfx->playOneShot(hitMarker, 1.f);
    }
}

void FPSPlayer::updateHealthHud() {
    // The squad match gives the player five times the points; the HUD still reads 100 % when full.
    const bool squadMatch = world().activeSceneName() == "Multiplayer";
    const float full = squadMatch ? kMultiplayerHealth : kHealth;
    if (TextOfHealth) {
        const float percent = squadMatch ? hitPoints / (kMultiplayerHealth / kHealth) : hitPoints;
        TextOfHealth->text = eng::format::integer(eng::math::roundToInt(percent)) + "%";
    }
    if (HealthImage) {
        if (auto* bar = HealthImage->getComponent<eng::Image>()) {
            bar->setFillAmount(hitPoints / full);
        }
    }
}
