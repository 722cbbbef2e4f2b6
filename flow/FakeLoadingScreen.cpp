/*
 * Runs a loading bar over the game, hides the banner near its end, then swaps itself for the next
 * screen.
 */
#include "flow/FakeLoadingScreen.h"

#include "ads/Ads_Manager.h"
#include "platform/core/SceneRefs.h"
#include "platform/core/World.h"

void FakeLoadingScreen::onEnable() {
    world().time().setTimeScale(1.f);
    bar_.reset(filBar, LoadingText);
    if (Ads_Manager::instance) {
        Ads_Manager::instance->ShowMediumBanner();
    }
}

void FakeLoadingScreen::update() {
    float fill = bar_.fill();
    // Time is set back to 1 on each filling frame, so a pause set elsewhere cannot stall the bar;
    // once full, it is left alone.
    if (fill < 1.f) {
        world().time().setTimeScale(1.f);
        fill = bar_.advance(world().time().deltaTime() * kFillPerSecond, filBar, LoadingText);
    }
    if (fill >= kAdStep && !medium) {
        if (Ads_Manager::instance) {
            Ads_Manager::instance->HideMediumBanner();
        }
        medium = true;
    }
    if (fill >= 1.f && !oneTime) {
        oneTime = true;
        setActiveIfSet(Screen, true);
        gameObject().setActive(false);
    }
}

// Clearing both flags lets the next showing hide its banner and swap screens again.
void FakeLoadingScreen::onDisable() {
    oneTime = false;
    medium = false;
}
