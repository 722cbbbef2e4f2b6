// What the enemies' looks report for the state file: the skin they wear, the soul's rise and the bar.
#include "shooter/EnemyHealthBar.h"
#include "shooter/EnemySkinByMaterial.h"
#include "shooter/EnemySoulEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/StateWriter.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

// The first renderer's skin, and whether every target renderer wears it in every slot.
void EnemySkinByMaterial::writeState(eng::StateWriter& out) const {
    eng::MaterialPtr worn;
    bool same = true;
    for (const eng::Ref<eng::Renderer>& r : targetRenderers) {
        if (!r) {
            continue;
        }
        for (const eng::MaterialPtr& m : r->sharedMaterials()) {
            if (!worn) {
                worn = m;
            }
            same = same && m == worn;
        }
    }
    out.write("variant", worn ? worn->name() : std::string());
    out.write("sameOnAllRenderers", same);
}

void EnemySoulEffect::writeState(eng::StateWriter& out) const {
    out.write("played", played_);
    out.write("ghostShown", skinnedRenderer && skinnedRenderer->enabled());
    out.write("ghostStartPosition", ghostStartPosition);
}

void EnemyHealthBar::writeState(eng::StateWriter& out) const {
    const eng::Image* fill = healthFill.get();
    if (!fill) {
        return;
    }
    const eng::GameObject* bar = fill->gameObject().parent();
    out.write("fill", fill->fillAmount());
    out.write("color", glm::vec3(fill->color));
    out.write("barShown", bar && bar->activeSelf());
}
