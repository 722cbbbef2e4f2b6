// The pool's entries are added by the builders of what uses them; each keeps the index it gets.
#include "player/OruObjectPool.h"
#include "scenes/GameplayParts.h"

#include <utility>

namespace scenes {

int addPoolEntry(OruObjectPool& pool, eng::Template tmpl, int size, bool ignorePlayerCollision) {
    MultiDimensionalPool entry;
    entry.obj = std::move(tmpl);
    entry.poolSize = size;
    entry.ignorePlayerCollision = ignorePlayerCollision;
    pool.objRegistry.push_back(std::move(entry));
    return static_cast<int>(pool.objRegistry.size()) - 1;
}

} // namespace scenes
