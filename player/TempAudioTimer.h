#pragma once

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

// On a pooled impact sound emitter: hides the emitter once its clip has played, so the pool can hand it out
// again.
class TempAudioTimer : public eng::Component {
    ENG_CLASS(TempAudioTimer, eng::Component)
public:
    // Restarts the countdown: an emitter taken again while it still plays keeps only the newest sound's time.
    void startTimer(float seconds);
    eng::Routine COroutine(float seconds);

    static void bindMethods(eng::MethodTable<TempAudioTimer>& t);
};
