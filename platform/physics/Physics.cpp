/*
 * Puts the public face of the physics subsystem over Impl, which owns the Bullet world and the
 * tables of colliders and bodies. Most calls go straight through. Collision filters are edited
 * here, but an edit only records the change and raises dirty flags for Impl to act on later. Body
 * queries read Impl's entries together with the current transforms.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace eng {

namespace {

// Layers index a table and shift a 32-bit mask, so a value outside 0 to 31 would read out of
// bounds and make the shift undefined.
bool validLayer(int layer) {
    return layer >= 0 && layer < 32;
}

} // namespace

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {
    impl_->owner = this;
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Physics::~Physics() = default;

void Physics::fixedStep(float dt) {
    impl_->step(dt);
}

void Physics::beginFrame() {
    impl_->scanFields();
}

void Physics::addCollider(Collider& c) {
    impl_->addCollider(c);
}

void Physics::colliderChanged(Collider& c) {
    // A collider without an entry has no slot to mark, so the change is dropped.
    if (impl_->entryOf(c)) {
        impl_->markDirty(c.slot.index);
    }
}
void Physics::removeCollider(Collider& c) {
    impl_->removeCollider(c);
}
void Physics::addBody(Rigidbody& rb) {
    impl_->addBody(rb);
}
void Physics::removeBody(Rigidbody& rb) {
    impl_->removeBody(rb);
}
void Physics::addJoint(Joint& j) {
    impl_->addJoint(j);
}
void Physics::removeJoint(Joint& j) {
    impl_->removeJoint(j);
}

btDiscreteDynamicsWorld& Physics::bulletWorld() {
    return impl_->dyn;
}

std::uint64_t Physics::navGeometryVersion() {
    // Takes in pending moves first, so the version returned already counts them.
    impl_->sync(false);
    return impl_->navVersion;
}
std::size_t Physics::colliderCount() const {
    return impl_->liveColliders;
}
std::size_t Physics::stepCount() const {
    return impl_->steps;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    ENG_FAIL_IF(&a == &b, "Physics: ignoreCollision needs two different colliders");
    const Anchor* x = a.anchor();
    const Anchor* y = b.anchor();
    // Ordering the two anchors gives (a, b) and (b, a) the same key, so the order of arguments
    // never matters.
    const std::pair<const Anchor*, const Anchor*> key{std::min(x, y), std::max(x, y)};
    Impl& im = *impl_;
    // Stops when the pair is already in the wanted state, which keeps ignoredRefs free of
    // duplicates and avoids a needless filter refresh.
    if (ignore == (im.ignored.count(key) != 0)) {
        return;
    }
    if (ignore) {
        im.ignored.insert(key);
        im.ignoredRefs.emplace_back(Ref<Collider>(&a), Ref<Collider>(&b));
    } else {
        im.ignored.erase(key);
        // The refs are stored in the caller's order, so each pair is ordered again before it is
        // compared with the key.
        std::erase_if(im.ignoredRefs, [key](const auto& p) {
            const Anchor* u = p.first.anchor();
            const Anchor* v = p.second.anchor();
            return std::min(u, v) == key.first && std::max(u, v) == key.second;
        });
    }
    for (Collider* c : {&a, &b}) {
        // A collider outside the physics world has no slot to queue.
        if (c->slot.index >= 0) {
            im.filterDirtyColliders.push_back(c->slot.index);
        }
    }
    im.filtersDirty = true;
}

bool Physics::isIgnoringCollision(const Collider& a, const Collider& b) const {
    const Anchor* x = a.anchor();
    const Anchor* y = b.anchor();
    return impl_->ignored.count({std::min(x, y), std::max(x, y)}) != 0;
}

void Physics::ignoreLayerCollision(int layer1, int layer2, bool ignore) {
    ENG_FAIL_IF(!validLayer(layer1) || !validLayer(layer2),
                "Physics: ignoreLayerCollision takes layers 0 to 31");
    Impl& im = *impl_;
    const auto l1 = static_cast<std::size_t>(layer1);
    const auto l2 = static_cast<std::size_t>(layer2);
    // Both rows are written to keep the table symmetric: for layers 3 and 5, row 3 gets bit 5 (32)
    // and row 5 gets bit 3 (8). The unsigned 1 keeps the shift valid for layer 31.
    const std::uint32_t b1 = 1u << layer1;
    const std::uint32_t b2 = 1u << layer2;
    if (ignore) {
        im.layerIgnore[l1] |= b2;
        im.layerIgnore[l2] |= b1;
    } else {
        im.layerIgnore[l1] &= ~b2;
        im.layerIgnore[l2] &= ~b1;
    }
    im.filtersDirty = true;
    // A layer can hold any number of colliders, so all filters are marked instead of queueing
    // single slots.
    im.allFiltersDirty = true;
}

bool Physics::getIgnoreLayerCollision(int layer1, int layer2) const {
    ENG_FAIL_IF_V(!validLayer(layer1) || !validLayer(layer2), false,
                  "Physics: getIgnoreLayerCollision takes layers 0 to 31");
    // The shift binds tighter than the mask, so this picks out bit layer2; one row is enough
    // because the table is symmetric.
    return (impl_->layerIgnore[static_cast<std::size_t>(layer1)] >> layer2 & 1u) != 0;
}

} // namespace eng

namespace eng {

glm::vec3 Physics::centerOfMass(const Rigidbody& rb) const {
    const Transform& t = rb.transform();
    const BodyEntry* be = impl_->bodyOf(rb);
    // The stored offset is rotated but not scaled; a body without an entry falls back to its
    // object's position.
    return be ? t.position() + t.rotation() * be->com : t.position();
}

// Asks each collider part for its nearest point and keeps the closest. A part that holds p returns
// p itself, so its distance of 0 can't be beaten; on a tie the earlier part stays.
glm::vec3 Physics::closestPointOfBody(const Rigidbody& rb, glm::vec3 p) const {
    const BodyEntry* be = impl_->bodyOf(rb);
    if (!be || be->parts.empty()) {
        return centerOfMass(rb);
    }
    glm::vec3 best(0.f);
    float bestDist = kInfinity;
    for (int slot : be->parts) {
        const ColliderEntry& e = impl_->colliders[static_cast<std::size_t>(slot)];
        const glm::vec3 q = e.collider->closestPoint(p);
        const float d = glm::length(q - p);
        if (d < bestDist) {
            bestDist = d;
            best = q;
        }
    }
    return best;
}

} // namespace eng
