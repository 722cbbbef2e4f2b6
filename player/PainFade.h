#pragma once

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

#include <glm/glm.hpp>

// The full-screen pain flash: an image on its object that starts in a colour and fades out.
class PainFade : public eng::Component {
    ENG_CLASS(PainFade, eng::Component)
public:
    // Shows `color` on the image, fades its alpha to 0 over `seconds` of game time, then hides the object.
    eng::Routine FadeIn(glm::vec4 color, float seconds);
};
