#pragma once

#include "platform/core/Component.h"

#include <glm/vec4.hpp>

namespace eng {

// Base of what a canvas draws (images, text labels): a tint and whether taps may land on it.
class Graphic : public Component {
    ENG_CLASS(Graphic, Component)

    glm::vec4 color{1.0f}; // red, green, blue, alpha in 0..1
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

} // namespace eng
