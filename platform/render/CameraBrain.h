#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace eng {

class World;
class VirtualCamera;

// Picks the live virtual camera once a frame (after the animators): the enabled one of highest priority, the
// most recently enabled among equals. A change of live camera blends for the default blend time on scaled
// time (unless told to ignore the time scale); a blend time of 0 is a cut. When a blend ends, and at once for
// a cut or for the first camera, `blendFinished` is raised with the camera that became live (also on that
// camera's VirtualCameraEvents). A change during a blend starts a new blend from there; the cut-off one never
// finishes.
class CameraBrain : public Subsystem {
public:
    explicit CameraBrain(World& world) : world_(world) {}
    int order() const override { return 120; }
    void afterUpdate() override;

    VirtualCamera* activeCamera() const { return live_.get(); }
    VirtualCamera* blendingFrom() const { return blending_ ? from_.get() : nullptr; }
    bool isBlending() const { return blending_; }

    float defaultBlend() const { return defaultBlend_; }
    void setDefaultBlend(float seconds) { defaultBlend_ = seconds < 0.f ? 0.f : seconds; }
    void setIgnoreTimeScale(bool on) { ignoreTimeScale_ = on; }

    Event<VirtualCamera&> activated;
    Event<VirtualCamera&> blendFinished;

private:
    VirtualCamera* pick() const;
    void goLive(VirtualCamera& cam);
    void finish();

    World& world_;
    mutable std::vector<VirtualCamera*> cameras_; // scratch of one pick
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    bool blending_ = false;
    double elapsed_ = 0.0;
    float duration_ = 0.f;
    float defaultBlend_ = 2.f;
    bool ignoreTimeScale_ = false;
};

} // namespace eng
