#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Text;
}

// The fail panel's reward: the level's kills, headshots and coins with their worth, added to the score.
class FailReward : public eng::Component {
    ENG_CLASS(FailReward, eng::Component)

    eng::Ref<eng::Text> EnemiesKilledCountText;
    eng::Ref<eng::Text> EnemiesKilledRewardText;
    eng::Ref<eng::Text> HeadshotCountText;
    eng::Ref<eng::Text> HeadshotRewardText;
    eng::Ref<eng::Text> CoinCountText;
    eng::Ref<eng::Text> CoinRewardText;
    eng::Ref<eng::Text> TotalRewardText;

    void start() override;
};
