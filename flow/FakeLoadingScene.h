#pragma once

#include "flow/LoadingBar.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace eng {
class Image;
class Text;
} // namespace eng

// A timed loading screen: the bar fills in 10 s of game time, a medium rectangle shows meanwhile, an
// interstitial is asked for at 85 % and the named scene loads when it is full. As the splash it shows no ads.
// Showing its object starts it.
class FakeLoadingScene : public eng::Component {
    ENG_CLASS(FakeLoadingScene, eng::Component)

    static constexpr float kFillPerSecond = 0.1f;
    static constexpr float kAdStep = 0.85f;

    eng::Ref<eng::Image> filBar;
    eng::Ref<eng::Text> LoadingText;
    std::string sceneName;
    bool isSplash = false;
    bool isLevel = false;
    bool medium = false;
    bool oneTime = false;

    void onEnable() override;
    void update() override;
    void writeState(eng::StateWriter& out) const override;
    void TimeScaleOn();

    float fill() const { return bar_.fill(); }

    static void bindMethods(eng::MethodTable<FakeLoadingScene>& t);

private:
    LoadingBar bar_;
};
