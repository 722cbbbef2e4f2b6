#pragma once

#include "flow/LoadingBar.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

// A timed overlay: the bar fills in 5 s with the time scale held at 1 and a medium rectangle meanwhile; when
// full it shows `Screen` and hides itself, ready to run again.
class FakeLoadingScreen : public eng::Component {
    ENG_CLASS(FakeLoadingScreen, eng::Component)

    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kAdStep = 0.85f;

    eng::Ref<eng::Image> filBar;
    eng::Ref<eng::GameObject> Screen;
    eng::Ref<eng::Text> LoadingText;
    bool medium = false;
    bool oneTime = false;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    float fill() const { return bar_.fill(); }

private:
    LoadingBar bar_;
};
