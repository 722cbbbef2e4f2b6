#pragma once

#include "platform/core/Component.h"

#include <string>

namespace scenes {

// Counts the frames it ran and writes the count to the store when the application quits.
class FrameCounter : public eng::Component {
    ENG_CLASS(FrameCounter, eng::Component)

    std::string storeKey;
    int frames = 0;

    void update() override;
    void onApplicationQuit() override;
};

// Counts the frames in which a named button of the input layer went down; the store follows each press.
class PressCounter : public eng::Component {
    ENG_CLASS(PressCounter, eng::Component)

    std::string button;
    std::string storeKey;
    int presses = 0;

    void update() override;
};

// A button target: each call of "Count" adds one to a store key.
class ClickCounter : public eng::Component {
    ENG_CLASS(ClickCounter, eng::Component)

    std::string storeKey;

    void Count();
    static void bindMethods(eng::MethodTable<ClickCounter>& t) { ENG_BIND(t, Count); }
};

} // namespace scenes
