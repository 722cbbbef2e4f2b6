#pragma once

// Internals of the physics subsystem: Bullet's world with the bounding box pass cut to what can move by
// itself. Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

namespace eng {

// Static and kinematic objects move only where the engine places them, and every placement updates the
// object's box at once; Bullet's own pass, run twice a step, would compute those boxes again and hand each
// static box back to the broadphase, which then searches it for pairs anew.
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

} // namespace eng
