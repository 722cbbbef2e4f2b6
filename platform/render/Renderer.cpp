/*
 * Manages material slots that are shared until someone asks for this renderer's own copy, and
 * computes a world box. materials_ and owned_ run in parallel, so whatever changes the length of
 * one must change the other.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace eng {

// Ownership flags start false even for the source's own instances, so the copy clones them before
// changing them.
Renderer::Renderer(const Renderer& o)
    : Component(o), localBounds(o.localBounds), materials_(o.materials_), owned_(o.materials_.size(), false) {
}

void Renderer::setSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(m);
    owned_.front() = false;
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> ms) {
    materials_ = std::move(ms);
    owned_.assign(materials_.size(), false);
}

MaterialPtr Renderer::ownSlot(std::size_t i) {
    // An empty slot stays unowned, so a material assigned later can still be cloned.
    if (!owned_[i] && materials_[i]) {
        materials_[i] = materials_[i]->instantiate();
        owned_[i] = true;
    }
    return materials_[i];
}

MaterialPtr Renderer::material() {
    return materials_.empty() ? nullptr : ownSlot(0);
}

const std::vector<MaterialPtr>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        ownSlot(i);
    }
    return materials_;
}

Renderer::Box Renderer::bounds() const {
    const glm::mat4 m = transform().localToWorld();
    const glm::vec3 half = localBounds.size * 0.5f;
    glm::vec3 lo(0.f);
    glm::vec3 hi(0.f);
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the index picks one axis's side: corner 5 is +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const glm::vec3 p = glm::vec3(m * glm::vec4(localBounds.center + sign * half, 1.f));
        // The first corner seeds both limits; starting from zero would stretch the box to the
        // world origin.
        lo = corner == 0 ? p : glm::min(lo, p);
        hi = corner == 0 ? p : glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

} // namespace eng
