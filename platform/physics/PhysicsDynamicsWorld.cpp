/*
 * Refits the broadphase boxes of dynamic objects that are awake, and of sleeping ones too when
 * m_forceUpdateAllAabbs is set.
 */
#include "platform/physics/PhysicsDynamicsWorld.h"

namespace eng {

void PhysicsDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (o->isStaticOrKinematicObject()) {
            continue;
        }
        if (m_forceUpdateAllAabbs || o->isActive()) {
            updateSingleAabb(o);
        }
    }
}

} // namespace eng
