#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {

// Scene references are optional: a missing one turns the step into a no-op. Found by argument-dependent
// look-up, so callers write them unqualified.

inline void setActiveIfSet(const Ref<GameObject>& obj, bool active) {
    if (obj) {
        obj->setActive(active);
    }
}

template <class C> void setEnabledIfSet(const Ref<C>& c, bool enabled) {
    if (c) {
        c->setEnabled(enabled);
    }
}

} // namespace eng
