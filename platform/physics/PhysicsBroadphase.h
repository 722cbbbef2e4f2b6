#pragma once

// Internals of the physics subsystem: Bullet's tree broadphase with a second tree for objects that only
// queries look for. Only the physics sources include this.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace eng {

// Objects added with this filter group pair with nothing: they sit in a tree of their own that rays, casts
// and overlaps walk but the pair search never does, so moving them costs a tree update and no pair search.
inline constexpr int kQueryOnlyGroup = 0x40000000;

class PhysicsBroadphase : public btDbvtBroadphase {
public:
    PhysicsBroadphase() = default;
    ~PhysicsBroadphase() override;
    PhysicsBroadphase(const PhysicsBroadphase&) = delete;
    PhysicsBroadphase& operator=(const PhysicsBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    static bool queryOnly(const btBroadphaseProxy* proxy) {
        return proxy->m_collisionFilterGroup == kQueryOnlyGroup;
    }

    btDbvt queryTree_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

} // namespace eng
