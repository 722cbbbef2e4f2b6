#pragma once

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"

namespace hideseek_test {

// A square floor of `side` metres with its top at y = 0, feeding the navigation mesh.
inline void walkableFloor(eng::World& world, float side) {
    eng::GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0.f, -0.5f, 0.f});
    auto& box = floor.addComponent<eng::BoxCollider>();
    box.size = {side, 1.f, side};
    box.navArea = eng::NavArea::Walkable;
}

} // namespace hideseek_test
