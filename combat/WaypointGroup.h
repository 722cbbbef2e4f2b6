#pragma once

#include "platform/core/Component.h"

// A patrol route for spawned enemies. For now only its identity.
class WaypointGroup : public eng::Component {
    ENG_CLASS(WaypointGroup, eng::Component)
};
