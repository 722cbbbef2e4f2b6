/*
 * Each update picks the winning camera, then either switches to it through goLive or advances the
 * running blend until finish ends it. A switch and a blend step never share an update, so a new
 * blend gains its first time on the next one. Only the blend's progress is kept here; no view is
 * mixed.
 */
#include "platform/render/CameraBrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraEvents.h"

namespace eng {

VirtualCamera* CameraBrain::pick() const {
    VirtualCamera* best = nullptr;
    world_.findObjectsOfType(cameras_);
    for (VirtualCamera* c : cameras_) {
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        // At equal priority 10, activation orders 3 and 7 give the 7, whatever the list order.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder())) {
            best = c;
        }
    }
    return best;
}

void CameraBrain::afterUpdate() {
    VirtualCamera* best = pick();
    if (!best) {
        // With no live camera left, the next one to appear cuts in without a blend.
        live_.reset();
        blending_ = false;
        return;
    }
    if (best != live_.get()) {
        goLive(*best);
        return;
    }
    if (!blending_) {
        return;
    }
    const Time& t = world_.time();
    elapsed_ += static_cast<double>(ignoreTimeScale_ ? t.unscaledDeltaTime() : t.deltaTime());
    // The tolerance ends the blend when summed frame times land just short, such as 1.9999995 of 2
    // seconds.
    if (elapsed_ + 1e-6 >= static_cast<double>(duration_)) {
        finish();
    }
}

void CameraBrain::goLive(VirtualCamera& cam) {
    // With no camera before (or one that was destroyed) there is nothing to blend from.
    const bool cut = !live_ || defaultBlend_ <= 0.f;
    from_ = live_;
    live_ = Ref<VirtualCamera>(&cam);
    elapsed_ = 0.0;
    duration_ = cut ? 0.f : defaultBlend_;
    blending_ = !cut;
    activated.raise(cam);
    if (auto* ev = cam.gameObject().getComponent<VirtualCameraEvents>()) {
        ev->activated.raise(cam);
    }
    if (cut) {
        finish();
    }
}

void CameraBrain::finish() {
    blending_ = false;
    VirtualCamera* cam = live_.get();
    if (!cam) {
        return;
    }
    blendFinished.raise(*cam);
    // A listener above may have destroyed it; the handle says so.
    if (VirtualCamera* still = live_.get()) {
        if (auto* ev = still->gameObject().getComponent<VirtualCameraEvents>()) {
            ev->blendFinished.raise(*still);
        }
    }
}

} // namespace eng
