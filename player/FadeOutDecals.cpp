#include "player/FadeOutDecals.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "player/OruObjectPool.h"

#include <algorithm>

namespace {

constexpr float kFadePerSecond = 1.f;
constexpr float kAlphaCeiling = 255.f;

} // namespace

void FadeOutDecals::awake() {
    myTransform = &gameObject();
    baseScale_ = transform().localScale();
    if (!RendererComponent) {
        RendererComponent = getComponent<eng::Renderer>();
    }
    if (eng::Renderer* r = RendererComponent.get(); r && r->material()) {
        tempColor = r->material()->color();
        fullAlpha_ = tempColor.a;
    }
}

void FadeOutDecals::InitializeDecal() {
    startTime = static_cast<float>(world().time().time());
    eng::GameObject* parent = gameObject().parent();
    parentObj = parent;
    writeAlpha(fullAlpha_);
}

void FadeOutDecals::writeAlpha(float alpha) {
    tempColor.a = alpha;
    if (eng::Renderer* r = RendererComponent.get(); r && r->material()) {
        r->material()->setColor(tempColor);
    }
}

void FadeOutDecals::update() {
    eng::GameObject* pooled = parentObj.get();
    if (!pooled) {
        return;
    }
    // The surface is on its way out (a removed body or prop): the copy would go with it.
    if (pooled->destroying()) {
        returnToPool();
        return;
    }
    const float shown = static_cast<float>(world().time().time()) - startTime;
    const float duration = static_cast<float>(markDuration);
    if (shown >= 2.f * duration) {
        returnToPool();
        return;
    }
    if (shown >= duration && tempColor.a > 0.f) {
        writeAlpha(std::clamp(tempColor.a - kFadePerSecond * world().time().deltaTime(), 0.f, kAlphaCeiling));
    }
}

// The surface goes without a frame's notice (a delayed destroy, or one from a delayed call): the copy comes
// back to the pool instead of going with it. A pool on its way out too (a scene unloading) takes it along.
void FadeOutDecals::onAncestorDestroyed() {
    const OruObjectPool* pool = OruObjectPool::instance.get();
    if (!pool || pool->gameObject().destroying() || !parentObj) {
        return;
    }
    returnToPool();
}

void FadeOutDecals::returnToPool() {
    eng::GameObject* pooled = parentObj.get();
    if (!pooled) {
        return;
    }
    if (OruObjectPool* pool = OruObjectPool::instance.get()) {
        pooled->transform().setParent(&pool->transform());
    }
    pooled->setActive(false);
}
