#pragma once

#include "platform/core/Subsystem.h"
#include "platform/render/Material.h"

#include <glm/glm.hpp>

namespace eng {

class World;

// The scene-wide look: skybox, fog and ambient light. One per world (`world.system<RenderSettings>()`); it
// keeps its values across scene loads, so a scene sets what it needs.
class RenderSettings : public Subsystem {
public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    explicit RenderSettings(World& world) { (void)world; }

    MaterialPtr skybox;
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.f};
    float ambientIntensity = 1.f;
};

} // namespace eng
