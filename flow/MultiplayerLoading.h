#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Image;
class Text;
} // namespace eng

// The squad match's matchmaking screen: fills the two teams' five name slots one by one from one of two name
// sets, counts 12 seconds down and loads the match 21 seconds after it started. The match reads the names it
// saved, so its object stays through that load (a later screen takes its place).
class MultiplayerLoading : public eng::Component {
    ENG_CLASS(MultiplayerLoading, eng::Component)

    static constexpr int kSlots = 5;
    static constexpr int kCountdown = 12;
    static constexpr float kTick = 1.f;
    static constexpr float kOpponentStep = 1.5f;
    static constexpr float kPlayerStep = 2.5f;
    static constexpr float kFinalLoadingAt = 12.f;
    static constexpr float kFinalLoadingDelay = 8.f;
    static constexpr float kLoadDelay = 1.f;

    // Set when a screen is created, never cleared: reads empty once that screen's object is gone.
    static inline eng::Ref<MultiplayerLoading> instance;

    eng::Ref<eng::Text> TimerText;
    int TimeRemaining = kCountdown;
    std::vector<eng::Ref<eng::Text>> OpponentsTextFields;
    std::vector<eng::Ref<eng::Text>> PlayersTextFields;
    std::vector<eng::Ref<eng::Image>> OpponentImages;
    std::vector<eng::Ref<eng::Image>> PlayerImages;
    std::vector<std::string> OpponentsStrings_Set_1;
    std::vector<std::string> OpponentsStrings_Set_2;
    std::vector<std::string> PlayersStrings_Set_1;
    std::vector<std::string> PlayersStrings_Set_2;
    std::vector<std::string> SavedOpponents; // the names of this match, by spawn point index
    std::vector<std::string> SavedPlayers;
    int i = 0; // next opponent slot
    int j = 0; // next teammate slot
    int a = 0; // name set of both teams: 0 the first, 1 the second

    void awake() override;
    void start() override;
    void writeState(eng::StateWriter& out) const override; // in MultiplayerLoadingState.cpp

    void DecreaseTimer();
    void SetOpponent();
    void SetPlayer();
    void LoadGameplayScene();
    void ShowFinalLoading();
    void LoadGamePlayScene();

    static void bindMethods(eng::MethodTable<MultiplayerLoading>& t);

private:
    void showTime();
    void fillSlot(int slot, const std::vector<eng::Ref<eng::Text>>& fields,
                  const std::vector<eng::Ref<eng::Image>>& images, const std::vector<std::string>& set,
                  std::vector<std::string>& saved, const char* team);
};
