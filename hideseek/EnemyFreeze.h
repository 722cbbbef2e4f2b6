#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"

class SeekerNavMeshRoamer;
class SimpleSeekerAI;

// On the AI seeker: a taser hit shows the ice block, holds the brain still and stops the wandering until the
// freeze runs out. A new hit restarts the time, so the seeker thaws a full freeze after the last hit.
class EnemyFreeze : public eng::Component {
    ENG_CLASS(EnemyFreeze, eng::Component)

    eng::Ref<eng::GameObject> iceBlock;
    eng::Ref<SimpleSeekerAI> seekerAI;
    eng::Ref<SeekerNavMeshRoamer> roamer;
    eng::RoutineHandle freezeRoutine;

    void awake() override;
    void writeState(eng::StateWriter& out) const override;

    void Freeze(float duration);
    bool isFrozen() const { return freezeRoutine && isRoutineRunning(freezeRoutine); }

private:
    eng::Routine FreezeRoutine(float duration);
    void setFrozen(bool frozen);

    double thawAt_ = 0.0; // game time the running freeze ends; for the state file
    int freezes_ = 0;     // hits taken, for the state file
};
