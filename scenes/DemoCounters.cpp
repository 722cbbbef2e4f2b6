#include "scenes/DemoCounters.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"

#include <limits>

namespace scenes {

namespace {
// Counters that run as long as the game does stop at the largest int.
void countUp(int& n) {
    if (n < std::numeric_limits<int>::max()) {
        ++n;
    }
}
} // namespace

void FrameCounter::update() {
    countUp(frames);
}

void FrameCounter::onApplicationQuit() {
    world().store().setInt(storeKey, frames);
}

void PressCounter::update() {
    if (!world().system<eng::Input>().getButtonDown(button)) {
        return;
    }
    countUp(presses);
    world().store().setInt(storeKey, presses);
}

void ClickCounter::Count() {
    world().store().increment(storeKey);
}

} // namespace scenes
