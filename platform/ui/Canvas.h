#pragma once

#include "platform/core/Component.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A disabled canvas draws nothing and takes no taps; the tree under it stays active.
class Canvas : public Component {
    ENG_CLASS(Canvas, Component)

    int sortOrder = 0; // higher draws on top
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

    // Whether a tap can reach obj: it is active, every canvas above it is enabled and no enabled canvas group
    // above it lets taps through.
    static bool reachable(const GameObject& obj);
};

} // namespace eng
