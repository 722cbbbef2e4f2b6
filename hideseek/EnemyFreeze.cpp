/*
 * Runs each freeze as one routine that sets the frozen state, waits and clears it. The routine
 * handle doubles as the frozen flag, so Freeze must replace it and the routine must empty it.
 */
#include "hideseek/EnemyFreeze.h"

#include "hideseek/SeekerNavMeshRoamer.h"
#include "hideseek/SimpleSeekerAI.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"

void EnemyFreeze::awake() {
    seekerAI = getComponent<SimpleSeekerAI>();
    roamer = getComponent<SeekerNavMeshRoamer>();
    setActiveIfSet(iceBlock, false);
}

// The old freeze is dropped without its end step, so only the newest hit's end thaws the seeker.
void EnemyFreeze::Freeze(float duration) {
    if (freezeRoutine) {
        stopRoutine(freezeRoutine);
        freezeRoutine = {};
    }
    ++freezes_;
    // A 3 s hit at time 10 gives 13; another at 12 moves it to 15.
    thawAt_ = world().time().time() + duration;
    freezeRoutine = startRoutine(&EnemyFreeze::FreezeRoutine, duration);
}

eng::Routine EnemyFreeze::FreezeRoutine(float duration) {
    setFrozen(true);
    co_await eng::waitSeconds(duration);
    setFrozen(false);
    freezeRoutine = {};
}

void EnemyFreeze::setFrozen(bool frozen) {
    setActiveIfSet(iceBlock, frozen);
    if (SimpleSeekerAI* brain = seekerAI.get()) {
        brain->SetFrozenState(frozen);
    }
    // The roamer takes the opposite value: it is enabled only while the seeker is thawed.
    setEnabledIfSet(roamer, !frozen);
}

void EnemyFreeze::writeState(eng::StateWriter& out) const {
    out.write("frozen", isFrozen());
    out.write("thawAt", isFrozen() ? static_cast<float>(thawAt_) : 0.f);
    out.write("freezes", freezes_);
}
