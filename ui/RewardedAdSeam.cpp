#include "ui/RewardedAdSeam.h"

#include "platform/core/World.h"
#include "platform/device/Device.h"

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
    // Offline no network can answer, so no ad is asked for.
    if (!world.system<eng::Device>().online()) {
        return false;
    }
    const RewardedAdRoad& current = road();
    return current ? current(world, std::move(onReward)) : false;
}

void setRewardedAdRoad(RewardedAdRoad newRoad) {
    road() = std::move(newRoad);
}

} // namespace ui
