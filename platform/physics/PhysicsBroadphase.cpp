/*
 * Splits broadphase objects by filter group: query-only ones live in queryTree_, all others in
 * Bullet's own trees. Creating, moving and destroying a proxy goes to one side or the other, while
 * ray and box tests walk both and report to the same callback. The overall bounds join the two
 * sides.
 */
#include "platform/physics/PhysicsBroadphase.h"

namespace eng {

namespace {

// Adapts the tree's leaf visits to Bullet's broadphase callback; each leaf's data is the proxy
// that was inserted with it.
struct RayVisitor : btDbvt::ICollide {
    explicit RayVisitor(btBroadphaseRayCallback& cb) : callback(cb) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseRayCallback& callback;
};

struct BoxVisitor : btDbvt::ICollide {
    explicit BoxVisitor(btBroadphaseAabbCallback& cb) : callback(cb) {}
    void Process(const btDbvtNode* leaf) override {
        callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
    }
    btBroadphaseAabbCallback& callback;
};

} // namespace

PhysicsBroadphase::~PhysicsBroadphase() = default;

btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* dispatcher) {
    if (collisionFilterGroup != kQueryOnlyGroup) {
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    // Memory comes from Bullet's aligned allocator with placement new, so destroyProxy must run
    // the destructor by hand and free it with btAlignedFree, not delete.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = -1;           // in no stage list of the pair search
    proxy->m_uniqueId = ++m_gid; // the others' ids stay what they would be
    // The leaf is kept on the proxy because later moves and removal find the tree node through it.
    proxy->leaf = queryTree_.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    return proxy;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The side is chosen by the group stored on the proxy, so that group must not change while the
    // proxy lives, or it would be looked for in the wrong tree.
    if (!queryOnly(proxy)) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    auto* p = static_cast<btDbvtProxy*>(proxy);
    // The leaf goes first, since it points at the proxy about to be freed. No pairs need clearing,
    // as this proxy never entered the pair search.
    queryTree_.remove(p->leaf);
    p->~btDbvtProxy();
    btAlignedFree(p);
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (!queryOnly(proxy)) {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    auto* p = static_cast<btDbvtProxy*>(proxy);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    queryTree_.update(p->leaf, box);
    // The proxy holds its own copy of the box apart from the leaf's volume, so both have to be
    // updated together.
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
}

void PhysicsBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    // Bullet's trees are walked first and the query tree second, so hits don't reach the callback
    // in order of distance.
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    if (!queryTree_.m_root) {
        return;
    }
    RayVisitor visitor(rayCallback);
    // rayStack_ is scratch space kept between calls to save allocations, so two ray tests on one
    // broadphase must not overlap.
    queryTree_.rayTestInternal(queryTree_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                               rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                               visitor);
}

void PhysicsBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    if (!queryTree_.m_root) {
        return;
    }
    BoxVisitor visitor(callback);
    queryTree_.collideTV(queryTree_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), visitor);
}

void PhysicsBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (!queryTree_.m_root) {
        return;
    }
    const btDbvtVolume& v = queryTree_.m_root->volume;
    // With both of its trees empty, Bullet reports a zero box at the origin. Merging with that
    // would stretch the result: query objects spanning x 10 to 20 would come out as 0 to 20. The
    // query tree's box therefore replaces it.
    if (m_sets[0].empty() && m_sets[1].empty()) {
        aabbMin = v.Mins();
        aabbMax = v.Maxs();
        return;
    }
    aabbMin.setMin(v.Mins());
    aabbMax.setMax(v.Maxs());
}

} // namespace eng
