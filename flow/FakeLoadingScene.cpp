#include "flow/FakeLoadingScene.h"

#include "ads/Ads_Manager.h"
#include "platform/core/StateWriter.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

void FakeLoadingScene::bindMethods(eng::MethodTable<FakeLoadingScene>& t) {
    ENG_BIND(t, TimeScaleOn);
}

void FakeLoadingScene::onEnable() {
    bar_.reset(filBar, LoadingText);
    if (sceneName.empty()) {
        eng::logErrorF("FakeLoadingScene on '{}': sceneName is empty; the bar fills and loads nothing",
                       name());
    }
    if (!isSplash && Ads_Manager::instance) {
        Ads_Manager::instance->ShowMediumBanner();
    }
}

void FakeLoadingScene::update() {
    const float fill = bar_.advance(world().time().deltaTime() * kFillPerSecond, filBar, LoadingText);
    // Each step looks at the fill as it is now, so one long frame from below 85 % to full runs both, once.
    if (fill >= kAdStep && !medium) {
        if (!isSplash && Ads_Manager::instance) {
            Ads_Manager& ads = *Ads_Manager::instance;
            ads.HideMediumBanner();
            if (isLevel) {
                ads.EighthMenuAd();
            } else {
                ads.ShowGenericInterstitial();
            }
        }
        // Set even for the splash or without an ads manager, so the step counts as done and is not
        // tried again on later frames.
        medium = true;
    }
    if (fill >= 1.f && !oneTime) {
        if (!sceneName.empty()) {
            world().loadScene(sceneName);
        }
        // Also set when the name is empty. Otherwise the load would be asked for again on each
        // frame that the full bar stays on screen.
        oneTime = true;
    }
}

void FakeLoadingScene::TimeScaleOn() {
    world().time().setTimeScale(1.f);
}

// `drawn`: the player sees the screen, which every canvas above it must draw.
void FakeLoadingScene::writeState(eng::StateWriter& out) const {
    out.write("fill", fill());
    out.write("drawn", eng::Canvas::reachable(gameObject()));
}
