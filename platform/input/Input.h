#pragma once

#include "platform/core/Subsystem.h"

#include <glm/vec2.hpp>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace eng {

class World;

// The touch-control layer (named buttons and axes) and the pointer, scroll wheel and keyboard beside it.
// Tests and the runner feed it between frames; the game reads it during frames. Every feed takes effect at
// the next frame's start, so a press fed before a frame is "down" for exactly that frame. Names nobody fed
// read as up and 0.
class Input : public Subsystem {
public:
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    // Times that fall within this share of a frame after its start count as that frame's start: frame starts
    // are float deltas summed in double, so a round time lands a hair off.
    static constexpr double kBoundaryShare = 0.01;

    explicit Input(World& world);
    // First in the frame: every later phase sees this frame's edges.
    int order() const override { return -1000; }
    void beginFrame() override;

    // --- feeding (tests, the runner's input script)
    // Held for one frame (down), released the next (up). Presses fed while the button is held wait until it
    // has been up for a frame, so each press is seen as its own down edge.
    void press(std::string_view button);
    // Held from the next frame for `seconds` of real time; a longer running hold is kept.
    void hold(std::string_view button, double seconds);
    // `value` (clamped to -1..1) from the next frame for `seconds` of real time, then 0.
    void setAxis(std::string_view axis, float value, double seconds = kForever);
    // Down for the next frame. Key names ignore case ("K" and "k" are the same key).
    void key(std::string_view name);
    void pressPointer();
    void holdPointer(double seconds);
    void setPointerPosition(glm::vec2 pixels);
    // Adds to the next frame's scroll delta.
    void scroll(glm::vec2 delta);

    // --- reading (the game)
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;
    float getAxis(std::string_view axis) const;
    bool getKeyDown(std::string_view name) const;
    bool getPointerButton() const { return pointer_.held; }
    bool getPointerButtonDown() const { return pointer_.down(); }
    bool getPointerButtonUp() const { return pointer_.up(); }
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    glm::vec2 scrollDelta() const { return scrollDelta_; }

private:
    // Key names compare without case.
    struct KeyLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // Holds and axis values run until a real time; frames starting before it see them.
    struct ButtonState {
        double holdUntil = 0.0;
        int pressesQueued = 0;
        bool held = false;
        bool wasHeld = false;
        bool down() const { return held && !wasHeld; }
        bool up() const { return !held && wasHeld; }
        void advance(double frameStart);
    };
    struct AxisState {
        float value = 0.f;
        double until = 0.0;
        float current = 0.f;
    };

    // Real time at which the next frame starts (also while a frame runs: its clocks have already moved on).
    double nextFrameStart() const;
    double frameStart() const;
    const ButtonState* findButton(std::string_view button) const;

    World& world_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::set<std::string, KeyLess> keysQueued_;
    std::set<std::string, KeyLess> keysDown_;
    ButtonState pointer_;
    glm::vec2 pointerPosition_{0.f};
    glm::vec2 pendingPointerPosition_{0.f};
    glm::vec2 scrollDelta_{0.f};
    glm::vec2 pendingScroll_{0.f};
};

} // namespace eng
