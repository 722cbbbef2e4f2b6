#include "ui/RewardedAdSeam.h"

namespace ui {

// No ad manager is part of this build yet: no rewarded video can be shown, so this road pays nothing.
bool showRewardedVideo(eng::World& world, std::function<void()> onReward) {
    (void)world;
    (void)onReward;
    return false;
}

} // namespace ui
