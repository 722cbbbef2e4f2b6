/*
 * Delivers pointer events to the handlers on an object or, if it has none active, on its nearest
 * ancestor that does. Taps and drags are series of sends by path, so the target is found and
 * tested for reach again at every step. A handler that hides it midway therefore stops the later
 * steps.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

#include <string>
#include <vector>

namespace eng {

namespace {

// The list is a snapshot, so components added during delivery wait for the next event.
std::vector<PointerHandler*> handlersOn(const GameObject& obj) {
    std::vector<PointerHandler*> out;
    for (auto& c : obj.components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && c->isActiveAndEnabled()) {
            out.push_back(h);
        }
    }
    return out;
}

} // namespace

bool EventSystem::send(std::string_view path, PointerEventKind kind, const PointerEventData& e) {
    GameObject* target = world_.find(path);
    if (!target) {
        logWarningF("EventSystem: no active object '{}' for {}", path, toString(kind));
        return false;
    }
    return send(*target, kind, e);
}

bool EventSystem::send(GameObject& target, PointerEventKind kind, const PointerEventData& e) {
    if (!Canvas::reachable(target)) {
        logInfoF("EventSystem: '{}' cannot be reached for {}", target.name(), toString(kind));
        return false;
    }
    for (GameObject* o = &target; o; o = o->parent()) {
        std::vector<PointerHandler*> handlers = handlersOn(*o);
        if (handlers.empty()) {
            continue;
        }
        for (PointerHandler* h : handlers) {
            // A handler may hide the object (destroys wait for the end of the frame); the rest is then
            // skipped.
            if (!o->activeInHierarchy()) {
                break;
            }
            h->deliver(kind, e);
        }
        // Counts once per event, however many handlers the object has.
        ++delivered_;
        return true;
    }
    return false;
}

bool EventSystem::tap(std::string_view path, const PointerEventData& e) {
    // Stored separately because || would skip the later sends once one succeeded.
    const bool down = send(path, PointerEventKind::Down, e);
    const bool up = send(path, PointerEventKind::Up, e);
    const bool click = send(path, PointerEventKind::Click, e);
    return down || up || click;
}

bool EventSystem::drag(std::string_view path, glm::vec2 from, glm::vec2 to, int steps) {
    ENG_FAIL_IF_V(steps < 1, false, "EventSystem::drag: steps must be 1 or more");
    PointerEventData e;
    e.position = from;
    // Only a refused start returns false; later sends may fail unnoticed.
    if (!send(path, PointerEventKind::BeginDrag, e)) {
        return false;
    }
    const glm::vec2 step = (to - from) / static_cast<float>(steps);
    for (int i = 1; i <= steps; ++i) {
        e.delta = step;
        // The last step lands exactly on the end, free of rounding: 0 to 10 in 4 steps gives 2.5,
        // 5, 7.5, 10.
        e.position = i == steps ? to : from + step * static_cast<float>(i);
        send(path, PointerEventKind::Drag, e);
    }
    e.delta = glm::vec2(0.0f);
    send(path, PointerEventKind::EndDrag, e);
    // Drop goes to the dragged path, not to whatever lies under the end position.
    send(path, PointerEventKind::Drop, e);
    return true;
}

} // namespace eng
