#pragma once

#include "platform/core/Component.h"

namespace eng {

// Fades and switches a whole UI subtree: alpha multiplies the subtree's drawing, a non-interactable group
// makes every control under it unusable, and a group that does not block raycasts lets taps through.
class CanvasGroup : public Component {
    ENG_CLASS(CanvasGroup, Component)

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; // groups above this one stop counting

    float alpha() const { return alpha_; }
    void setAlpha(float a);

    // Whether every enabled group over obj (itself included) allows its controls to be used.
    static bool interactableAt(const GameObject& obj);
    // Whether every enabled group over obj (itself included) blocks raycasts, so taps can hit it.
    static bool raycastsAt(const GameObject& obj);

private:
    float alpha_ = 1.0f;
};

} // namespace eng
