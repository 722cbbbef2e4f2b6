#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The seeker's cone of vision: every scan interval, the nearest collider on the target layers inside the
// cone whose line from here is not blocked by an obstacle layer. The brain reads the result.
class SimpleFieldOfView : public eng::Component {
    ENG_CLASS(SimpleFieldOfView, eng::Component)

    float radius = 8.f;
    float angle = 90.f; // degrees, the full width of the cone
    int targetMask = 0;
    int obstacleMask = 0;
    float scanInterval = 0.2f;
    eng::Ref<eng::GameObject> CurrentTarget; // set only by the scan
    double _nextScan = 0.0;

    void update() override;

    // The nearest visible live target now, or none.
    eng::GameObject* FindNearestVisible() const;

private:
    mutable std::vector<eng::Collider*> inReach_; // scratch of one scan
};
