/*
 * Plays a full-screen ad as two queued callbacks, one for opening and one for closing, with the
 * application's focus switched off and on around the caller's steps.
 */
#include "platform/sdk/FullScreenShow.h"

#include "platform/core/World.h"

#include <memory>

namespace eng::sdk {

void playFullScreen(World& world, ServiceQueue& queue, const AdOutcome& outcome, ShowSteps steps) {
    // Both callbacks share one set of steps, which lives until the later one is released. The
    // outcome's fields are copied for the same reason: the script may change while the ad is up.
    auto s = std::make_shared<ShowSteps>(std::move(steps));
    const bool paid = outcome.revenue > 0.0;
    const bool click = outcome.click;
    const bool reward = outcome.reward;
    const CloseOrder order = outcome.closeOrder;
    World* w = &world;
    queue.post(0.0, [s, w, paid, click] {
        w->setFocus(false);
        for (auto* step : {&s->opened, &s->impression}) {
            if (*step) {
                (*step)();
            }
        }
        if (paid && s->paid) {
            s->paid();
        }
        if (click && s->clicked) {
            s->clicked();
        }
    });
    queue.post(outcome.showSeconds, [s, w, reward, order] {
        if (reward && s->rewarded) {
            s->rewarded();
        }
        if (order == CloseOrder::FocusThenClose) {
            w->setFocus(true);
        }
        if (s->closed) {
            s->closed();
        }
        if (order == CloseOrder::CloseThenFocus) {
            w->setFocus(true);
        }
    });
}

} // namespace eng::sdk
