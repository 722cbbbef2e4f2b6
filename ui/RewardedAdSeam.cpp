#include "ui/RewardedAdSeam.h"

#include "ads/Ads_Manager.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"

namespace ui {

namespace {

// Tests put their own road in place; the game's is the ad manager's.
RewardedAdRoad& road() {
    static RewardedAdRoad current;
    return current;
}

const eng::StaticsReset kStaticsReset([] { road() = nullptr; });

} // namespace

bool showRewardedVideo(eng::World& world, std::function<void()> onReward) {
    // Offline no network can answer, so no ad is asked for.
    if (!world.system<eng::Device>().online()) {
        return false;
    }
    if (const RewardedAdRoad& current = road()) {
        return current(world, std::move(onReward));
    }
    Ads_Manager* ads = Ads_Manager::instance.get();
    if (!ads) {
        return false;
    }
    ads->ShowRewardedVideo(Ads_Manager::RewardUserDelegate(std::move(onReward)));
    return true;
}

void setRewardedAdRoad(RewardedAdRoad newRoad) {
    road() = std::move(newRoad);
}

} // namespace ui
