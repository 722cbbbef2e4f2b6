#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace eng {

// Marks its object as a target on the HUD: an icon while it is on screen, an arrow at the screen's edge while
// it is not, each with an optional distance label. Shown while enabled; the colours are those of the four
// parts.
class OffscreenMarker : public Component {
    ENG_CLASS(OffscreenMarker, Component)

public:
    bool showOnScreen = true;
    bool showOffScreen = true;
    bool showDistance = false;
    glm::vec4 onScreenIconColor{1.f};
    glm::vec4 offScreenIconColor{1.f};
    glm::vec4 onScreenDistanceColor{1.f};
    glm::vec4 offScreenDistanceColor{1.f};

    bool isTargetShown() const { return isActiveAndEnabled(); }
    // Every part takes the colour.
    void setColor(glm::vec4 c) {
        onScreenIconColor = offScreenIconColor = onScreenDistanceColor = offScreenDistanceColor = c;
    }
};

} // namespace eng
