#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kMinHalfSize = 0.0005f; // Bullet shapes need some thickness
constexpr float kBoxMargin = 0.04f;
constexpr float kFriction = 0.6f;
// A body becomes a candidate for sleep only while both its linear and its angular speed stay below
// these two limits.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Sizes are raised to kMinHalfSize, so a flat or zero-sized collider still gives a shape with some
// thickness. The box margin follows the thinnest side: half extents (0.5, 0.5, 0.01) give a margin
// of 0.0025, while (0.5, 0.5, 0.5) would allow 0.125 and so get the full 0.04.
std::unique_ptr<btCollisionShape> makeShape(const ShapeDims& d) {
    switch (d.shape) {
    case ColliderShape::Box: {
        const glm::vec3 h = glm::max(d.halfExtents, glm::vec3(kMinHalfSize));
        auto box = std::make_unique<btBoxShape>(bt::vec(h));
        // The margin lies inside the box; keep it well below the thinnest side.
        box->setMargin(std::min(kBoxMargin, 0.25f * std::min(h.x, std::min(h.y, h.z))));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(d.radius, kMinHalfSize));
    case ColliderShape::Capsule: {
        const float r = std::max(d.radius, kMinHalfSize);
        // Bullet's capsule height is the distance between the centres of the two caps, without the
        // caps themselves. A radius of 0.5 with a half segment of 0.5 gives h = 1 and a capsule 2
        // long from end to end.
        const float h = 2.f * d.halfSegment;
        if (d.axis == 0) {
            return std::make_unique<btCapsuleShapeX>(r, h);
        }
        if (d.axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(r, h);
        }
        // Axis 1, and any value other than 0 and 2, stands along Y.
        return std::make_unique<btCapsuleShape>(r, h);
    }
    }
    return nullptr;
}

// Bullet damps by (1 - d)^dt; the engine's drag divides the velocity by (1 + drag * dt) each step.
float dampingFor(float drag, float dt) {
    // A step of zero must not reach the division below, and negative drag counts as none instead
    // of speeding the body up.
    if (drag <= 0.f || dt <= 0.f) {
        return 0.f;
    }
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 this is 1 - 1.02^-50,
    // about 0.63, and Bullet's 0.37^0.02 then gives back the factor 1 / 1.02 per step.
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

// Bullet cannot place what is not a number.
bool usable(const ShapeDims& d, const ShapePose& p) {
    // Infinite values are refused as well as NaN, since isfinite is false for both.
    return allFinite(d.halfExtents) && std::isfinite(d.radius) && std::isfinite(d.halfSegment) &&
           allFinite(p.center) && allFinite(glm::vec3(p.rotation.x, p.rotation.y, p.rotation.z)) &&
           std::isfinite(p.rotation.w);
}

// The inner radius of the body's thinnest solid part; 0 (no sweeping) without solid parts.
float continuousRadius(const std::vector<ColliderEntry>& colliders, const std::vector<int>& parts) {
    if (parts.empty()) {
        return 0.f;
    }
    float core = kInfinity;
    for (int slot : parts) {
        core = std::min(core, shape::innerRadius(colliders[static_cast<std::size_t>(slot)].dims));
    }
    // The floor keeps a body with very thin parts from ending at 0, which would switch its
    // sweeping off.
    return std::max(core, kMinHalfSize);
}

// Compares rotations only, and expects unit quaternions. q and -q are the same rotation, hence the
// absolute value. The dot product is the cosine of half the angle between the two, so turns below
// roughly a thousandth of a radian count as equal.
bool samePose(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) > 1.f - 1e-7f;
}

} // namespace

// A body can be placed only where its object's pose is made of numbers; the first failure is logged.
bool Physics::Impl::placeable(BodyEntry& be, glm::vec3 pos, glm::quat rot) {
    // A default ShapeDims fills the size argument, so the pose alone decides. Success clears the
    // logged flag, so a body that goes bad a second time is logged again.
    if (usable(ShapeDims{}, ShapePose{pos, rot})) {
        be.loggedUnplaced = false;
        return true;
    }
    if (!be.loggedUnplaced) {
        logWarningF(
            "Physics: rigid body on '{}' is placed at a position that is not a number; left out until "
            "moved",
            be.rb->gameObject().name());
    }
    be.loggedUnplaced = true;
    return false;
}

// Without a compound the body uses its lone part's shape directly. The body's origin is then that
// part's centre and the part is not turned against it, so identity is its true local pose.
btTransform Physics::Impl::partLocal(const BodyEntry& be, int part) const {
    if (!be.compound || part < 0 || part >= be.compound->getNumChildShapes()) {
        return btTransform::getIdentity();
    }
    return be.compound->getChildTransform(part);
}

// Takes a snapshot that can be compared with == to notice edits made straight to the component.
// The casts rely on kind matching the real class of c; addCollider stores it from c.shape(). How
// size is filled depends on the kind: a box uses x, y and z, a sphere only x, a capsule radius,
// height and direction in that order.
ColliderFields Physics::Impl::fieldsOf(const Collider& c, ColliderShape kind) const {
    ColliderFields f;
    switch (kind) {
    case ColliderShape::Box:
        f.size = glm::vec4(static_cast<const BoxCollider&>(c).size, 0.f);
        break;
    case ColliderShape::Sphere:
        f.size.x = static_cast<const SphereCollider&>(c).radius;
        break;
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        f.size = {cap.radius, cap.height, static_cast<float>(cap.direction), 0.f};
        break;
    }
    }
    f.center = c.center;
    f.layer = c.gameObject().layer();
    f.trigger = c.isTrigger;
    return f;
}

// Brings Bullet up to date with the objects: moves by code, changed fields, new and removed parts.
// Queries skip reading every collider's fields (too slow to do per query): those are read at the start of
// each frame and before each step, or at once through the colliders' setters.
void Physics::Impl::sync(bool readFields) {
    // Moves come first because they can mark colliders and bodies for a rebuild, which the later
    // step then handles in the same sync.
    applyMoved(false);
    if (readFields) {
        scanFields();
    }
    if (anyDirty) {
        rebuildDirty();
    }
    // Filters come after the rebuild, so pairs are judged with the new layers, triggers and body
    // slots, and the objects put back are the ones that now exist.
    if (filtersDirty) {
        refreshFilters();
    }
}

void Physics::Impl::scanFields() {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& e = colliders[i];
        // Entries already dirty are skipped: buildCollider reads their fields afresh anyway.
        if (e.collider && !e.dirty && !(fieldsOf(*e.collider, e.kind) == e.fields)) {
            markDirty(static_cast<int>(i));
        }
    }
}

// Handles both moves made by code and, with afterStep set, the moves that follow a physics step.
// After a step, bodies flagged as written are left alone, since placing them again would overwrite
// their interpolation pose and wake them.
void Physics::Impl::applyMoved(bool afterStep) {
    world.takeMovedObjects(movedScratch);
    for (const Ref<GameObject>& ref : movedScratch) {
        GameObject* obj = ref.get();
        // An object may be gone by the time the list is read; its reference then gives null.
        if (!obj) {
            continue;
        }
        for (const auto& comp : obj->components()) {
            if (auto* rb = detail::componentAs<Rigidbody>(comp.get())) {
                BodyEntry* be = bodyOf(*rb);
                if (be && !be->inWorld && be->rebuild) {
                    anyDirty = true; // a body left out for its place gets another try
                }
                if (be && be->inWorld && !(afterStep && be->written)) {
                    const Transform& t = obj->transform();
                    placeBody(*be, t.position(), t.rotation(), true);
                }
            } else if (auto* c = detail::componentAs<Collider>(comp.get())) {
                colliderMoved(*c, afterStep);
            }
        }
    }
}

void Physics::Impl::colliderMoved(Collider& c, bool afterStep) {
    ColliderEntry* e = entryOf(c);
    // A dirty collider reads its pose when it is rebuilt, so moving it now would be wasted work.
    if (!e || e->dirty) {
        return;
    }
    if (!afterStep) {
        navChanged(c);
    }
    if (afterStep) {
        // The step's own moves: parts of written bodies are already placed, riding triggers follow.
        if (e->part >= 0 && bodies[static_cast<std::size_t>(e->body)].written) {
            return;
        }
        e->pose = c.worldPose();
        if (e->object) {
            placeStandalone(*e);
        }
        return;
    }
    // Moved by code: scale, parent (and so the body) or layer may have changed too.
    if (!(c.scaledDims() == e->dims) || resolveBody(c) != e->body || !(fieldsOf(c, e->kind) == e->fields)) {
        // A rebuild rather than a move: the present shape was made for the old dimensions, and the
        // present part list or object belongs to the old body.
        markDirty(c.slot.index);
        return;
    }
    e->pose = c.worldPose();
    if (e->object) {
        placeStandalone(*e);
    } else if (e->body >= 0) {
        // A solid part has no object of its own, only a place inside its body. If the whole object
        // moved along with its body, the offset is unchanged and movePart returns early.
        movePart(*e);
    }
}

void Physics::Impl::placeStandalone(ColliderEntry& e) {
    if (!usable(e.dims, e.pose)) {
        markDirty(e.selfSlot[0]); // the rebuild logs it and leaves it out
        return;
    }
    e.object->setWorldTransform(bt::pose(e.pose.center, e.pose.rotation));
    // Both transforms are set together, so nothing that reads the interpolated one still sees the
    // old place.
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    markPlaced(*e.object);
    // Only an object that is in the broadphase has bounds to refresh. Doing it at once lets
    // overlap tests before the next step find it at its new place.
    if (e.object->getBroadphaseHandle()) {
        dyn.updateSingleAabb(e.object.get());
    }
}

// Bullet puts a body's origin at its centre of mass, while the object's origin may lie elsewhere,
// so com is turned and added. An object at (1, 0, 0) turned 90 degrees about Z, with com (0, 0.5,
// 0), puts the body at (0.5, 0, 0). The body must already exist. A pose that is not usable leaves
// it where it was.
void Physics::Impl::placeBody(BodyEntry& be, glm::vec3 objPos, glm::quat objRot, bool teleport) {
    if (!placeable(be, objPos, objRot)) {
        return;
    }
    btRigidBody* body = be.body.get();
    const btTransform t = bt::pose(objPos + objRot * be.com, objRot);
    body->setWorldTransform(t);
    markPlaced(*body);
    // A jump also resets the interpolation pose, so it is not smeared over frames, and wakes a
    // dynamic body, which might otherwise hang asleep in the air. Velocities are kept.
    if (teleport) {
        body->setInterpolationWorldTransform(t);
        if (be.dynamic()) {
            body->activate(true);
        }
    }
    if (be.inWorld) {
        dyn.updateSingleAabb(body);
    }
}

void Physics::Impl::rebuildDirty() {
    // Cleared before the passes, not after, because detachCollider can raise it again and that
    // must not be lost.
    anyDirty = false;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i].collider && colliders[i].dirty) {
            detachCollider(static_cast<int>(i));
            buildCollider(static_cast<int>(i));
        }
    }
    // Bodies wait until all colliders are done, so a body with five changed parts is laid out
    // once, with its full list.
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        if (bodies[b].rb && bodies[b].rebuild) {
            rebuildBody(static_cast<int>(b));
        }
    }
}

// Takes the collider out of Bullet but keeps its entry and its shape. The object has to leave the
// world before it is freed, because the world holds a plain pointer to it.
void Physics::Impl::detachCollider(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    if (e.object) {
        if (e.object->getBroadphaseHandle()) {
            dyn.removeCollisionObject(e.object.get());
        }
        e.object.reset();
    }
    if (e.part >= 0 && e.body >= 0) {
        BodyEntry& be = bodies[static_cast<std::size_t>(e.body)];
        std::erase(be.parts, slot);
        // Out of Bullet's sight until the next sync lays out its compound without this shape.
        if (be.inWorld) {
            dyn.removeRigidBody(be.body.get());
            be.inWorld = false;
        }
        be.rebuild = true;
        anyDirty = true;
    }
    // The entry is left dirty, so the next rebuild pass builds it again unless the caller clears
    // it, as removeCollider does.
    e.part = -1;
    e.body = -1;
    e.dirty = true;
}

// Expects a slot that was detached just before, as rebuildDirty does. A solid collider under a
// body is entered in that body's part list; any other gets its own collision object.
void Physics::Impl::buildCollider(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    Collider& c = *e.collider;
    e.dirty = false;
    e.fields = fieldsOf(c, e.kind);
    // A data problem is only reported, and the collider is built all the same. The text is not
    // repeated while it equals the last one logged for this entry.
    if (const std::string problem = c.dataProblem(); !problem.empty() && problem != e.loggedProblem) {
        logWarningF("Physics: {} on '{}' {}", c.getClass().name(), c.gameObject().name(), problem);
        e.loggedProblem = problem;
    }
    e.dims = c.scaledDims();
    e.pose = c.worldPose();
    if (!usable(e.dims, e.pose)) {
        if (!e.loggedUnplaced) {
            logWarningF("Physics: {} on '{}' has a size or place that is not a number; left out until fixed",
                        c.getClass().name(), c.gameObject().name());
        }
        e.loggedUnplaced = true;
        return;
    }
    e.shape = makeShape(e.dims);
    // The pointer and the slot index are what childPairAllowed reads to find this world and the
    // collider behind a compound's child shape.
    e.shape->setUserPointer(this);
    e.shape->setUserIndex(slot);
    e.body = resolveBody(c);
    if (e.body >= 0 && !e.fields.trigger) {
        BodyEntry& be = bodies[static_cast<std::size_t>(e.body)];
        // Parts are kept in the order of keyOf rather than of slots, because slots are reused and
        // say nothing about age. This gives the same layout whatever order the colliders are
        // rebuilt in.
        auto at = std::lower_bound(be.parts.begin(), be.parts.end(), slot,
                                   [this](int x, int y) { return keyOf(x) < keyOf(y); });
        be.parts.insert(at, slot);
        be.rebuild = true;
        // Nothing reaches Bullet yet: part stays -1 until rebuildBody lays out the body.
        return;
    }
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserIndex(slot);
    e.object->setUserIndex2(static_cast<int>(BulletKind::Collider));
    // Only a trigger can get here with a body. It rides along with that body and so is kinematic;
    // a collider without a body is static.
    int flags = e.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.fields.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    e.object->setCollisionFlags(flags);
    e.object->setFriction(kFriction);
    e.object->setWorldTransform(bt::pose(e.pose.center, e.pose.rotation));
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    // Both masks let everything through, which leaves the choice of pairs to PairFilter. Flags and
    // pose are set before this call, because adding computes the bounds and can form pairs right
    // away.
    dyn.addCollisionObject(e.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void Physics::Impl::rebuildBody(int b) {
    BodyEntry& be = bodies[static_cast<std::size_t>(b)];
    be.rebuild = false;
    Rigidbody& rb = *be.rb;
    const Transform& t = rb.transform();
    const glm::vec3 objPos = t.position();
    if (!placeable(be, objPos, t.rotation())) {
        be.rebuild = true; // tried again once the object is moved somewhere real
        if (be.inWorld) {
            dyn.removeRigidBody(be.body.get());
            be.inWorld = false;
        }
        return;
    }
    const glm::quat objRot = t.rotation();
    const glm::quat inv = glm::inverse(objRot);

    // Centre of mass: the parts' centres weighted by volume, in the object's rotated frame.
    glm::vec3 com(0.f);
    float total = 0.f;
    be.layerBits = 0;
    for (int s : be.parts) {
        const ColliderEntry& e = colliders[static_cast<std::size_t>(s)];
        const float v = std::max(shape::volume(e.dims), 1e-9f);
        com += (inv * (e.pose.center - objPos)) * v;
        total += v;
        be.layerBits |= 1u << e.fields.layer;
    }
    be.com = total > 0.f ? com / total : glm::vec3(0.f);

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (be.parts.size() == 1 && samePose(inv * colliders[static_cast<std::size_t>(be.parts[0])].pose.rotation,
                                         glm::quat(1.f, 0.f, 0.f, 0.f))) {
        // One part, centred and unturned on the body: its own shape serves (no compound to walk).
        colliders[static_cast<std::size_t>(be.parts[0])].part = 0;
        shape = colliders[static_cast<std::size_t>(be.parts[0])].shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(be.parts.size()));
        for (std::size_t i = 0; i < be.parts.size(); ++i) {
            ColliderEntry& e = colliders[static_cast<std::size_t>(be.parts[i])];
            e.part = static_cast<int>(i);
            const glm::vec3 local = inv * (e.pose.center - objPos) - be.com;
            compound->addChildShape(bt::pose(local, inv * e.pose.rotation), e.shape.get());
        }
        shape = compound.get();
    }

    if (!be.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape);
        info.m_friction = kFriction;
        be.body = std::make_unique<btRigidBody>(info);
        be.body->setUserIndex(b);
        be.body->setUserIndex2(static_cast<int>(BulletKind::Body));
        be.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        be.body->setLinearVelocity(bt::vec(rb.state.velocity));
        be.body->setAngularVelocity(bt::vec(rb.state.angularVelocity));
    }
    if (be.inWorld) {
        dyn.removeRigidBody(be.body.get());
        be.inWorld = false;
    }
    be.body->setCollisionShape(shape);
    // A body that moves more than its thinnest part's inner radius in one step sweeps a ball of that radius
    // along the step, so grenades and shells stop at thin walls instead of passing them between two steps.
    const float core = continuousRadius(colliders, be.parts);
    be.body->setCcdMotionThreshold(core);
    be.body->setCcdSweptSphereRadius(core);
    be.compound = std::move(compound);
    be.applied = BodySettings{};
    be.applied.mass = -1.f; // force a full settings pass
    applySettings(be);
    const btTransform pose = bt::pose(objPos + objRot * be.com, objRot);
    be.body->setWorldTransform(pose);
    be.body->setInterpolationWorldTransform(pose);
    // Adding gives a body the world's gravity unless it opted out (applySettings set the flag).
    dyn.addRigidBody(be.body.get(), be.applied.filterGroup(), btBroadphaseProxy::AllFilter);
    be.inWorld = true;
}

// A part moved against its body (a child object moved by code): its place in the compound follows.
void Physics::Impl::movePart(const ColliderEntry& e) {
    BodyEntry& be = bodies[static_cast<std::size_t>(e.body)];
    // A body outside the world, or a part not laid out yet, gets its places from the next rebuild.
    if (!be.inWorld || e.part < 0) {
        return;
    }
    const Transform& t = be.rb->transform();
    const glm::quat inv = glm::inverse(t.rotation());
    const glm::vec3 origin = inv * (e.pose.center - t.position()) - be.com;
    const glm::quat turn = inv * e.pose.rotation;
    const btTransform now = partLocal(be, e.part);
    // Differences this small are rounding, as when object and body moved together, and are not
    // worth a new layout of the tree.
    if (glm::length(origin - bt::vec(now.getOrigin())) < 1e-5f &&
        samePose(turn, bt::quat(now.getRotation()))) {
        return;
    }
    if (!be.compound) {
        be.rebuild = true; // a lone part moved off the body's centre: it needs a compound now
        anyDirty = true;
        return;
    }
    // Only the child's place and the compound's bounds change; centre of mass and inertia stay as
    // the last rebuild set them.
    be.compound->updateChildTransform(e.part, bt::pose(origin, turn), true);
    markPlaced(*be.body);
    dyn.updateSingleAabb(be.body.get());
}

void Physics::Impl::applySettings(BodyEntry& be) {
    Rigidbody& rb = *be.rb;
    BodySettings want{rb.mass,       rb.drag,        rb.angularDrag,    rb.maxAngularVelocity,
                      rb.useGravity, rb.isKinematic, rb.freezeRotation, rb.queryOnlyWhenKinematic};
    if (want == be.applied && be.inWorld) {
        return;
    }
    if ((want.isKinematic != be.applied.isKinematic || want.filterGroup() != be.applied.filterGroup()) &&
        be.inWorld) {
        // Kinematic and dynamic bodies sit in different Bullet lists, query-only ones in their own tree.
        be.rebuild = true;
        rebuildBody(rb.slot.index);
        return;
    }
    if (!(want.mass > 0.f) && !want.isKinematic && !(be.applied == want)) {
        logWarningF("Physics: rigid body on '{}' has mass {}; using 0.0001", rb.gameObject().name(),
                    want.mass);
    }
    be.applied = want;
    btRigidBody& body = *be.body;
    if (want.isKinematic) {
        body.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    } else {
        const float mass = want.mass > 0.f ? want.mass : 0.0001f;
        btVector3 inertia(0.f, 0.f, 0.f);
        if (be.parts.empty()) {
            const float i = 0.4f * mass * 0.25f; // a solid ball of radius 0.5
            inertia.setValue(i, i, i);
        } else {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
    }
    body.setDamping(dampingFor(want.drag, stepLength), dampingFor(want.angularDrag, stepLength));
    body.setAngularFactor(want.freezeRotation ? 0.f : 1.f);
    if (want.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(dyn.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.f, 0.f, 0.f));
    }
}

// A filter changed: objects are put back into the broadphase so their pairs are judged again.
void Physics::Impl::refreshFilters() {
    filtersDirty = false;
    if (allFiltersDirty) {
        allFiltersDirty = false;
        // The full pass covers whatever was listed one by one.
        filterDirtyColliders.clear();
        for (auto& e : colliders) {
            if (e.object) {
                readdObject(e.object.get());
            }
        }
        for (auto& be : bodies) {
            if (be.body && be.inWorld) {
                readdObject(be.body.get());
            }
        }
        return;
    }
    std::vector<btCollisionObject*> objects;
    for (int s : filterDirtyColliders) {
        const ColliderEntry& e = colliders[static_cast<std::size_t>(s)];
        // The slot may have been freed since it was listed.
        if (!e.collider) {
            continue;
        }
        btCollisionObject* o = e.object ? e.object.get() : nullptr;
        // A solid part has no object of its own, so its whole body is put back.
        if (!o && e.body >= 0) {
            o = bodies[static_cast<std::size_t>(e.body)].body.get();
        }
        // Several parts of one body lead to the same object, which needs to go in and out only
        // once.
        if (o && std::find(objects.begin(), objects.end(), o) == objects.end()) {
            objects.push_back(o);
        }
    }
    filterDirtyColliders.clear();
    for (btCollisionObject* o : objects) {
        readdObject(o);
    }
}

void Physics::Impl::readdObject(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) {
        return;
    }
    if (auto* body = btRigidBody::upcast(o)) {
        const btVector3 gravity = body->getGravity();
        const int group = o->getBroadphaseHandle()->m_collisionFilterGroup;
        dyn.removeRigidBody(body);
        dyn.addRigidBody(body, group, btBroadphaseProxy::AllFilter);
        body->setGravity(gravity);
        return;
    }
    dyn.removeCollisionObject(o);
    dyn.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

} // namespace eng
