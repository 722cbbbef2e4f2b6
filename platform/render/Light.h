#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace eng {

// A light source; headless, so its values are state. Its enabled flag is the component's.
class Light : public Component {
    ENG_CLASS(Light, Component)

public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Point;
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;
    glm::vec4 color{1.f};
};

} // namespace eng
