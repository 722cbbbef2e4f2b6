/*
 * Registers the joint with Physics on enable and removes it on disable if it holds a slot.
 */
#include "platform/physics/Joint.h"

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace eng {

void Joint::onEnable() {
    world().system<Physics>().addJoint(*this);
}

void Joint::onDisable() {
    if (slot.index >= 0) {
        world().system<Physics>().removeJoint(*this);
    }
}

} // namespace eng
