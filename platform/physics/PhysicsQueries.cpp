#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

namespace {

using Found = CastFound;

// What every query shares: layer mask, trigger policy, and the colliders the query starts in.
struct QueryFilter {
    const Physics::Impl& impl;
    int mask;
    bool triggers;
    glm::vec3 origin;
    float startRadius; // colliders within this distance of the origin at the start are skipped

    // A coarse test per object, made before its parts are looked at. The user index is a body slot
    // or a collider slot depending on the kind in user index 2. A body passing by its layerBits
    // may still hold colliders the mask excludes, so colliderWanted must follow for each part.
    bool objectWanted(const btCollisionObject* o) const {
        const auto kind = static_cast<BulletKind>(o->getUserIndex2());
        if (kind == BulletKind::Body) {
            return (impl.bodies[static_cast<std::size_t>(o->getUserIndex())].layerBits &
                    static_cast<unsigned>(mask)) != 0;
        }
        return kind == BulletKind::Collider && colliderWanted(o->getUserIndex());
    }
    // An entry with a null collider is refused here, before its other fields matter, so callers
    // may use the slot freely once this returns true.
    bool colliderWanted(int slot) const {
        const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
        return e.collider && impl.layerInMask(slot, mask) && (triggers || !e.fields.trigger);
    }
    // The comparison includes equality: a sphere of radius 0.5 starting exactly 0.5 from a
    // collider counts as already touching it, and the cast passes that collider by. Rays use a
    // startRadius of 0.
    bool startsInside(int slot) const {
        const ColliderEntry& e = impl.colliders[static_cast<std::size_t>(slot)];
        return shape::distance(e.dims, e.pose, origin) <= startRadius;
    }
    bool castable(int slot) const { return colliderWanted(slot) && !startsInside(slot); }
    // The collider behind a Bullet sweep result, or -1 when the query must pass it by. Boxes are cast in our
    // own code (Bullet rounds their edges by the margin), so Bullet's results on them are dropped.
    int accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        // For a compound shape Bullet gives the child's index in m_triangleIndex; without shape
        // info there is no child to name, and -1 is passed instead.
        const int slot = impl.colliderAt(o, info ? info->m_triangleIndex : -1);
        if (slot < 0 || isBox(slot) || !castable(slot)) {
            return -1;
        }
        return slot;
    }
    bool isBox(int slot) const {
        return impl.colliders[static_cast<std::size_t>(slot)].kind == ColliderShape::Box;
    }
};

// Bullet says by flag whether the normal is already in world space. If not, only the rotation is
// applied, since a direction must not pick up the object's position.
glm::vec3 worldNormal(const btCollisionObject* o, const btVector3& n, bool inWorld) {
    return bt::vec(inWorld ? n : o->getWorldTransform().getBasis() * n);
}

// Bullet asks once per object in the cast's path whether to test it. Its boxes, and for a ray its round
// parts too, are cast there, exactly and in closed form, into `report`; the answer is whether Bullet is still
// to test the round parts of a swept sphere.
template <class Report>
bool castObject(const QueryFilter& filter, const btCollisionObject* o, const Cast& cast, float radius,
                Report&& report) {
    if (!filter.objectWanted(o)) {
        return false;
    }
    bool round = false;
    for (int slot : filter.impl.collidersOf(o)) {
        const bool box = filter.isBox(slot);
        if (!box && radius > 0.f) {
            round = round || filter.colliderWanted(slot);
            continue;
        }
        if (!filter.castable(slot)) {
            continue;
        }
        const ColliderEntry& e = filter.impl.colliders[static_cast<std::size_t>(slot)];
        shape::CastHit h;
        const bool hit = box ? shape::castBox(e.dims, e.pose, filter.origin, cast.dir, cast.length, radius, h)
                             : shape::castRound(e.dims, e.pose, filter.origin, cast.dir, cast.length, h);
        if (hit) {
            report(Found{slot, h.distance / cast.length, h.normal, h.point});
        }
    }
    return round;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Cast cast;
    bool all;
    std::vector<Found>& hits; // all: every hit; else the nearest at [0]
    mutable float nearest = 1.f;

    RayCollector(const QueryFilter& f, const Cast& c, bool everyHit, std::vector<Found>& store)
        : filter(f), cast(c), all(everyHit), hits(store) {
        hits.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return castObject(filter, static_cast<const btCollisionObject*>(proxy->m_clientObject), cast, 0.f,
                          [this](const Found& f) { keep(f); });
    }
    // Every shape is cast in needsCollision, so Bullet tests none itself.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
        return m_closestHitFraction;
    }
    void keep(const Found& f) const {
        if (all) {
            hits.push_back(f);
        } else if (f.fraction < nearest) {
            hits.assign(1, f);
            nearest = f.fraction;
        }
    }
};

// The sphere-cast counterpart of RayCollector, keeping a single best hit. It also carries the
// contact point, which for a sphere need not lie on the line its centre follows.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    Cast cast;
    float radius;
    mutable Found best;

    SweepCollector(const QueryFilter& f, const Cast& c, float r) : filter(f), cast(c), radius(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return castObject(filter, static_cast<const btCollisionObject*>(proxy->m_clientObject), cast, radius,
                          [this](const Found& f) { keep(f); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int slot = filter.accept(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (slot >= 0) {
            // Despite its name, m_hitPointLocal is in world space in Bullet's sweep results, so
            // only the normal needs converting.
            keep(Found{slot, r.m_hitFraction,
                       worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace),
                       bt::vec(r.m_hitPointLocal)});
        }
        // As with rays, this stays at the best accepted fraction, so a refused collider leaves the
        // rest of the sweep open.
        m_closestHitFraction = best.fraction;
        return m_closestHitFraction;
    }
    void keep(const Found& f) const {
        if (f.fraction < best.fraction) {
            best = f;
        }
    }
};

struct BoxCollector : btBroadphaseAabbCallback {
    explicit BoxCollector(std::vector<const btCollisionObject*>& store) : objects(store) { objects.clear(); }
    std::vector<const btCollisionObject*>& objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// An explicit choice on the call wins; the world's queriesHitTriggers counts only under UseGlobal.
bool hitsTriggers(const Physics& physics, QueryTriggers triggers) {
    return triggers == QueryTriggers::UseGlobal ? physics.queriesHitTriggers
                                                : triggers == QueryTriggers::Collide;
}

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
    // An infinite maxDistance is allowed through, as only NaN is refused; the std::min at the end
    // makes it finite.
    if (!allFinite(origin) || !allFinite(direction) || std::isnan(maxDistance)) {
        logWarningF("Physics: {} with a non-finite origin, direction or distance hits nothing", what);
        return std::nullopt;
    }
    // The squared length is tested because normalising needs it above zero. A direction of length
    // 1e-30 squares to 0 in float and so counts as a zero direction.
    if (!(glm::dot(direction, direction) > 0.f) || !(maxDistance > 0.f)) {
        return std::nullopt;
    }
    // This has to come before queryBounds, so that the length is bounded by the synced world.
    sync(false);
    btVector3 lo;
    btVector3 hi;
    if (!queryBounds(lo, hi)) {
        return std::nullopt;
    }
    // Takes the larger distance to the two sides on each axis, so the vector's length reaches the
    // farthest corner. With origin x = 10 and bounds from -2 to 4, x gives 12; if y and z give 3
    // and 4, the length is 13 and an endless cast becomes 14 long.
    const glm::vec3 far = glm::max(glm::abs(bt::vec(lo) - origin), glm::abs(bt::vec(hi) - origin));
    return Cast{glm::normalize(direction), std::min(maxDistance, glm::length(far) + 1.f)};
}

void Physics::Impl::fillHit(RaycastHit& hit, int slot, glm::vec3 point, glm::vec3 normal,
                            float distance) const {
    const ColliderEntry& e = colliders[static_cast<std::size_t>(slot)];
    hit.collider = e.ref;
    hit.point = point;
    // A zero normal is kept as it is, since normalising it would divide by zero.
    hit.normal = glm::dot(normal, normal) > 0.f ? glm::normalize(normal) : normal;
    hit.distance = distance;
    if (e.body >= 0) {
        const BodyEntry& be = bodies[static_cast<std::size_t>(e.body)];
        hit.rigidbody = be.ref;
    } else {
        // The caller may reuse a RaycastHit, so a body left from an earlier hit has to be cleared.
        hit.rigidbody.reset();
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
    RayCollector cb({im, mask, hitsTriggers(*this, triggers), origin, 0.f}, *cast, false, im.castScratch);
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
    raycastAll(out, origin, direction, maxDistance, mask, triggers);
    return out;
}

void Physics::raycastAll(std::vector<RaycastHit>& out, glm::vec3 origin, glm::vec3 direction,
                         float maxDistance, int mask, QueryTriggers triggers) {
    out.clear();
    Impl& im = *impl_;
    const std::optional<Cast> cast = im.startCast(origin, direction, maxDistance, "raycastAll");
    if (!cast) {
        return;
    }
    RayCollector cb({im, mask, hitsTriggers(*this, triggers), origin, 0.f}, *cast, true, im.castScratch);
    im.dyn.rayTest(bt::vec(origin), bt::vec(cast->end(origin)), cb);
    // Bullet reports hits in tree order: sort by distance, then creation order for equal distances.
    std::sort(cb.hits.begin(), cb.hits.end(), [&im](const Found& a, const Found& b) {
        if (a.fraction != b.fraction) {
            return a.fraction < b.fraction;
        }
        return im.keyOf(a.slot) < im.keyOf(b.slot);
    });
    out.reserve(im.colliders.size()); // a ray meets each collider once: the caller's list never grows again
    out.resize(cb.hits.size());
    for (std::size_t i = 0; i < cb.hits.size(); ++i) {
        const float d = cb.hits[i].fraction * cast->length;
        im.fillHit(out[i], cb.hits[i].slot, origin + cast->dir * d, cb.hits[i].normal, d);
    }
}

bool Physics::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                         RaycastHit& hit, int mask, QueryTriggers triggers) {
    if (!std::isfinite(radius)) {
        logWarning("Physics: sphereCast with a non-finite radius hits nothing");
        return false;
    }
    // A sphere without size is a ray, so zero and negative radii take that path, with its own
    // start rule of radius 0.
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
    SweepCollector cb({im, mask, hitsTriggers(*this, triggers), origin, radius}, *cast, radius);
    im.dyn.convexSweepTest(&ball, bt::pose(origin, none), bt::pose(cast->end(origin), none), cb);
    if (cb.best.slot < 0) {
        return false;
    }
    // The distance is how far the centre travelled, not how far away the contact point is. A
    // sphere of radius 1 moving from x = 0 to a wall at x = 5 reports distance 4 and a point at x
    // = 5.
    im.fillHit(hit, cb.best.slot, cb.best.point, cb.best.normal, cb.best.fraction * cast->length);
    return true;
}

bool Physics::linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hit, int mask, QueryTriggers triggers) {
    const glm::vec3 d = end - start;
    const float len = glm::length(d);
    // The direction goes in unnormalised, as startCast normalises it. Equal endpoints give a
    // length of 0, which startCast turns into no hit.
    return raycast(start, d, len, hit, mask, triggers);
}

bool Physics::linecast(glm::vec3 start, glm::vec3 end, int mask, QueryTriggers triggers) {
    RaycastHit hit;
    return linecast(start, end, hit, mask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(glm::vec3 center, float radius, int mask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    overlapSphere(out, center, radius, mask, triggers);
    return out;
}

void Physics::overlapSphere(std::vector<Collider*>& out, glm::vec3 center, float radius, int mask,
                            QueryTriggers triggers) {
    out.clear();
    if (!allFinite(center) || !std::isfinite(radius)) {
        logWarning("Physics: overlapSphere with a non-finite centre or radius finds nothing");
        return;
    }
    if (radius < 0.f) {
        return;
    }
    Impl& im = *impl_;
    im.sync(false);
    BoxCollector box(im.boxScratch);
    im.broadphase.aabbTest(bt::vec(center - glm::vec3(radius)), bt::vec(center + glm::vec3(radius)), box);
    const QueryFilter filter{im, mask, hitsTriggers(*this, triggers), center, 0.f};
    std::vector<int>& found = im.overlapScratch;
    found.clear();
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
    out.reserve(im.colliders.size()); // each collider once: the caller's list never grows again
    for (int slot : found) {
        out.push_back(im.colliders[static_cast<std::size_t>(slot)].collider);
    }
}

bool Physics::checkSphere(glm::vec3 center, float radius, int mask, QueryTriggers triggers) {
    // Runs the whole overlap, sorting included, and does not stop at the first match.
    return !overlapSphere(center, radius, mask, triggers).empty();
}

} // namespace eng
