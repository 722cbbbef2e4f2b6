// Where a hit goes: the push on a loose body, the damage to the receiver chosen by the hit object's layer,
// the head-shot counts and the impact effects.
#include "player/WeaponBehavior.h"

#include "flow/GameStat.h"
#include "flow/LayersAndTags.h"
#include "flow/PrefKeys.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "player/FPSPlayer.h"

namespace {

using Kind = WeaponHitReceiver::Kind;

constexpr int kFleshImpacts = 3;
constexpr float kFleshPullBack = 0.2f;
constexpr float kPushDivisor = 100.f;

WeaponHitReceiver* receiverOn(const eng::GameObject& obj, Kind kind) {
    return WeaponHitReceiver::findOn(obj, kind);
}

// A room NPC's receiver sits on its root, above the collider that was hit.
WeaponHitReceiver* receiverAbove(const eng::GameObject& obj, Kind kind) {
    for (const eng::GameObject* o = &obj; o; o = o->parent()) {
        if (WeaponHitReceiver* r = receiverOn(*o, kind)) {
            return r;
        }
    }
    return nullptr;
}

} // namespace

void WeaponBehavior::HitObject(const eng::RaycastHit& hit, glm::vec3 directionArg, bool isSecondCast) {
    if (!hit.collider) {
        return;
    }
    if (eng::Rigidbody* body = hit.rigidbody.get(); body && body->useGravity) {
        const float step = world().time().fixedDeltaTime();
        body->addForceAtPosition(directionArg * (static_cast<float>(force) / (kPushDivisor * step)),
                                 hit.point);
    }
    damageAmt = offhandShot_ ? offhandMeleeDamage : static_cast<float>(damage);
    eng::GameObject& obj = hit.collider->gameObject();
    const WeaponHit dealt = hitFor(directionArg);
    switch (obj.layer()) {
    case layers::NpcBody:
        // Three independent receivers: a collider with a body and a hit location takes both.
        hitEnemyBody(obj, dealt, hit.point);
        hitRoomNpc(obj, dealt);
        hitLocation(obj, dealt, hit.point);
        break;
    case layers::Breakable:
        hitBreakable(obj, dealt);
        break;
    case layers::Default:
        hitDefaultLayer(obj, dealt);
        break;
    default:
        break; // the player's own layers and the rest take no damage
    }
    if (!isSecondCast) {
        spawnImpactEffects(hit);
    }
}

WeaponHit WeaponBehavior::hitFor(glm::vec3 directionArg) const {
    WeaponHit h;
    h.damage = damageAmt;
    h.attackDir = directionArg;
    h.attackerPos = mainCamTransform ? mainCamTransform->transform().position() : transform().position();
    h.attacker = &transform();
    return h;
}

void WeaponBehavior::hitEnemyBody(eng::GameObject& obj, const WeaponHit& hit, glm::vec3 at) {
    WeaponHitReceiver* body = receiverOn(obj, Kind::Character);
    if (!body || !body->takesShots()) {
        return;
    }
    markHitPoint(at);
    if (sniperSparesLastEnemy()) {
        SlomoBullet->setActive(true);
        body->stopEnemy();
        return;
    }
    body->takeWeaponHit(hit);
    showHitMarker();
}

void WeaponBehavior::hitRoomNpc(eng::GameObject& obj, const WeaponHit& hit) {
    if (WeaponHitReceiver* npc = receiverAbove(obj, Kind::RoomNpc)) {
        npc->takeWeaponHit(hit);
        showHitMarker();
    }
}

void WeaponBehavior::hitLocation(eng::GameObject& obj, const WeaponHit& hit, glm::vec3 at) {
    WeaponHitReceiver* part = receiverOn(obj, Kind::Location);
    if (!part || !part->takesShots()) {
        return;
    }
    markHitPoint(at);
    if (sniperSparesLastEnemy()) {
        SlomoBullet->setActive(true);
        part->stopEnemy();
        return;
    }
    if (part->headshot()) {
        countHeadshot();
    }
    part->takeWeaponHit(hit);
    showHitMarker();
}

void WeaponBehavior::hitBreakable(eng::GameObject& obj, const WeaponHit& hit) {
    if (WeaponHitReceiver* prop = receiverOn(obj, Kind::Breakable)) {
        prop->takeWeaponHit(hit);
        showHitMarker();
    }
}

void WeaponBehavior::hitDefaultLayer(eng::GameObject& obj, const WeaponHit& hit) {
    if (WeaponHitReceiver* apple = receiverOn(obj, Kind::AppleFall)) {
        apple->takeWeaponHit(hit);
        showHitMarker();
    }
    // A training target counts its own hits: no hit marker.
    if (WeaponHitReceiver* target = receiverOn(obj, Kind::TrainingTarget)) {
        target->takeWeaponHit(hit);
        return;
    }
    WeaponHitReceiver* box = receiverOn(obj, Kind::HitBox);
    if (box && obj.name() != "ColliderToDetect") {
        if (box->headshot()) {
            box->clearHeadshot();
            countHeadshot();
        }
        box->takeWeaponHit(hit);
        showHitMarker();
    }
    for (Kind kind : {Kind::Breakable, Kind::Explosive, Kind::Mine}) {
        if (WeaponHitReceiver* prop = receiverOn(obj, kind)) {
            prop->takeWeaponHit(hit);
            showHitMarker();
            return;
        }
    }
}

// The sniper scene finishes its last enemy with the slow-motion bullet instead of this shot. Without the
// kill counter or the bullet sequence the shot deals its damage as anywhere else.
bool WeaponBehavior::sniperSparesLastEnemy() const {
    if (!SlomoBullet || world().activeSceneName() != "Sniper") {
        return false;
    }
    const WeaponKillTally* tally = world().findObjectOfType<WeaponKillTally>();
    return tally && tally->KilledEnemies == tally->TotalEnemies - 1;
}

void WeaponBehavior::markHitPoint(glm::vec3 at) {
    if (BulletHitPoint) {
        BulletHitPoint->transform().setPosition(at);
    }
}

// The saved total always counts; the level's counter only while there is a level flow to hold it.
void WeaponBehavior::countHeadshot() {
    eng::KeyValueStore& store = world().store();
    store.increment(keys::TotalHeadshots);
    if (GameStat* level = GameStat::instance.get()) {
        ++level->TotalNumberOfHeadshots;
    }
}

void WeaponBehavior::showHitMarker() {
    if (FPSPlayerComponent) {
        FPSPlayerComponent->UpdateHitTime();
    }
}

void WeaponBehavior::spawnImpactEffects(const eng::RaycastHit& hit) {
    eng::Collider& col = *hit.collider;
    const bool melee = isMelee() || offhandShot_;
    const bool flesh = col.gameObject().compareTag(tags::Flesh);
    if (flesh) {
        ++hitCount;
    }
    WeaponImpactEffects* fx = WeaponEffectsComponent.get();
    if (!fx) {
        return;
    }
    if (flesh) {
        // A pellet gun's spray shows a few wounds, not one per pellet.
        if (hitCount <= kFleshImpacts && mainCamTransform) {
            const glm::vec3 back = mainCamTransform->transform().forward() * kFleshPullBack;
            fx->ImpactEffects(col, hit.point - back, false, melee, hit.normal);
        }
        return;
    }
    fx->ImpactEffects(col, hit.point, false, melee, hit.normal);
    if (!col.isTrigger) {
        fx->BulletMarks(hit, melee);
    }
}
