#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

// What the power buttons of the HUD share: the free-use label and switching the button an object carries.
namespace power_hud {

// "Free: 2" while free uses are left, else "Ad"; nothing without a label.
inline void showFreeUses(const eng::Ref<eng::Text>& label, int left) {
    if (label) {
        label->text = left > 0 ? "Free: " + std::to_string(left) : "Ad";
    }
}

// "00:" and the seconds left while counting, "Ready" once the count is out; nothing without a label.
inline void showCountdown(const eng::Ref<eng::Text>& label, int secondsLeft) {
    if (label) {
        label->text = secondsLeft > 0 ? "00:" + std::to_string(secondsLeft) : "Ready";
    }
}

// Switches the button component of `obj` on or off, when both are there.
inline void setButtonOn(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::Button* b = obj ? obj->getComponent<eng::Button>() : nullptr) {
        b->setEnabled(on);
    }
}

} // namespace power_hud
