#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace scenes {

// Follows its object through a run: how far it walked over the ground and where it ended, written to the
// store when the application quits, so the runner's state shows that the player moved. A jump of more
// than `maxStep` in one frame is a placement (a spawn, a teleport), not walking, and is left out.
class RoadTrace : public eng::Component {
    ENG_CLASS(RoadTrace, eng::Component)

    float maxStep = 1.f; // metres per frame
    float travelled = 0.f;

    void start() override;
    void lateUpdate() override;
    void onApplicationQuit() override;

private:
    glm::vec3 last_{0.f};
};

} // namespace scenes
