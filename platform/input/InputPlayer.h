#pragma once

#include "platform/input/InputScript.h"

#include <cstddef>

namespace eng {

class World;

// Plays an input script into a world: before each frame, feed() hands every action due by that frame's start
// to the input layer (presses, holds, axes, keys), to the UI button at a path (clicks) or to the world
// (quit).
class InputPlayer {
public:
    InputPlayer(World& world, InputScript script);

    void feed();
    std::size_t played() const { return next_; }
    std::size_t left() const { return script_.actions().size() - next_; }

private:
    void play(const InputAction& a);
    void click(const InputAction& a);

    World& world_;
    InputScript script_;
    std::size_t next_ = 0;
};

} // namespace eng
