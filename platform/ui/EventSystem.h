#pragma once

#include "platform/core/Subsystem.h"
#include "platform/ui/PointerHandler.h"

#include <string_view>

namespace eng {

class World;
class GameObject;

// Delivers pointer and drag events to UI objects by path, as the touch layer would after hit-testing.
// An event goes to the enabled pointer handlers of the object, or of its nearest parent that has any, so a
// tap on a button's label reaches the button. Hidden objects and objects under a disabled canvas or a
// tap-through canvas group receive nothing.
class EventSystem : public Subsystem {
public:
    explicit EventSystem(World& world) : world_(world) {}

    // Returns whether a handler received the event.
    bool send(std::string_view path, PointerEventKind kind, const PointerEventData& e = {});
    bool send(GameObject& target, PointerEventKind kind, const PointerEventData& e = {});
    // Down, up, then click.
    bool tap(std::string_view path, const PointerEventData& e = {});
    // Begin drag at `from`, `steps` drags to `to`, end drag and drop there.
    bool drag(std::string_view path, glm::vec2 from, glm::vec2 to, int steps = 1);

    std::size_t delivered() const { return delivered_; }

private:
    World& world_;
    std::size_t delivered_ = 0;
};

} // namespace eng
