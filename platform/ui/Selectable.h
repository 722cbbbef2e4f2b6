#pragma once

#include "platform/core/Component.h"

namespace eng {

// Base of the controls a player can use (buttons, sliders).
class Selectable : public Component {
    ENG_CLASS(Selectable, Component)

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Own flag and every canvas group above allow use.
    bool isInteractable() const;
    // Usable by a tap now: interactable, active and enabled, and reachable through its canvases.
    bool usable() const;

private:
    bool interactable_ = true;
};

} // namespace eng
