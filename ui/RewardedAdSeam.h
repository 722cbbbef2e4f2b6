#pragma once

#include <functional>

namespace eng {
class World;
}

namespace ui {

// How a rewarded video is asked for: `onReward` runs only when the network reports the reward; the result
// says whether an ad was asked for at all.
using RewardedAdRoad = std::function<bool(eng::World& world, std::function<void()> onReward)>;

// Asks for a rewarded video through the road in use, only while the device has a connection. Without a road
// (the default) no ad is shown and nothing is paid by this road.
bool showRewardedVideo(eng::World& world, std::function<void()> onReward);
// Puts a road in place, or takes it away with an empty one.
void setRewardedAdRoad(RewardedAdRoad road);

} // namespace ui
