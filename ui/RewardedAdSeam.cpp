#include "ui/RewardedAdSeam.h"

#include "platform/core/World.h"

namespace ui {

namespace {

// No ad manager is part of this build yet, so no road is in place unless one is set.
RewardedAdRoad& road() {
    static RewardedAdRoad current;
    return current;
}

const bool kStaticsReset = [] {
    eng::Statics::onReset([] { road() = nullptr; });
    return true;
}();

} // namespace

bool showRewardedVideo(eng::World& world, std::function<void()> onReward) {
    const RewardedAdRoad& current = road();
    return current ? current(world, std::move(onReward)) : false;
}

void setRewardedAdRoad(RewardedAdRoad newRoad) {
    road() = std::move(newRoad);
}

} // namespace ui
