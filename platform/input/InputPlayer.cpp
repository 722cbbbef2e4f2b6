/*
 * Walks the time-sorted script with one cursor, next_, and turns due actions into calls on the
 * input layer, a UI button or the world.
 */
#include "platform/input/InputPlayer.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace eng {

InputPlayer::InputPlayer(World& world, InputScript script) : world_(world), script_(std::move(script)) {}

void InputPlayer::feed() {
    const Time& t = world_.time();
    // Uses the same tolerance as Input: at time 0.9999 with a delta of 0.02, due is 1.0001, so an
    // action at 1.0 still plays.
    const double due = t.unscaledTime() + Input::kBoundaryShare * world_.frameDelta();
    const auto& actions = script_.actions();
    // Once quit is requested, later actions stay unplayed and remain in left().
    while (next_ < actions.size() && actions[next_].at <= due && !world_.quitRequested()) {
        play(actions[next_]);
        ++next_;
    }
}

void InputPlayer::play(const InputAction& a) {
    Input& input = world_.system<Input>();
    switch (a.kind) {
    case InputAction::Kind::Press:
        input.press(a.name);
        return;
    case InputAction::Kind::Hold:
        input.hold(a.name, a.seconds);
        return;
    case InputAction::Kind::Axis:
        input.setAxis(a.name, a.value, a.seconds);
        return;
    case InputAction::Kind::Key:
        input.key(a.name);
        return;
    case InputAction::Kind::Click:
        click(a);
        return;
    case InputAction::Kind::Quit:
        world_.quit();
        return;
    }
}

void InputPlayer::click(const InputAction& a) {
    GameObject* obj = world_.find(a.name);
    Button* button = obj ? obj->getComponent<Button>() : nullptr;
    // A missing object and an object without a Button both end here; feed still advances past the
    // action, so it is not retried.
    if (!button) {
        logWarningF("input line {}: no active button at '{}'; click skipped", a.line, a.name);
        return;
    }
    if (!button->click()) {
        logInfoF("input line {}: button '{}' cannot be clicked now", a.line, a.name);
    }
}

} // namespace eng
