/*
 * Maps an event kind to the virtual hook that handles it and to a readable name.
 */
#include "platform/ui/PointerHandler.h"

namespace eng {

// The hooks do nothing unless overridden, so a kind the component does not care about passes
// without effect.
void PointerHandler::deliver(PointerEventKind kind, const PointerEventData& e) {
    switch (kind) {
    case PointerEventKind::Down:
        return onPointerDown(e);
    case PointerEventKind::Up:
        return onPointerUp(e);
    case PointerEventKind::Click:
        return onPointerClick(e);
    case PointerEventKind::Enter:
        return onPointerEnter(e);
    case PointerEventKind::Exit:
        return onPointerExit(e);
    case PointerEventKind::BeginDrag:
        return onBeginDrag(e);
    case PointerEventKind::Drag:
        return onDrag(e);
    case PointerEventKind::EndDrag:
        return onEndDrag(e);
    case PointerEventKind::Drop:
        return onDrop(e);
    }
}

const char* toString(PointerEventKind kind) {
    // Indexed by the enum value, so the order must follow PointerEventKind: BeginDrag is 5 and
    // gives "begin drag". The index is not checked.
    static const char* const names[] = {"pointer down",  "pointer up",   "pointer click",
                                        "pointer enter", "pointer exit", "begin drag",
                                        "drag",          "end drag",     "drop"};
    return names[static_cast<int>(kind)];
}

} // namespace eng
