/*
 * Slides a material's two texture offsets, computing each afresh from total game time, so uneven
 * frames add no drift.
 */
#include "ui/ScrollTexture.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

void ScrollTexture::start() {
    auto* renderer = getComponent<eng::Renderer>();
    ENG_FAIL_IF(!renderer, "ScrollTexture on '{}' needs a renderer", name());
    material_ = renderer->material();
    ENG_FAIL_IF(!material_, "ScrollTexture on '{}': the renderer has no material", name());
}

void ScrollTexture::update() {
    if (!material_) {
        return;
    }
    const float t = static_cast<float>(world().time().time());
    // With ScrollXMain at 0.5, t = 3 gives an x offset of 1.5.
    material_->setMainTextureOffset({t * ScrollXMain, t * ScrollYMain});
    material_->setTextureOffset(kDetailTexture, {t * ScrollXSecondary, t * ScrollYSecondary});
}
