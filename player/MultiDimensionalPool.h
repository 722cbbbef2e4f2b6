#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <vector>

// One entry of the object pool: `poolSize` copies of `obj`, handed out strictly in turn from `nextActive`.
struct MultiDimensionalPool {
    eng::Template obj;
    int poolSize = 0;
    int nextActive = 0;
    bool ignorePlayerCollision = false;
    std::vector<eng::Ref<eng::GameObject>> pooledObjs;
};
