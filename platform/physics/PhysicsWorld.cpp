/*
 * Keeps the slot tables that tie colliders and rigid bodies to their Bullet objects, and decides
 * which pairs of them may touch. Adding a component fills a table entry and flags work; the Bullet
 * side is built later, in the sync pass. Bullet objects and collider shapes carry their slot
 * number as user index, which is how callbacks get from a Bullet pointer back to an entry.
 * Filtering runs from coarse to fine: whole objects in the broadphase, then the near callback,
 * then single children of compounds, with the first and last both ending in pairAllowed.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <span>

namespace eng {

namespace {

// Fewer than Bullet's ten: enough for stacks of a few bodies, and the step stays well inside its budget.
constexpr int kSolverIterations = 6;

// Compound children of different colliders are filtered pair by pair: each shape knows its collider slot.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* impl = static_cast<const Physics::Impl*>(a->getUserPointer());
    // Only collider shapes are tagged with a world and a slot; an untagged shape, such as a
    // compound itself, passes here and its children are judged instead.
    if (!impl || impl != b->getUserPointer() || a->getUserIndex() < 0 || b->getUserIndex() < 0) {
        return true;
    }
    return impl->pairAllowed(a->getUserIndex(), b->getUserIndex());
}

// The position in the component list separates components of one object: the third gets index 2.
// Body parts are sorted by this key, so their order does not depend on which slots were reused.
CreationKey creationKeyOf(const Component& c) {
    const GameObject& o = c.gameObject();
    std::uint32_t index = 0;
    for (const auto& other : o.components()) {
        if (other.get() == &c) {
            break;
        }
        ++index;
    }
    return {o.creationIndex(), index};
}

int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        ++d;
    }
    return d;
}

// A reused slot still holds its old contents, so callers must assign a fresh entry. Without a free
// slot the vector grows, which can move the entries and leave earlier pointers or references to
// them dangling.
template <class T> int takeSlot(std::vector<T>& items, std::vector<int>& free) {
    if (!free.empty()) {
        const int s = free.back();
        free.pop_back();
        return s;
    }
    items.emplace_back();
    return static_cast<int>(items.size()) - 1;
}

} // namespace

static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Pairs with a trigger stop here, so Bullet makes no contacts for them.
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
        return;
    }
    const bool fresh = static_cast<PhysicsDispatcher&>(dispatcher).fresh;
    // In a fresh pass, a pair that already has an algorithm keeps its earlier result unless one
    // side has a nonzero user index 3. New pairs have no algorithm yet and go on to the
    // narrowphase.
    if (fresh && pair.m_algorithm && a->getUserIndex3() == 0 && b->getUserIndex3() == 0) {
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&nearCallback);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Solid contacts need a dynamic body on one side; without one the pair would only cost narrowphase tests
    // (kinematic ragdoll parts riding over the floor). Triggers take static and kinematic partners too. A
    // body that turns dynamic is put back into the world, which pairs it afresh.
    if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject() && !impl_.isTriggerObject(oa) &&
        !impl_.isTriggerObject(ob)) {
        return false;
    }
    return impl_.objectsAllowed(oa, ob);
}

Physics::Impl::Impl(World& w) : world(w) {
    // These two hooks are global to the process, not to one world. Sharing them works because
    // childPairAllowed finds its Impl through the shape's user pointer.
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    // With this callback set, Bullet's pair cache asks it instead of comparing filter groups and
    // masks.
    dyn.getPairCache()->setOverlapFilterCallback(&filter);
    dyn.setGravity(btVector3(0.f, -9.81f, 0.f));
    dyn.getSolverInfo().m_numIterations = kSolverIterations;
    appliedGravity = {0.f, -9.81f, 0.f};
}

// Joints are unlinked first, while both tables are intact; then each object leaves the Bullet
// world before the entry owning it is destroyed.
Physics::Impl::~Impl() {
    for (auto& je : joints) {
        unlink(je);
    }
    for (auto& be : bodies) {
        if (be.body && be.inWorld) {
            dyn.removeRigidBody(be.body.get());
        }
    }
    for (auto& e : colliders) {
        if (e.object && e.object->getBroadphaseHandle()) {
            dyn.removeCollisionObject(e.object.get());
        }
    }
}

// ---------------------------------------------------------------- tables

ColliderEntry* Physics::Impl::entryOf(const Collider& c) {
    // The back pointer must match as well as the range, so a stale index whose slot now serves
    // another collider gives null. The result points into the vector and holds only until the
    // table grows.
    const int s = c.slot.index;
    if (s < 0 || static_cast<std::size_t>(s) >= colliders.size() ||
        colliders[static_cast<std::size_t>(s)].collider != &c) {
        return nullptr;
    }
    return &colliders[static_cast<std::size_t>(s)];
}

BodyEntry* Physics::Impl::bodyOf(const Rigidbody& rb) {
    const int s = rb.slot.index;
    if (s < 0 || static_cast<std::size_t>(s) >= bodies.size() ||
        bodies[static_cast<std::size_t>(s)].rb != &rb) {
        return nullptr;
    }
    return &bodies[static_cast<std::size_t>(s)];
}

int Physics::Impl::addCollider(Collider& c) {
    if (entryOf(c)) {
        return c.slot.index;
    }
    const int s = takeSlot(colliders, freeColliders);
    ColliderEntry& e = colliders[static_cast<std::size_t>(s)];
    e = ColliderEntry{};
    e.collider = &c;
    e.ref = Ref<Collider>(&c);
    e.key = creationKeyOf(c);
    e.kind = c.shape();
    // A one-element array, so that collidersOf can hand out a span for a lone collider just as it
    // does for a body's parts.
    e.selfSlot[0] = s;
    c.slot.index = s;
    ++liveColliders;
    world.watchTransform(c.gameObject());
    markDirty(s);
    return s;
}

void Physics::Impl::removeCollider(Collider& c) {
    ColliderEntry* e = entryOf(c);
    if (!e) {
        return;
    }
    const int s = c.slot.index;
    navChanged(c);
    // Must come before the entry is cleared: the entry owns the shape, and detaching takes a body
    // that uses it out of the world until it is rebuilt.
    detachCollider(s);
    dropContactsOf(s);
    *e = ColliderEntry{};
    c.slot.index = -1;
    freeColliders.push_back(s);
    --liveColliders;
}

int Physics::Impl::addBody(Rigidbody& rb) {
    if (bodyOf(rb)) {
        return rb.slot.index;
    }
    const int s = takeSlot(bodies, freeBodies);
    BodyEntry& be = bodies[static_cast<std::size_t>(s)];
    be = BodyEntry{};
    be.rb = &rb;
    be.ref = Ref<Rigidbody>(&rb);
    be.key = creationKeyOf(rb);
    be.depth = depthOf(rb.gameObject());
    rb.slot.index = s;
    world.watchTransform(rb.gameObject());
    anyDirty = true;
    // Runs after the entry and the slot index are set, since resolveBody accepts a body only when
    // both agree.
    rehomeColliders(rb.gameObject());
    return s;
}

void Physics::Impl::removeBody(Rigidbody& rb) {
    BodyEntry* be = bodyOf(rb);
    if (!be) {
        return;
    }
    const int s = rb.slot.index;
    // Its colliders fall back to the next body up, or stand alone.
    std::vector<int> riders;
    // Collected before detaching, which resets the body field this search reads. Triggers riding
    // on the body are found too, though they are not among its parts.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i].collider && colliders[i].body == s) {
            riders.push_back(static_cast<int>(i));
        }
    }
    for (int slot : riders) {
        detachCollider(slot);
    }
    unlinkJointsOf(s);
    if (be->body && be->inWorld) {
        dyn.removeRigidBody(be->body.get());
    }
    *be = BodyEntry{};
    rb.slot.index = -1;
    freeBodies.push_back(s);
    // Marked only once the body's slot is released, so the next sync resolves each rider without
    // it. Detaching a trigger does not raise anyDirty; this does.
    for (int slot : riders) {
        markDirty(slot);
    }
}

// Only sets flags, so several changes before the next sync cost one rebuild.
void Physics::Impl::markDirty(int slot) {
    ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    e.dirty = true;
    anyDirty = true;
    if (e.collider) {
        navChanged(*e.collider);
    }
}

void Physics::Impl::navChanged(const Collider& c) {
    if (c.navArea != NavArea::None) {
        ++navVersion;
    }
}

// A new body takes over the colliders below it that have no nearer body.
void Physics::Impl::rehomeColliders(GameObject& root) {
    for (Collider* c : root.getComponentsInChildren<Collider>(Include::ActiveOnly)) {
        if (ColliderEntry* e = entryOf(*c); e && resolveBody(*c) != e->body) {
            markDirty(c->slot.index);
        }
    }
}

// The search starts at the collider's own object, so a body there wins over one on a parent.
// Unregistered bodies are passed over, and -1 means the collider stands alone.
int Physics::Impl::resolveBody(const Collider& c) const {
    int found = -1;
    for (const GameObject* o = &c.gameObject(); o && found < 0; o = o->parent()) {
        o->forEachComponent<Rigidbody>([&](Rigidbody& rb) {
            const int s = rb.slot.index;
            if (found < 0 && s >= 0 && static_cast<std::size_t>(s) < bodies.size() &&
                bodies[static_cast<std::size_t>(s)].rb == &rb) {
                found = s;
            }
        });
    }
    return found;
}

// ---------------------------------------------------------------- filtering

bool Physics::Impl::pairAllowed(int a, int b) const {
    const ColliderEntry& ea = colliders[static_cast<std::size_t>(a)];
    const ColliderEntry& eb = colliders[static_cast<std::size_t>(b)];
    if (!ea.collider || !eb.collider || a == b) {
        return false;
    }
    if (ea.body >= 0 && ea.body == eb.body) {
        return false; // parts of one body never touch each other
    }
    // The shift binds before the mask: for layers 3 and 5 this reads bit 5 of row 3. Only the
    // first collider's row is read, so an ignored pair needs its bit in both rows to hold in
    // either order.
    if (layerIgnore[static_cast<std::size_t>(ea.fields.layer)] >> eb.fields.layer & 1u) {
        return false;
    }
    if (!ignored.empty()) {
        const Anchor* x = ea.collider->anchor();
        const Anchor* y = eb.collider->anchor();
        // Ordering the two anchors gives one key per pair, whichever collider comes first.
        if (ignored.count({std::min(x, y), std::max(x, y)})) {
            return false;
        }
    }
    // Decided before the dynamic test below, so a trigger also pairs with a kinematic body. A
    // trigger's own body counts, while two colliders without bodies never pair.
    if (ea.fields.trigger || eb.fields.trigger) {
        return ea.body >= 0 || eb.body >= 0; // a trigger reacts to what has a rigid body
    }
    const auto dynamicBody = [this](int bodySlot) {
        return bodySlot >= 0 && bodies[static_cast<std::size_t>(bodySlot)].dynamic();
    };
    return dynamicBody(ea.body) || dynamicBody(eb.body);
}

int Physics::Impl::colliderAt(const btCollisionObject* o, int childIndex) const {
    const auto kind = static_cast<BulletKind>(o->getUserIndex2());
    if (kind == BulletKind::Collider) {
        return o->getUserIndex();
    }
    if (kind != BulletKind::Body) {
        return -1;
    }
    const BodyEntry& be = bodies[static_cast<std::size_t>(o->getUserIndex())];
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= be.parts.size()) {
        // A lone part used without a compound has no valid child index, so -1 still finds it. With
        // three parts, -1 is ambiguous and gives no collider.
        return be.parts.size() == 1 ? be.parts[0] : -1;
    }
    // Parts and compound children share one order, laid down by rebuildBody, so the child index
    // serves directly.
    return be.parts[static_cast<std::size_t>(childIndex)];
}

bool Physics::Impl::isTriggerObject(const btCollisionObject* o) const {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// One allowed pair admits both objects whole; unwanted children are sorted out later by
// childPairAllowed. A body without parts yields an empty span and so pairs with nothing.
bool Physics::Impl::objectsAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const std::span<const int> la = collidersOf(a);
    const std::span<const int> lb = collidersOf(b);
    for (int x : la) {
        for (int y : lb) {
            if (pairAllowed(x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The span is a view into the tables, not a copy: use it before parts or entries change.
std::span<const int> Physics::Impl::collidersOf(const btCollisionObject* o) const {
    const auto kind = static_cast<BulletKind>(o->getUserIndex2());
    if (kind == BulletKind::Body) {
        return bodies[static_cast<std::size_t>(o->getUserIndex())].parts;
    }
    if (kind == BulletKind::Collider) {
        return {colliders[static_cast<std::size_t>(o->getUserIndex())].selfSlot, 1};
    }
    return {};
}

} // namespace eng
