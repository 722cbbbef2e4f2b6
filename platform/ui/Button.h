#pragma once

#include "platform/core/Event.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A clickable control. click() is what a tap on it does: it raises onClick only while the button is usable
// (interactable, active and enabled, reachable through its canvases).
class Button : public Selectable, public PointerHandler {
    ENG_CLASS(Button, Selectable)

    SceneEvent<> onClick;
    // Raised while usable, before the click of the same tap.
    Event<const PointerEventData&> pointerDown;
    Event<const PointerEventData&> pointerUp;

    // Returns whether onClick was raised.
    bool click();

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;
};

} // namespace eng
