#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

// The win of a hide-mode level, on the celebration object the win entry shows: freezes the player, shows the
// win camera and body of the player's role, asks the level flow manager for the reward (which starts the
// gauge), stops the round's timers and shows the win UI a little later. Owns the no-thanks and skip roads;
// once the level is being left its buttons do nothing.
class CelebrationScript : public eng::Component {
    ENG_CLASS(CelebrationScript, eng::Component)

    static constexpr float kWinUiDelay = 3.f; // game time after the celebration shows

    bool flag = false;                // the skip button still works
    eng::Ref<eng::GameObject> Canvas; // the win UI
    eng::Ref<eng::GameObject> humanWinCam;
    eng::Ref<eng::GameObject> monsterWinCam;
    std::vector<eng::Ref<eng::GameObject>> humanBodys;   // by human character index
    std::vector<eng::Ref<eng::GameObject>> monsterBodys; // by monster character index

    void onEnable() override;
    void start() override;

    void Skip();
    void NoThanks();
    void TurnOnWinUi();

    static void bindMethods(eng::MethodTable<CelebrationScript>& t);

private:
    void freezePlayer();
    void showWinner();
    void recordWin();

    bool progressWritten_ = false; // the level is counted won: no second press raises the progress again
};
