#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

// A patrol route for spawned enemies: its waypoints in order (empty: the object's children stand in).
class WaypointGroup : public eng::Component {
    ENG_CLASS(WaypointGroup, eng::Component)

    std::vector<eng::Ref<eng::GameObject>> wayPoints;
};
