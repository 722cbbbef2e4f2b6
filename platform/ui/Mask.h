#pragma once

#include "platform/core/Component.h"

namespace eng {

// Clips the drawing of the UI objects under it to its own rectangle.
class Mask : public Component {
    ENG_CLASS(Mask, Component)

    bool showMaskGraphic = true;
};

} // namespace eng
