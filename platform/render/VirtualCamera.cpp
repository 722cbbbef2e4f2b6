#include "platform/render/VirtualCamera.h"

#include "platform/core/World.h"
#include "platform/render/CameraBrain.h"

namespace eng {

void VirtualCamera::awake() {
    world().system<CameraBrain>();
}

void VirtualCamera::onEnable() {
    // Only the order matters, so one counter serves every world.
    static std::uint64_t counter = 0;
    activation_ = ++counter;
}

} // namespace eng
