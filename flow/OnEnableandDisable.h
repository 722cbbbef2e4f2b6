#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

// The smallest relay: a scene event when its object is shown and one when it is hidden. The events carry an
// "Event" suffix because the engine's hooks already bear the names onEnable and onDisable.
class OnEnableandDisable : public eng::Component {
    ENG_CLASS(OnEnableandDisable, eng::Component)

    eng::SceneEvent<> onEnableEvent;
    eng::SceneEvent<> onDisableEvent;

protected:
    void onEnable() override { onEnableEvent.invoke(); }
    void onDisable() override { onDisableEvent.invoke(); }
};
