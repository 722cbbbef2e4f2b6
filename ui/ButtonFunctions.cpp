#include "ui/ButtonFunctions.h"

#include "ads/RewardedVideoHandler.h"
#include "flow/GameStat.h"
#include "platform/core/World.h"

void ButtonFunctions::bindMethods(eng::MethodTable<ButtonFunctions>& t) {
    t.bind("StopTime", &ButtonFunctions::StopTime);
    t.bind("StartTime", &ButtonFunctions::StartTime);
    t.bind("GamePause", &ButtonFunctions::GamePause);
    t.bind("ResumeGame", &ButtonFunctions::ResumeGame);
    t.bind("NextBtn", &ButtonFunctions::NextBtn);
    t.bind("RestartBtn", &ButtonFunctions::RestartBtn);
    t.bind("RestartWithFlameThrowerBtn", &ButtonFunctions::RestartWithFlameThrowerBtn);
    t.bind("HomeBtn", &ButtonFunctions::HomeBtn);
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
    world().time().setTimeScale(0.f);
}

void ButtonFunctions::ResumeGame() {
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
