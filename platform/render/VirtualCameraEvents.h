#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {

class VirtualCamera;

// Put next to a virtual camera to hear about it: `activated` when the brain makes it live, `blendFinished`
// when the blend into it has ended (at once for a cut). Both pass the camera that became live.
class VirtualCameraEvents : public Component {
    ENG_CLASS(VirtualCameraEvents, Component)

public:
    Event<VirtualCamera&> activated;
    Event<VirtualCamera&> blendFinished;
};

} // namespace eng
