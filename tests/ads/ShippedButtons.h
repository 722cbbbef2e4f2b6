#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace ads_test {

// A shipped scene's button ("Root/Child/Button"), pressed as its bindings have it (the panel it sits on may
// be hidden).
inline void pressButton(eng::World& world, const std::string& path) {
    const std::size_t slash = path.find('/');
    eng::GameObject* root = world.find(path.substr(0, slash));
    eng::Transform* t = root ? root->transform().find(path.substr(slash + 1)) : nullptr;
    ASSERT_NE(t, nullptr) << path;
    t->gameObject().getComponent<eng::Button>()->onClick.invoke();
}

} // namespace ads_test
