#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace eng {

// Highlights its object with an outline of a colour and a width (in pixels). Shown while enabled.
class Outline : public Component {
    ENG_CLASS(Outline, Component)

public:
    enum class Mode { All, Visible, Hidden };

    glm::vec4 outlineColor{1.f};
    float outlineWidth = 2.f;
    Mode mode = Mode::All;

    bool isShown() const { return isActiveAndEnabled(); }
};

} // namespace eng
