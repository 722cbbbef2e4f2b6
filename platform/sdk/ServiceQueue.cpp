/*
 * Holds callbacks in order of due time and runs the due ones from the frame's service pump. post()
 * stamps each with the current frame, and servicePump() passes over those stamped with its own
 * frame.
 */
#include "platform/sdk/ServiceQueue.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace eng::sdk {

void ServiceQueue::post(double delaySeconds, std::function<void()> fn) {
    // A negative, infinite or NaN delay becomes zero, as a NaN due time would break the sorted
    // order.
    const double delay = std::isfinite(delaySeconds) && delaySeconds > 0.0 ? delaySeconds : 0.0;
    Item item{world_.time().unscaledTime() + delay, world_.time().frameCount(), nextSeq_++, std::move(fn)};
    auto at = std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
    items_.insert(at, std::move(item));
}

void ServiceQueue::servicePump() {
    // The small margin absorbs rounding: 0.1 + 0.2 gives 0.30000000000000004, which must still
    // count as due at 0.3.
    const double now = world_.time().unscaledTime() + 1e-9;
    const std::uint64_t frame = world_.time().frameCount();
    std::size_t i = 0;
    while (i < items_.size() && items_[i].due <= now) {
        if (items_[i].frame >= frame) {
            ++i; // posted in this frame: the next frame delivers it
            continue;
        }
        // Take the callback out and erase its entry before the call: fn may post, and the insert
        // can move every item.
        std::function<void()> fn = std::move(items_[i].fn);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        fn(); // may post more; those are due in a later frame
    }
}

} // namespace eng::sdk
