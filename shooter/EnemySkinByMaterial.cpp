/*
 * Draws one random entry of materialVariants and puts it in every material slot of each set target
 * renderer, at awake and whenever the bound method is called.
 */
#include "shooter/EnemySkinByMaterial.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"

void EnemySkinByMaterial::bindMethods(eng::MethodTable<EnemySkinByMaterial>& t) {
    ENG_BIND(t, ApplyRandomMaterial);
}

void EnemySkinByMaterial::awake() {
    ApplyRandomMaterial();
}

void EnemySkinByMaterial::ApplyRandomMaterial() {
    if (materialVariants.empty()) {
        eng::logWarningF("{}: No materialVariants assigned in EnemySkinByMaterial", name());
        return;
    }
    const int count = static_cast<int>(materialVariants.size());
    // The draw is used as an index, so it counts on range() leaving out its upper bound: 3
    // variants give 0, 1 or 2.
    const eng::MaterialPtr& variant =
        materialVariants[static_cast<std::size_t>(world().random().range(0, count))];
    for (const eng::Ref<eng::Renderer>& r : targetRenderers) {
        if (!r) {
            continue;
        }
        const std::size_t slots = r->sharedMaterials().size();
        r->setSharedMaterials(std::vector<eng::MaterialPtr>(slots, variant));
    }
}
