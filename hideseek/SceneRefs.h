#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Scene references are optional: a missing one turns the step into a no-op.

inline void setActiveIfSet(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (obj) {
        obj->setActive(active);
    }
}

template <class C> void setEnabledIfSet(const eng::Ref<C>& c, bool enabled) {
    if (c) {
        c->setEnabled(enabled);
    }
}
