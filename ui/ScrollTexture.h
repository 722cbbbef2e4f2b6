#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

// Scrolls the main and the detail texture of its renderer's own material by game time (animated surfaces).
class ScrollTexture : public eng::Component {
    ENG_CLASS(ScrollTexture, eng::Component)

    static constexpr const char* kDetailTexture = "_DetailAlbedoMap";

    float ScrollXMain = 0.0f; // offsets per second
    float ScrollYMain = 0.0f;
    float ScrollXSecondary = 0.0f;
    float ScrollYSecondary = 0.0f;

    void start() override;
    void update() override;

private:
    eng::MaterialPtr material_; // the renderer's own instance
};
