/*
 * Turns input fed between frames into a steady picture for the frame that follows. Feeding calls
 * fill queues, pending values and end times; beginFrame then derives the state the getters read,
 * so a feed made during a frame leaves that frame's answers alone. Buttons and the pointer share
 * ButtonState, which takes its down and up edges from the held flags of two successive frames.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cctype>

namespace eng {

bool Input::KeyLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The cast matters because std::tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

Input::Input(World& world) : world_(world) {}

double Input::nextFrameStart() const {
    return world_.time().unscaledTime();
}

double Input::frameStart() const {
    const Time& t = world_.time();
    // At time 1.02 with a delta of 0.02 this gives 1.0002, so a hold ending at 1.0 counts as over.
    return t.unscaledTime() - t.unscaledDeltaTime() + kBoundaryShare * t.unscaledDeltaTime();
}

void Input::ButtonState::advance(double start) {
    wasHeld = held;
    held = start < holdUntil;
    // A queued press needs a frame that is up after an up frame. Two presses therefore read down,
    // up, down over three frames.
    if (!held && !wasHeld && pressesQueued > 0) {
        held = true;
        --pressesQueued;
    }
}

void Input::beginFrame() {
    const double start = frameStart();
    for (auto& [name, b] : buttons_) {
        b.advance(start);
    }
    for (auto& [name, a] : axes_) {
        a.current = start < a.until ? a.value : 0.f;
    }
    pointer_.advance(start);
    keysDown_ = std::move(keysQueued_);
    // A moved-from set has unspecified contents, so it is cleared explicitly.
    keysQueued_.clear();
    // The position persists until fed again, while scroll is zeroed once delivered.
    pointerPosition_ = pendingPointerPosition_;
    scrollDelta_ = pendingScroll_;
    pendingScroll_ = glm::vec2(0.f);
}

void Input::press(std::string_view button) {
    auto it = buttons_.try_emplace(std::string(button)).first;
    ++it->second.pressesQueued;
}

void Input::hold(std::string_view button, double seconds) {
    auto it = buttons_.try_emplace(std::string(button)).first;
    it->second.holdUntil = std::max(it->second.holdUntil, nextFrameStart() + seconds);
}

void Input::setAxis(std::string_view axis, float value, double seconds) {
    auto it = axes_.try_emplace(std::string(axis)).first;
    it->second.value = std::clamp(value, -1.f, 1.f);
    // Unlike hold, a newer value replaces the end time even if it ends sooner.
    it->second.until = nextFrameStart() + seconds;
}

void Input::key(std::string_view name) {
    keysQueued_.emplace(name);
}

void Input::pressPointer() {
    ++pointer_.pressesQueued;
}

void Input::holdPointer(double seconds) {
    pointer_.holdUntil = std::max(pointer_.holdUntil, nextFrameStart() + seconds);
}

void Input::setPointerPosition(glm::vec2 pixels) {
    pendingPointerPosition_ = pixels;
}

void Input::scroll(glm::vec2 delta) {
    pendingScroll_ += delta;
}

const Input::ButtonState* Input::findButton(std::string_view button) const {
    auto it = buttons_.find(button);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool Input::getButton(std::string_view button) const {
    const ButtonState* b = findButton(button);
    return b && b->held;
}

bool Input::getButtonDown(std::string_view button) const {
    const ButtonState* b = findButton(button);
    return b && b->down();
}

bool Input::getButtonUp(std::string_view button) const {
    const ButtonState* b = findButton(button);
    return b && b->up();
}

float Input::getAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.f : it->second.current;
}

bool Input::getKeyDown(std::string_view name) const {
    return keysDown_.contains(name);
}

} // namespace eng
