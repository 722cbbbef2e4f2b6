#pragma once

#include "platform/core/Component.h"

// The level panels' buttons: time, pause, next, retry and home.
class ButtonFunctions : public eng::Component {
    ENG_CLASS(ButtonFunctions, eng::Component)

    void StopTime();
    void StartTime();
    void GamePause();
    void ResumeGame();
    void NextBtn();
    void RestartBtn();
    void RestartWithFlameThrowerBtn();
    void HomeBtn();

    static void bindMethods(eng::MethodTable<ButtonFunctions>& t);
};
