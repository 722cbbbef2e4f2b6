#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

// On a cover point: the camera controller's offset while the cover run heads for this point.
class ChangeCameraAngle : public eng::Component {
    ENG_CLASS(ChangeCameraAngle, eng::Component)
public:
    glm::vec2 NewCameraAngles{0.f}; // pitch, yaw in degrees
};
