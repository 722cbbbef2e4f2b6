#pragma once

#include "platform/sdk/AdScript.h"
#include "platform/sdk/ServiceQueue.h"

#include <functional>

namespace eng {
class World;
}

namespace eng::sdk {

// What a full-screen ad reports while it shows, in order; an empty step is skipped.
struct ShowSteps {
    std::function<void()> opened;     // also takes the application's focus away
    std::function<void()> impression; // with the paid event when the outcome has revenue
    std::function<void()> paid;
    std::function<void()> clicked;
    std::function<void()> rewarded; // rewarded ads whose outcome grants the reward
    std::function<void()> closed;   // with the focus coming back, in the outcome's order
};

// Plays a shown full-screen ad through the queue: open (focus lost) in the next frame, then impression, paid
// and click, and after the outcome's show time the reward, the close and the focus gain.
void playFullScreen(World& world, ServiceQueue& queue, const AdOutcome& outcome, ShowSteps steps);

} // namespace eng::sdk
