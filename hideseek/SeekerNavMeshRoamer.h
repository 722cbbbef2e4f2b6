#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class NavAgent;
}

class SimpleSeekerAI;

// The seeker's wandering: every repath interval a random reachable point within the roam radius, far enough
// from where it stands, becomes the agent's destination.
class SeekerNavMeshRoamer : public eng::Component {
    ENG_CLASS(SeekerNavMeshRoamer, eng::Component)

    float roamRadius = 20.f;
    float minMoveDistance = 5.f;
    float repathInterval = 3.f;
    eng::Ref<eng::NavAgent> _agent;
    eng::Ref<eng::GameObject> _surface; // the walkable ground; kept, not otherwise used
    double _nextRepath = 0.0;

    void awake() override;
    void onEnable() override;
    void update() override;

    void ForceRepath();
    void SetSurface(eng::GameObject* surface);
    void AutoFindSurface();

    static void bindMethods(eng::MethodTable<SeekerNavMeshRoamer>& t);

private:
    eng::Ref<SimpleSeekerAI> brain_;
};
