#pragma once

#include <functional>

namespace eng {
class World;
}

namespace ui {

// Asks the ad manager for a rewarded video; `onReward` runs only when the network reports the reward.
// Returns whether an ad was asked for: false while no ad manager is alive or the device is offline.
bool showRewardedVideo(eng::World& world, std::function<void()> onReward);

} // namespace ui
