#include "scenes/DemoCounters.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"

namespace scenes {

void FrameCounter::onApplicationQuit() {
    world().store().setInt(storeKey, frames);
}

void PressCounter::update() {
    if (!world().system<eng::Input>().getButtonDown(button)) {
        return;
    }
    ++presses;
    world().store().setInt(storeKey, presses);
}

void ClickCounter::Count() {
    eng::KeyValueStore& store = world().store();
    store.setInt(storeKey, store.getInt(storeKey) + 1);
}

} // namespace scenes
