#pragma once

#include "platform/core/Component.h"
#include "platform/core/MethodTable.h"
#include "platform/nav/NavAgentShape.h"

namespace eng {

// Scene settings of the navigation mesh: the agent shape it is built for. The first one among the loaded
// scenes counts; without one the defaults hold.
class NavSettings : public Component {
    ENG_CLASS(NavSettings, Component)
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f; // degrees

    NavAgentShape shape() const { return {agentRadius, agentHeight, agentClimb, maxSlope}; }
};

} // namespace eng
