// The flame ray: burns the shooter enemy in front of the camera once, counts it as killed, and lets a burned
// fighter fall a moment later.
#include "player/WeaponBehavior.h"

#include "flow/LayersAndTags.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/OffscreenMarker.h"
#include "shooter/AI.h"
#include "shooter/CharacterDamage.h"
#include "shooter/DestroyAfterSomeTime2.h"
#include "shooter/EnemyKills.h"
#include "shooter/LocationDamage.h"

namespace {

constexpr float kFlameRange = 200.f;
constexpr int kFlameMask = ~(1 << 22);
constexpr int kBurnedState = 100;
constexpr float kFighterFallDelay = 0.9f;

// The brain's animator, or the one on its object when the brain was not given one.
eng::Animator* animatorOf(const AI& brain) {
    eng::Animator* anim = brain.AnimatorComponent.get();
    return anim ? anim : brain.getComponent<eng::Animator>();
}

// The burned mark lives on the animator: an enemy without one cannot be told burned and is left alone, so it
// is never counted twice.
bool burnable(const AI* brain) {
    const eng::Animator* anim = brain ? animatorOf(*brain) : nullptr;
    return anim && brain->isEnemy && anim->getInteger("AnimState") != kBurnedState;
}

// The off-screen marker goes, and the body is removed after its own time.
void markBurned(eng::GameObject& obj) {
    if (eng::OffscreenMarker* marker = obj.getComponent<eng::OffscreenMarker>()) {
        obj.world().destroy(*marker);
    }
    if (DestroyAfterSomeTime2* removal = obj.getComponent<DestroyAfterSomeTime2>()) {
        removal->setEnabled(true);
    }
}

} // namespace

void WeaponBehavior::FlameFlagTrue() {
    FlameFlag = true;
    startFlameRay();
}

// Started again on each press, and when the weapon shows again with the flag still on: hiding the weapon
// stops its routines.
void WeaponBehavior::startFlameRay() {
    if (!FlameFlag || !gameObject().activeInHierarchy()) {
        return;
    }
    stopRoutine(flameRay_);
    flameRay_ = startRoutine(flameWhileHeld());
}

// After each frame's every-frame steps, while the flame is on.
eng::Routine WeaponBehavior::flameWhileHeld() {
    while (FlameFlag) {
        co_await eng::nextFrame();
        if (FlameFlag) {
            FlameThrowerFunction();
        }
    }
}

void WeaponBehavior::FlameThrowerFunction() {
    if (!mainCamTransform) {
        return;
    }
    const eng::Transform& cam = mainCamTransform->transform();
    eng::Physics& physics = world().system<eng::Physics>();
    if (!physics.raycast(cam.position(), cam.forward(), kFlameRange, hit2, kFlameMask)) {
        return;
    }
    eng::Collider* col = hit2.collider.get();
    if (!col || !col->gameObject().compareTag(tags::Flesh)) {
        return;
    }
    eng::GameObject& obj = col->gameObject();
    if (LocationDamage* part = obj.getComponent<LocationDamage>();
        part && burnable(part->AIComponent.get())) {
        AI& brain = *part->AIComponent;
        part->ApplyDamage(damageAmt, cam.forward(), cam.position(), &transform(), true, false);
        burnEnemy(brain);
        countBurnOnce(brain);
        markBurned(brain.gameObject());
    }
    CharacterDamage* body = obj.getComponent<CharacterDamage>();
    AI* whole = body && body->AIComponent ? body->AIComponent.get() : obj.getComponent<AI>();
    if (!body || !burnable(whole)) {
        return;
    }
    body->ApplyDamage(damageAmt, cam.forward(), cam.position(), &transform(), true, false, nullptr, 0.f);
    burnEnemy(*whole);
    if (eng::Animator* generic = whole->GenericAnimator.get()) {
        generic->play("Death");
    }
    countBurnOnce(*whole);
    markBurned(obj);
}

void WeaponBehavior::burnEnemy(AI& brain) {
    eng::Animator& anim = *animatorOf(brain);
    anim.setBool("Burn", true);
    aI = &brain;
    // Each burned fighter falls in turn, even when another burns before its fall.
    burnedFighters_.emplace_back(&brain);
    invoke(&WeaponBehavior::MakeDeathToFighter, kFighterFallDelay);
    setActiveIfSet(brain.BurnFire, true);
    anim.setInteger("AnimState", kBurnedState);
    // Its behaviour runs in its own step, not in routines: a burning enemy, counted dead, must not fight on.
    brain.silence();
}

// A kill counts once per enemy: not when the flame's damage already ran the enemy's own counted death, and
// its later death counts nothing.
void WeaponBehavior::countBurnOnce(AI& brain) {
    CharacterDamage* body = brain.CharacterDamageComponent.get();
    if (!body) {
        body = brain.getComponent<CharacterDamage>();
    }
    if (body && body->killCounted) {
        return;
    }
    if (body) {
        body->killCounted = true;
    }
    kills::enemyBurned(world());
}

void WeaponBehavior::MakeDeathToFighter() {
    eng::Ref<eng::Component> next = aI;
    if (!burnedFighters_.empty()) {
        next = burnedFighters_.front();
        burnedFighters_.erase(burnedFighters_.begin());
    }
    const AI* brain = dynamic_cast<const AI*>(next.get());
    if (!brain || !brain->isfighterEnemy) {
        return;
    }
    if (eng::Animator* anim = animatorOf(*brain)) {
        anim->setBool("Death", true);
    }
}
