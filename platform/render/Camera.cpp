/*
 * Finds cameras by scanning the world on each call and keeps no list here, so a camera that was
 * disabled or retagged is judged by its present state next time.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace eng {

Camera* Camera::main(World& world) {
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled()) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace eng
