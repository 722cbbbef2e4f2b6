#pragma once

#include "platform/core/Component.h"

#include <string>

// A frame-time overlay: the smoothed unscaled frame time in ms and the frame rate, top left.
class FPSDisplay : public eng::Component {
    ENG_CLASS(FPSDisplay, eng::Component)

    float deltaTime = 0.f;

    void update() override;
    void onGUI() override;

    // The label's text for a smoothed frame time, as the overlay shows it.
    static void formatText(std::string& out, float deltaTime);

private:
    std::string text_; // kept between frames so drawing does not allocate
};
