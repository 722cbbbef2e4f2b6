#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

// Something drawn: its enabled flag is the component's, its materials are slots. Shared materials are the
// scene's (changing one changes every renderer that shares it); material()/materials() give this renderer its
// own copies on first use and keep them from then on.
class Renderer : public Component {
    ENG_CLASS(Renderer, Component)

public:
    struct Box {
        glm::vec3 center{0.f};
        glm::vec3 size{0.f};
    };

    Renderer() = default;
    // A copy shares the materials and makes its own instances when it needs them.
    Renderer(const Renderer& o);

    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void setSharedMaterial(MaterialPtr m);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<MaterialPtr> ms);

    MaterialPtr material();                      // own instance of slot 0 (null without materials)
    const std::vector<MaterialPtr>& materials(); // own instances of every slot

    bool isVisible() const { return isActiveAndEnabled(); }

    Box localBounds;
    Box bounds() const; // world-space box around localBounds

private:
    MaterialPtr ownSlot(std::size_t i);

    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;
};

class MeshRenderer : public Renderer {
    ENG_CLASS(MeshRenderer, Renderer)
};

// Draws the particles of the particle system on the same object, with its material.
class ParticleSystemRenderer : public Renderer {
    ENG_CLASS(ParticleSystemRenderer, Renderer)
};

class SkinnedMeshRenderer : public Renderer {
    ENG_CLASS(SkinnedMeshRenderer, Renderer)

public:
    bool updateWhenOffscreen = false;
};

} // namespace eng
