#include "platform/ui/Button.h"

namespace eng {

bool Button::click() {
    // Refusing is silent: a tap on a locked control is normal play, and callers log what they need.
    if (!usable()) {
        return false;
    }
    onClick.invoke();
    return true;
}

void Button::onPointerDown(const PointerEventData& e) {
    if (usable()) {
        pointerDown.raise(e);
    }
}

void Button::onPointerUp(const PointerEventData& e) {
    if (usable()) {
        pointerUp.raise(e);
    }
}

void Button::onPointerClick(const PointerEventData& e) {
    (void)e;
    (void)click();
}

} // namespace eng
