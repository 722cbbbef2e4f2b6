#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

// A HUD health number: shows `healthGui` in the text label on its object. `textColor` is the colour the
// body's danger label returns to when the player is out of danger.
class HealthText : public eng::Component {
    ENG_CLASS(HealthText, eng::Component)
public:
    float healthGui = 0.f;
    glm::vec4 textColor{1.f};

    void lateUpdate() override;

private:
    float shownHealth_ = 0.f;
    bool written_ = false;
    std::string shownText_; // what this label last wrote
};
