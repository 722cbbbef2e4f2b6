#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace eng {

namespace {

// Walks the enabled groups from obj upwards until one ignores its parents; fn returns false to stop.
template <class F> bool everyGroup(const GameObject& obj, F&& fn) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        const CanvasGroup* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) {
            continue;
        }
        if (!fn(*g)) {
            return false;
        }
        if (g->ignoreParentGroups) {
            return true;
        }
    }
    return true;
}

} // namespace

void CanvasGroup::setAlpha(float a) {
    alpha_ = math::clamp01(a);
}

bool CanvasGroup::interactableAt(const GameObject& obj) {
    return everyGroup(obj, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::raycastsAt(const GameObject& obj) {
    return everyGroup(obj, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

} // namespace eng
