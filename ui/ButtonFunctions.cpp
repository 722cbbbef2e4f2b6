/*
 * Turns presses on the level panels' buttons into calls on the level flow manager or changes of
 * the world's time scale. It keeps no state: the handlers that need GameStat look it up at the
 * press and skip its part when there is none. StopTime and StartTime touch the clock alone.
 */
#include "ui/ButtonFunctions.h"

#include "ads/RewardedVideoHandler.h"
#include "flow/GameStat.h"
#include "platform/core/World.h"

void ButtonFunctions::bindMethods(eng::MethodTable<ButtonFunctions>& t) {
    ENG_BIND(t, StopTime);
    ENG_BIND(t, StartTime);
    ENG_BIND(t, GamePause);
    ENG_BIND(t, ResumeGame);
    ENG_BIND(t, NextBtn);
    ENG_BIND(t, RestartBtn);
    ENG_BIND(t, RestartWithFlameThrowerBtn);
    ENG_BIND(t, HomeBtn);
}

void ButtonFunctions::StopTime() {
    world().time().setTimeScale(0.f);
}

void ButtonFunctions::StartTime() {
    world().time().setTimeScale(1.f);
}

void ButtonFunctions::GamePause() {
    if (GameStat* flow = GameStat::instance.get()) {
        flow->Pause();
    }
    // Outside the check, so time stops even with no manager to pause.
    world().time().setTimeScale(0.f);
}

void ButtonFunctions::ResumeGame() {
    // No time scale is set here, unlike in GamePause: without a manager the press changes nothing.
    if (GameStat* flow = GameStat::instance.get()) {
        flow->Resume();
        flow->RestartRepeatAd();
    }
}

void ButtonFunctions::NextBtn() {
    if (GameStat* flow = GameStat::instance.get()) {
        flow->Next();
    }
}

void ButtonFunctions::RestartBtn() {
    if (GameStat* flow = GameStat::instance.get()) {
        flow->Retry();
    }
}

// The button has no retry behind it: all it does is show the reward offers' no-connection notice.
void ButtonFunctions::RestartWithFlameThrowerBtn() {
    const RewardedVideoHandler* offers = RewardedVideoHandler::instance.get();
    if (offers && offers->NoInternetConnectionPrefab) {
        world().instantiate(offers->NoInternetConnectionPrefab);
    }
}

void ButtonFunctions::HomeBtn() {
    if (GameStat* flow = GameStat::instance.get()) {
        flow->ShowLevelExit(flow->FakeLoadingHome);
    }
}
