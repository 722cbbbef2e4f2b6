#pragma once

#include "platform/core/Component.h"
#include "platform/log/Log.h"

// A rewarded-video hook: showing does nothing; the reward step only says where a reward would go.
class RewardedVideoAdz : public eng::Component {
    ENG_CLASS(RewardedVideoAdz, eng::Component)

    void ShowRewarded() {}
    void GiveReward() { eng::logInfo("Give Your Reward Here"); }

    static void bindMethods(eng::MethodTable<RewardedVideoAdz>& t) {
        ENG_BIND(t, ShowRewarded);
        ENG_BIND(t, GiveReward);
    }
};
