/*
 * Smooths the frame time in update and draws it in onGUI as one line of text, sized from the
 * screen height.
 */
#include "flow/FPSDisplay.h"

#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/log/Format.h"
#include "platform/ui/Gui.h"

#include <cmath>

namespace {

constexpr float kSmoothing = 0.1f;

// Half away from zero, as the game's number formats round.
double roundTo(double v, double step) {
    return std::round(v / step) * step;
}

} // namespace

void FPSDisplay::update() {
    // Moves a tenth of the way to the newest frame time: from 0 with steady 20 ms frames it holds
    // 2 ms, then 3.8 ms, so the first readings are low.
    deltaTime += (world().time().unscaledDeltaTime() - deltaTime) * kSmoothing;
}

void FPSDisplay::formatText(std::string& out, float dt) {
    // 0.0167 s becomes "16.7 ms (60 fps)".
    const double ms = roundTo(static_cast<double>(dt) * 1000.0, 0.1);
    const double fps = roundTo(1.0 / static_cast<double>(dt), 1.0);
    out.clear();
    eng::format::appendText(out, "{:.1f} ms ({:.0f} fps)", ms, fps);
}

void FPSDisplay::onGUI() {
    const int h = world().system<eng::Screen>().height();
    const int w = world().system<eng::Screen>().width();
    eng::GuiStyle style;
    style.fontSize = h * 2 / 60;
    style.color = glm::vec4(1.f);
    style.alignment = eng::TextAnchor::UpperLeft;
    formatText(text_, deltaTime);
    world().system<eng::Gui>().label(
        eng::Rect{0.f, 0.f, static_cast<float>(w), static_cast<float>(h * 2 / 100)}, text_, style);
}
