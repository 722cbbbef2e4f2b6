/*
 * Combines the control's own flag with its active state and the answers of the canvas groups and
 * canvases, afresh on each call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::interactableAt(gameObject());
}

bool Selectable::usable() const {
    return isActiveAndEnabled() && isInteractable() && Canvas::reachable(gameObject());
}

} // namespace eng
