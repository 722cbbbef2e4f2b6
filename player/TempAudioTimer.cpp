/*
 * Deactivates its own object after a given time, stopping any earlier countdown first so that it
 * cannot cut a newer sound short.
 */
#include "player/TempAudioTimer.h"

#include "platform/core/GameObject.h"

void TempAudioTimer::bindMethods(eng::MethodTable<TempAudioTimer>& t) {
    ENG_BIND(t, COroutine);
}

void TempAudioTimer::startTimer(float seconds) {
    stopRoutine(&TempAudioTimer::COroutine);
    startRoutine(&TempAudioTimer::COroutine, seconds);
}

eng::Routine TempAudioTimer::COroutine(float seconds) {
    co_await eng::waitSeconds(seconds);
    gameObject().setActive(false);
}
