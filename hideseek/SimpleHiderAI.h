#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace eng {
class Animator;
class NavAgent;
} // namespace eng

// Walks a scene figure along its waypoints on the navigation mesh, waiting at each, looping or stopping at
// the end; feeds the agent's speed to the figure's animator and turns it toward where it walks.
class SimpleHiderAI : public eng::Component {
    ENG_CLASS(SimpleHiderAI, eng::Component)

    static void bindMethods(eng::MethodTable<SimpleHiderAI>& t);

    std::vector<eng::Ref<eng::GameObject>> waypoints;
    bool loop = true;
    float waitAtPoint = 1.f;
    float arrivalThreshold = 0.25f;
    eng::Ref<eng::Animator> animator;
    std::string speedParam = "Speed";

    eng::Ref<eng::NavAgent> _agent;
    int _index = 0;
    bool _moving = false;

    void MoveTo(glm::vec3 position);
    eng::Routine WaitAndNext();

    void update() override;
    void writeState(eng::StateWriter& out) const override;

protected:
    void awake() override;
    void onEnable() override;

private:
    int waypointCount() const { return static_cast<int>(waypoints.size()); }
    void moveToCurrent();
    void turnTowardTravel();
};
