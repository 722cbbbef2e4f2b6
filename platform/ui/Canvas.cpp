/*
 * Refuses on the first failed test: active state, then canvases, then groups.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

bool Canvas::reachable(const GameObject& obj) {
    if (!obj.activeInHierarchy()) {
        return false;
    }
    // Starts at obj itself; having no canvas above it is fine.
    for (const GameObject* o = &obj; o; o = o->parent()) {
        const Canvas* c = o->getComponent<Canvas>();
        if (c && !c->enabled()) {
            return false;
        }
    }
    return CanvasGroup::raycastsAt(obj);
}

} // namespace eng
