#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

#include <vector>

namespace eng {
class Renderer;
}

// Gives its enemy one material variant, drawn at random when the enemy is created: every target renderer
// wears it in every slot, so the whole body shows the same skin.
class EnemySkinByMaterial : public eng::Component {
    ENG_CLASS(EnemySkinByMaterial, eng::Component)
public:
    std::vector<eng::Ref<eng::Renderer>> targetRenderers;
    std::vector<eng::MaterialPtr> materialVariants;

    void ApplyRandomMaterial();

    void awake() override;
    void writeState(eng::StateWriter& out) const override;

    static void bindMethods(eng::MethodTable<EnemySkinByMaterial>& t);
};
