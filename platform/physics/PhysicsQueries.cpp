#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

namespace {

struct Found {
    int slot = -1;
    float fraction = 1.f;
    glm::vec3 normal{0.f};
};

// What every query shares: layer mask, trigger policy, and the colliders the query starts in.
struct QueryFilter {
    const Physics::Impl& impl;
    int mask;
    bool triggers;
    glm::vec3 origin;
    float startRadius; // colliders within this distance of the origin at the start are skipped

    bool objectWanted(const btCollisionObject* o) const {
        const auto kind = static_cast<BulletKind>(o->getUserIndex2());
        if (kind == BulletKind::Body) {
            return (impl.bodies[static_cast<std::size_t>(o->getUserIndex())].layerBits &
                    static_cast<unsigned>(mask)) != 0;
        }
        return kind == BulletKind::Collider && colliderWanted(o->getUserIndex());
    }
    bool colliderWanted(int slot) const {
        const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
        return e.collider && impl.layerInMask(slot, mask) && (triggers || !e.fields.trigger);
    }
    bool startsInside(int slot) const {
        const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
        return shape::distance(e.dims, e.pose, origin) <= startRadius;
    }
    // The collider behind a Bullet result, or -1 when the query must pass it by.
    int accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        const int slot = impl.colliderAt(o, info ? info->m_triangleIndex : -1);
        if (slot < 0 || !colliderWanted(slot) || startsInside(slot)) {
            return -1;
        }
        return slot;
    }
};

glm::vec3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    return bt::vec(inWorld ? n : o->getWorldTransform().getBasis() * n);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all;
    std::vector<Found> hits; // all: every hit; else the nearest at [0]

    RayCollector(const QueryFilter& f, bool everyHit) : filter(f), all(everyHit) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectWanted(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int slot = filter.accept(r.m_collisionObject, r.m_localShapeInfo);
        if (slot < 0 || (!all && r.m_hitFraction >= m_closestHitFraction)) {
            return m_closestHitFraction;
        }
        const Found f{slot, r.m_hitFraction,
                      worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)};
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(f);
            return m_closestHitFraction;
        }
        hits.assign(1, f);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Found best;
    glm::vec3 point{0.f};

    explicit SweepCollector(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.objectWanted(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int slot = filter.accept(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (slot < 0 || r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        best = {slot, r.m_hitFraction,
                worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace)};
        point = bt::vec(r.m_hitPointLocal);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct BoxCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

} // namespace

// The box around everything in the world; false when it is empty.
bool Physics::Impl::queryBounds(btVector3& lo, btVector3& hi) {
    if (liveColliders == 0) {
        return false;
    }
    broadphase.getBroadphaseAabb(lo, hi);
    return lo.x() <= hi.x();
}

// The shared start of the casts: the input checked (bad input is logged, never thrown), the world synced, and
// the length bounded (Bullet needs a finite segment: an endless cast stops past the far side of the world).
// Empty when there is nothing to hit: a zero direction, a length of zero or less, an empty world.
std::optional<Cast> Physics::Impl::startCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             const char* what) {
    if (!allFinite(origin) || !allFinite(direction) || std::isnan(maxDistance)) {
        logWarningF("Physics: {} with a non-finite origin, direction or distance hits nothing", what);
        return std::nullopt;
    }
    if (!(glm::dot(direction, direction) > 0.f) || !(maxDistance > 0.f)) {
        return std::nullopt;
    }
    sync(false);
    btVector3 lo;
    btVector3 hi;
    if (!queryBounds(lo, hi)) {
        return std::nullopt;
    }
    const glm::vec3 far = glm::max(glm::abs(bt::vec(lo) - origin), glm::abs(bt::vec(hi) - origin));
    return Cast{glm::normalize(direction), std::min(maxDistance, glm::length(far) + 1.f)};
}

void Physics::Impl::fillHit(RaycastHit& hit, int slot, glm::vec3 point, glm::vec3 normal,
                            float distance) const {
    const ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    hit.collider = e.ref;
    hit.point = point;
    hit.normal = glm::dot(normal, normal) > 0.f ? glm::normalize(normal) : normal;
    hit.distance = distance;
    if (e.body >= 0) {
        const BodyEntry& be = bodies[static_cast<std::size_t>(e.body)];
        hit.rigidbody = be.ref;
        hit.transform = &be.rb->transform();
    } else {
        hit.rigidbody.reset();
        hit.transform = &e.collider->transform();
    }
}

// ---------------------------------------------------------------- the public queries

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, int mask,
                      QueryTriggers triggers) {
    Impl& im = *impl_;
    const std::optional<Cast> cast = im.startCast(origin, direction, maxDistance, "raycast");
    if (!cast) {
        return false;
    }
    RayCollector cb({im, mask, triggers == QueryTriggers::Collide, origin, 0.f}, false);
    im.dyn.rayTest(bt::vec(origin), bt::vec(cast->end(origin)), cb);
    if (cb.hits.empty()) {
        return false;
    }
    const Found& f = cb.hits[0];
    const float d = f.fraction * cast->length;
    im.fillHit(hit, f.slot, origin + cast->dir * d, f.normal, d);
    return true;
}

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int mask,
                      QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, hit, mask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            int mask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    Impl& im = *impl_;
    const std::optional<Cast> cast = im.startCast(origin, direction, maxDistance, "raycastAll");
    if (!cast) {
        return out;
    }
    RayCollector cb({im, mask, triggers == QueryTriggers::Collide, origin, 0.f}, true);
    im.dyn.rayTest(bt::vec(origin), bt::vec(cast->end(origin)), cb);
    // Bullet reports hits in tree order: sort by distance, then creation order for equal distances.
    std::sort(cb.hits.begin(), cb.hits.end(), [&im](const Found& a, const Found& b) {
        if (a.fraction != b.fraction) {
            return a.fraction < b.fraction;
        }
        return im.keyOf(a.slot) < im.keyOf(b.slot);
    });
    out.resize(cb.hits.size());
    for (std::size_t i = 0; i < cb.hits.size(); ++i) {
        const float d = cb.hits[i].fraction * cast->length;
        im.fillHit(out[i], cb.hits[i].slot, origin + cast->dir * d, cb.hits[i].normal, d);
    }
    return out;
}

bool Physics::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                         RaycastHit& hit, int mask, QueryTriggers triggers) {
    if (!std::isfinite(radius)) {
        logWarning("Physics: sphereCast with a non-finite radius hits nothing");
        return false;
    }
    if (radius <= 0.f) {
        return raycast(origin, direction, maxDistance, hit, mask, triggers);
    }
    Impl& im = *impl_;
    const std::optional<Cast> cast = im.startCast(origin, direction, maxDistance, "sphereCast");
    if (!cast) {
        return false;
    }
    const btSphereShape ball(radius);
    const glm::quat none(1.f, 0.f, 0.f, 0.f);
    // Colliders the sphere already overlaps at its start are passed by (Bullet reports them at distance 0).
    SweepCollector cb({im, mask, triggers == QueryTriggers::Collide, origin, radius});
    im.dyn.convexSweepTest(&ball, bt::pose(origin, none), bt::pose(cast->end(origin), none), cb);
    if (cb.best.slot < 0) {
        return false;
    }
    im.fillHit(hit, cb.best.slot, cb.point, cb.best.normal, cb.best.fraction * cast->length);
    return true;
}

bool Physics::linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int mask, QueryTriggers triggers) {
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    return raycast(start, d, len, hit, mask, triggers);
}

bool Physics::linecast(glm::vec3 start, glm::vec3 end, int mask, QueryTriggers triggers) {
    RaycastHit hit;
    return linecast(start, end, hit, mask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(glm::vec3 center, float radius, int mask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!allFinite(center) || !std::isfinite(radius)) {
        logWarning("Physics: overlapSphere with a non-finite centre or radius finds nothing");
        return out;
    }
    if (radius < 0.f) {
        return out;
    }
    Impl& im = *impl_;
    im.sync(false);
    BoxCollector box;
    im.broadphase.aabbTest(bt::vec(center - glm::vec3(radius)), bt::vec(center + glm::vec3(radius)), box);
    const QueryFilter filter{im, mask, triggers == QueryTriggers::Collide, center, 0.f};
    std::vector<int> found;
    for (const btCollisionObject* o : box.objects) {
        if (!filter.objectWanted(o)) {
            continue;
        }
        for (int slot : im.collidersOf(o)) {
            const ColliderEntry& e = im.colliders[static_cast<std::size_t>(slot)];
            if (filter.colliderWanted(slot) && shape::distance(e.dims, e.pose, center) <= radius) {
                found.push_back(slot);
            }
        }
    }
    std::sort(found.begin(), found.end(), [&im](int a, int b) { return im.keyOf(a) < im.keyOf(b); });
    out.reserve(found.size());
    for (int slot : found) {
        out.push_back(im.colliders[static_cast<std::size_t>(slot)].collider);
    }
    return out;
}

bool Physics::checkSphere(glm::vec3 center, float radius, int mask, QueryTriggers triggers) {
    return !overlapSphere(center, radius, mask, triggers).empty();
}

} // namespace eng
