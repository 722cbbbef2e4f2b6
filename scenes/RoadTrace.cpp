/*
 * Adds up the ground distance its object covers each frame and stores the total and the final
 * position on quitting.
 */
#include "scenes/RoadTrace.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"

#include <fmt/format.h>

namespace scenes {

void RoadTrace::start() {
    // Without this the first step would be measured from the origin.
    last_ = transform().position();
}

void RoadTrace::lateUpdate() {
    const glm::vec3 now = transform().position();
    // Height is ignored: moving 0.3 in x, 5 in y and 0.4 in z counts as 0.5.
    const float step = glm::length(glm::vec2(now.x - last_.x, now.z - last_.z));
    if (step <= maxStep) {
        travelled += step;
    }
    // Updated even after a skipped jump, so the next step starts from the landing point.
    last_ = now;
}

void RoadTrace::onApplicationQuit() {
    const glm::vec3 p = transform().position();
    eng::KeyValueStore& store = world().store();
    store.setFloat(kRoadTravelledKey, travelled);
    store.setString(kRoadPositionKey, fmt::format("{:.2f} {:.2f} {:.2f}", p.x, p.y, p.z));
}

} // namespace scenes
