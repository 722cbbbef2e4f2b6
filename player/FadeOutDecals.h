#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace eng {
class GameObject;
class Renderer;
class Transform;
} // namespace eng

// On the mark under each pooled bullet-hole or scratch object: the mark stays `markDuration` seconds, fades
// out over the next second, and `markDuration` seconds after the fade began its pooled object goes back to
// the pool. A mark whose surface is being destroyed goes back at once, so the pool keeps its copy.
class FadeOutDecals : public eng::Component {
    ENG_CLASS(FadeOutDecals, eng::Component)
public:
    int markDuration = 10; // seconds
    float startTime = 0.f;
    eng::Ref<eng::Renderer> RendererComponent;
    glm::vec4 tempColor{1.f};
    eng::Ref<eng::GameObject> parentObj; // the pooled object
    eng::Ref<eng::GameObject> myTransform;

    // A new mark: the clock starts again and the mark shows at its full colour.
    void InitializeDecal();
    // The mark's size as the template made it, before any random size change.
    glm::vec3 baseScale() const { return baseScale_; }
    // Back under the pool, hidden.
    void returnToPool();

    void awake() override;
    void update() override;
    void onAncestorDestroyed() override;

private:
    void writeAlpha(float alpha);

    glm::vec3 baseScale_{1.f};
    float fullAlpha_ = 1.f;
};
