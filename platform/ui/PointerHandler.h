#pragma once

#include <glm/vec2.hpp>

namespace eng {

enum class PointerButton { Left, Right, Middle };

// What a pointer or drag hook is told: where the pointer is (screen pixels), how far it moved since the last
// event of the gesture, and which button.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    PointerButton button = PointerButton::Left;
};

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Drop };

// Components that take pointer input derive from this beside Component and override the hooks they need;
// the EventSystem delivers them to an object and its nearest handling parent.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) { (void)e; }
    virtual void onPointerUp(const PointerEventData& e) { (void)e; }
    virtual void onPointerClick(const PointerEventData& e) { (void)e; }
    virtual void onPointerEnter(const PointerEventData& e) { (void)e; }
    virtual void onPointerExit(const PointerEventData& e) { (void)e; }
    virtual void onBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void onDrag(const PointerEventData& e) { (void)e; }
    virtual void onEndDrag(const PointerEventData& e) { (void)e; }
    virtual void onDrop(const PointerEventData& e) { (void)e; }

    // Calls the hook of one kind.
    void deliver(PointerEventKind kind, const PointerEventData& e);
};

const char* toString(PointerEventKind kind);

} // namespace eng
