/*
 * Runs an arrow from launch to its return to the pool. InitializeProjectile() resets the state of
 * the last flight, after which update() calls fly() until a ray meets something, then whileStuck()
 * until the stay is over. stick() makes the body kinematic, hangs the arrow from an anchor object
 * if the target has a rigidbody, and deals the damage. If the target goes away or its collider is
 * switched off, the arrow drops but keeps its original time limit. The flags startState, hit and
 * falling carry this state between frames.
 */
#include "player/ArrowObject.h"

#include "flow/LayersAndTags.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/OruObjectPool.h"

namespace {

using Kind = WeaponHitReceiver::Kind;

constexpr float kRayGrowth = 3.f;      // × velFactor: a harder pull looks farther ahead
constexpr float kMinTurnSpeed = 0.01f; // slower arrows keep their heading
constexpr float kBodyInset = 0.15f;    // from a body's centre toward the hit point
constexpr float kAnchorGrace = 1.f;    // the anchor outlives the arrow's stay by this much

} // namespace

float ArrowObject::now() const {
    return static_cast<float>(world().time().time());
}

// Fills only references that are not set yet. The renderer search includes inactive children, so a
// hidden mesh is found too.
void ArrowObject::awake() {
    if (!myRigidbody) {
        myRigidbody = getComponent<eng::Rigidbody>();
    }
    if (!myBoxCol) {
        myBoxCol = getComponent<eng::BoxCollider>();
    }
    if (!myMeshRenderer) {
        myMeshRenderer = gameObject().getComponentInChildren<eng::Renderer>(eng::Include::Inactive);
    }
}

void ArrowObject::start() {
    if (CameraControl* cam = FPSPlayer::findMainCameraControl(world()); cam && cam->playerObj) {
        FPSPlayerComponent = cam->playerObj->getComponent<FPSPlayer>();
    }
    effects_ = world().findObjectOfType<WeaponImpactEffects>();
}

// Has to run before each flight, as a reused arrow still carries the enlarged box, the tag and the
// flags of its last hit. The mesh starts hidden and fly() shows it after visibleDelay.
void ArrowObject::InitializeProjectile() {
    hit = false;
    falling = false;
    startState = true;
    setEnabledIfSet(AmmoPickupComponent, false);
    setEnabledIfSet(myMeshRenderer, false);
    if (eng::BoxCollider* box = myBoxCol.get()) {
        box->setSize(initialColSize);
        box->setTrigger(true);
    }
    startTime = now();
    if (eng::Rigidbody* body = myRigidbody.get()) {
        body->isKinematic = false;
        body->interpolation = eng::Interpolation::Interpolate;
    }
    gameObject().setTag("Untagged");
    if (OruObjectPool* pool = OruObjectPool::instance.get()) {
        transform().setParent(&pool->transform());
    }
    // Set after the parenting, because a local scale is relative to the parent in force.
    transform().setLocalScale(scale);
    // Out from under the last flight's anchor first, so removing the anchor leaves the arrow.
    if (emptyObject) {
        world().destroy(*emptyObject);
        emptyObject.reset();
    }
}

void ArrowObject::update() {
    if (!startState) {
        return;
    }
    if (hit) {
        whileStuck();
        return;
    }
    fly();
}

void ArrowObject::fly() {
    if (myMeshRenderer && now() > startTime + visibleDelay) {
        myMeshRenderer->setEnabled(true);
    }
    eng::Transform& t = transform();
    eng::RaycastHit target;
    // At velFactor 0 the ray is hitCheckDist long, at 0.5 it is 2.5 times that and at 1 four
    // times.
    const float reach = hitCheckDist * (1.f + kRayGrowth * velFactor);
    // The ray follows the heading the arrow had before this frame's turn below; the impulse and
    // damage direction in stick() use the heading after it.
    const bool met = world().system<eng::Physics>().raycast(t.position(), t.forward(), reach, target, rayMask,
                                                            eng::QueryTriggers::Ignore);
    if (const eng::Rigidbody* body = myRigidbody.get(); body && !falling) {
        const glm::vec3 v = body->velocity();
        // The threshold also keeps a zero velocity out of normalize(), which would divide by zero.
        if (glm::length(v) > kMinTurnSpeed) {
            t.setRotation(eng::math::lookRotation(glm::normalize(v)));
        }
    }
    if (met && target.collider && !ignores(*target.collider)) {
        stick(target);
    }
}

// The player's own body and other arrows do not stop a flight.
bool ArrowObject::ignores(const eng::Collider& c) const {
    if (c.gameObject().getComponent<ArrowObject>()) {
        return true;
    }
    const FPSPlayer* player = FPSPlayerComponent.get();
    if (!player) {
        return false;
    }
    const auto* walker = player->gameObject().getComponent<FPSRigidBodyWalker>();
    // With a walker, its own test decides which colliders belong to the player; without one, only
    // colliders directly on the player's object count.
    return walker ? walker->isOwnCollider(c) : &c.gameObject() == &player->gameObject();
}

// The order matters: the arrow is placed and hung before the damage, since dealDamage() may move
// it again or remove the target. hit is set last, and from then on update() no longer calls fly().
void ArrowObject::stick(const eng::RaycastHit& target) {
    hitCol = target.collider;
    eng::GameObject& obj = target.collider->gameObject();
    if (eng::Rigidbody* body = myRigidbody.get()) {
        body->isKinematic = true;
        body->interpolation = eng::Interpolation::None;
    }
    gameObject().setTag("Usable");
    if (eng::BoxCollider* box = myBoxCol.get()) {
        // Doubles the box across the shaft and keeps its length; InitializeProjectile() puts the
        // initial size back.
        box->setSize({2.f * initialColSize.x, 2.f * initialColSize.y, initialColSize.z});
    }
    if (AmmoPickupComponent) {
        AmmoPickupComponent->setEnabled(true);
    }
    transform().setPosition(target.point);
    eng::Rigidbody* moved = obj.getComponent<eng::Rigidbody>();
    // Looks no further than the direct parent. If neither object has a rigidbody, there is no push
    // and no anchor, and the arrow keeps its current parent.
    if (!moved && obj.parent()) {
        moved = obj.parent()->getComponent<eng::Rigidbody>();
    }
    if (moved) {
        moved->addForce(transform().forward() * force, eng::ForceMode::Impulse);
        hang(obj, target.point);
    }
    dealDamage(obj, target.point);
    // The damage may have removed what the arrow hangs from; the arrow must not go with it.
    if (emptyObject && emptyObject->destroying()) {
        release();
    }
    if (!effects_) {
        effects_ = world().findObjectOfType<WeaponImpactEffects>(); // launched before its first frame
    }
    if (WeaponImpactEffects* fx = effects_.get(); fx && hitCol) {
        fx->ImpactEffects(*hitCol, target.point, false, true, target.normal);
    }
    hit = true;
    hitTime = now();
}

void ArrowObject::hang(eng::GameObject& onto, glm::vec3 at) {
    if (onto.destroying()) {
        return; // stays where it hit, unattached
    }
    eng::GameObject& anchor = world().createObject(gameObject().name() + " Anchor", &onto);
    anchor.transform().setPositionAndRotation(at, onto.transform().rotation());
    transform().setParent(&anchor.transform());
    emptyObject = &anchor;
    // With a waitDuration of 10 the anchor would go after 11 seconds, while whileStuck() takes the
    // arrow back at 10, so the arrow has normally left it by then.
    world().destroy(anchor, waitDuration + kAnchorGrace);
}

WeaponHit ArrowObject::arrowHit() const {
    WeaponHit h;
    h.damage = damage + damageAddAmt;
    h.attackDir = transform().forward();
    const eng::Camera* cam = eng::Camera::main(world());
    // The attacker's position is the main camera's, and the arrow's own only when there is no
    // camera.
    h.attackerPos = cam ? cam->transform().position() : transform().position();
    h.attacker = &transform();
    return h;
}

void ArrowObject::dealDamage(eng::GameObject& obj, glm::vec3 at) {
    const WeaponHit h = arrowHit();
    int dealt = 0;
    // Returns false both for a missing receiver and for one that refuses arrows, so the search
    // under layers::Default goes on to the next kind.
    auto deliver = [&](Kind kind) {
        WeaponHitReceiver* r = WeaponHitReceiver::findOn(obj, kind);
        if (!r || !r->takesArrow()) {
            return false;
        }
        r->takeWeaponHit(h);
        ++dealt;
        return true;
    };
    switch (obj.layer()) {
    case layers::NpcBody:
        deliver(Kind::Character);
        deliver(Kind::Location);
        // Moves the arrow from the surface into the body: for a hit 0.4 from the object's position
        // it ends 0.15 from that position, on the line to the hit point. The anchor stays at the
        // hit point.
        transform().setPosition(eng::math::moveTowards(obj.transform().position(), at, kBodyInset));
        break;
    case layers::Breakable:
        deliver(Kind::Breakable);
        break;
    case layers::Default:
        // Order is priority: the first kind that takes the hit ends the loop, so one object is not
        // damaged twice here, unlike under layers::NpcBody.
        for (Kind kind : {Kind::AppleFall, Kind::Breakable, Kind::Explosive, Kind::Mine}) {
            if (deliver(kind)) {
                break;
            }
        }
        break;
    default:
        break;
    }
    // Runs once per receiver that took the hit, so an NPC with both a Character and a Location
    // receiver gives two calls.
    for (int i = 0; i < dealt && FPSPlayerComponent; ++i) {
        FPSPlayerComponent->UpdateHitTime();
    }
}

void ArrowObject::whileStuck() {
    // Checked first and measured from the hit, so an arrow that has dropped off is still recycled
    // on time.
    if (now() - hitTime >= waitDuration) {
        backToPool();
        return;
    }
    // What it hangs from is being removed (a body, a prop): it drops off instead of going with it.
    if (emptyObject && emptyObject->destroying()) {
        release();
        return;
    }
    if (!falling && hitCol && !hitCol->isActiveAndEnabled()) {
        fall();
    }
}

// What the arrow hangs from goes without a frame's notice (a delayed destroy, or one from a delayed call): it
// drops off as for a removal it sees, and the pool keeps it. With the pool on its way out too it goes along.
void ArrowObject::onAncestorDestroyed() {
    const OruObjectPool* pool = OruObjectPool::instance.get();
    if (!emptyObject || !pool || pool->gameObject().destroying()) {
        return;
    }
    release();
}

// Detaches before the anchor goes, since destroying a parent takes its children along. The anchor
// itself is not destroyed here; the callers come when it is already being removed.
void ArrowObject::release() {
    transform().setParent(nullptr);
    emptyObject.reset();
    fall();
}

// Hands the arrow back to physics with a solid box, so it can come to rest on things. The falling
// flag keeps whileStuck() from repeating this each frame.
void ArrowObject::fall() {
    if (eng::Rigidbody* body = myRigidbody.get()) {
        body->isKinematic = false;
        body->interpolation = eng::Interpolation::Interpolate;
    }
    if (myBoxCol) {
        myBoxCol->setTrigger(false);
    }
    gameObject().setTag("Usable");
    falling = true;
}

// Clearing startState stops update() until the next launch. The arrow moves under the pool before
// its anchor is destroyed, and is handed over last, once it holds no anchor.
void ArrowObject::backToPool() {
    startState = false;
    OruObjectPool* pool = OruObjectPool::instance.get();
    if (pool) {
        transform().setParent(&pool->transform());
    }
    if (emptyObject) {
        world().destroy(*emptyObject);
        emptyObject.reset();
    }
    if (pool) {
        pool->RecyclePooledObj(objectPoolIndex, gameObject());
    }
}
