// The named placements, the banner requests, the rewarded road with its one stored callback, the no-ad
// notice and the app-open policy.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

using RCS = RemoteConfigurationSetting;

// ---------------------------------------------------------------- interstitial placements

// Offline: nothing. A gate switched off: nothing. Otherwise the network switch picks whose show runs.
void Ads_Manager::placement(Switch gate, Switch network) {
    if (!online(world())) {
        return;
    }
    // A null gate means that the placement has no switch of its own, as in
    // ShowGenericInterstitial; without the null test, remote would be asked for a switch that does
    // not exist.
    if (gate && !remote(gate)) {
        return;
    }
    if (remote(network)) {
        ShowAdmobInterstitial();
    } else {
        ShowMaxInterstitial();
    }
}

// Each placement has its own pair of switches: the first allows it, the second picks the network.
// With the first on and the second off, this one goes to ShowMaxInterstitial.
void Ads_Manager::FirstMenuAd() {
    placement(&RCS::IsShowFirstIntertital, &RCS::AdmobIntertitalFirst);
}
void Ads_Manager::SecondMenuAd() {
    placement(&RCS::IsShowSecondIntertital, &RCS::AdmobIntertitalSecond);
}
void Ads_Manager::ThirdMenuAd() {
    placement(&RCS::IsShowThirdIntertital, &RCS::AdmobIntertitalThird);
}
void Ads_Manager::FourthMenuAd() {
    placement(&RCS::IsShowFourthIntertital, &RCS::AdmobIntertitalFourth);
}
void Ads_Manager::FifthMenuAd() {
    placement(&RCS::IsShowFifthIntertital, &RCS::AdmobIntertitalFifth);
}
void Ads_Manager::SixthMenuAd() {
    placement(&RCS::IsShowSixthIntertital, &RCS::AdmobIntertitalSixth);
}
void Ads_Manager::SeventhMenuAd() {
    placement(&RCS::IsShowSeventhIntertital, &RCS::AdmobIntertitalSeventh);
}
void Ads_Manager::EighthMenuAd() {
    placement(&RCS::IsShowEighthIntertital, &RCS::AdmobIntertitalEighth);
}
void Ads_Manager::FirstSplashAd() {
    placement(&RCS::IsShowFirstSplashIntertital, &RCS::AdmobIntertitalFirstSplash);
}
void Ads_Manager::SecondSplashAd() {
    placement(&RCS::IsShowSecSplashIntertital, &RCS::AdmobIntertitalSecSplash);
}
void Ads_Manager::ShowTimerInterstitial() {
    placement(&RCS::IsShowTimerIntertital, &RCS::AdmobTimerIntertital);
}
void Ads_Manager::ShowGenericInterstitial() {
    placement(nullptr, &RCS::AdmobGenericIntertital);
}

void Ads_Manager::ShowAdmobInterstitialAD() {
    // Here the network switch works as a gate: when it is off nothing is shown, while
    // ShowGenericInterstitial would turn to the other network.
    if (!online(world()) || !remote(&RCS::AdmobGenericIntertital)) {
        return;
    }
    ShowAdmobInterstitial();
}

// ---------------------------------------------------------------- banners and medium rectangle

void Ads_Manager::ShowSmallBanner() {
    if (!online(world())) {
        return;
    }
    // One switch moves both small banners together, so the two come from the same network. Each
    // show method still checks its own conditions.
    if (remote(&RCS::AdmobBanner)) {
        ShowAdmobSmallBanner();
        ShowAdmobSmallBanner2();
    } else {
        ShowMaxSmallBanner();
        ShowMaxSmallBanner2();
    }
}

void Ads_Manager::ShowMediumBanner() {
    if (!online(world())) {
        return;
    }
    if (remote(&RCS::AdmobMediumBanner)) {
        ShowAdmobMediumBanner();
    } else {
        ShowMaxMediumBanner();
    }
}

// Hiding needs no network: a medium rectangle shown before the connection dropped must still go away.
void Ads_Manager::HideMediumBanner() {
    if (remote(&RCS::AdmobMediumBanner)) {
        HideAdmobMediumBanner();
    } else {
        HideMaxMediumBanner();
    }
}

// Hides the second banner only and leaves the first one visible. Both networks are told, so it
// does not matter which one showed it.
void Ads_Manager::HideSmallBannerGameplay() {
    HideMaxSmallBanner2();
    HideAdmobSmallBanner2();
}

// Hides every banner and medium rectangle of both networks without reading a switch. Nothing is
// destroyed and adsStatus is not changed, so a later show call can bring them back.
void Ads_Manager::RemoveAllAds() {
    HideMaxSmallBanner();
    HideMaxSmallBanner2();
    HideAdmobSmallBanner();
    HideAdmobSmallBanner2();
    HideMaxMediumBanner();
    HideAdmobMediumBanner();
}

// ---------------------------------------------------------------- rewarded road

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate reward) {
    showRewarded(std::move(reward), false);
}

void Ads_Manager::ShowRewardedAd(RewardUserDelegate reward, bool asFallback) {
    showRewarded(std::move(reward), asFallback);
}

// A request while a full-screen ad is up is refused: its reward would have nowhere to go but the one slot of
// the ad on screen.
void Ads_Manager::showRewarded(RewardUserDelegate reward, bool asFallback) {
    if (!online(world())) {
        EnableNoAdLoaded();
        return;
    }
    if (fullScreenBusy("the rewarded ad")) {
        return;
    }
    eng::logInfo("Reward AppLovin Show Call");
    if (maxStarted_ && max().isRewardedAdReady(MAX_ID.LovinRewarded)) {
        OppenApp_Not_Shown = true;
        eng::logInfo("Reward AppLovin Will Display");
        NotifyReward = std::move(reward);
        fullScreenShown();
        max().showRewardedAd(MAX_ID.LovinRewarded);
        return;
    }
    eng::logInfo("Reward AppLovin Not Loaded");
    EnableNoAdLoaded();
    LoadRewardedVideo();
    if (remote(&RCS::RewardedMaxMissAdmob) && !asFallback) {
        ShowAdmobRewardedVideo(std::move(reward), true);
    }
}

// The callback stays stored after it runs; the next show replaces it. With one full-screen ad at a time it is
// always the reward of the ad on screen.
void Ads_Manager::runNotifyReward() {
    if (NotifyReward) {
        RewardUserDelegate reward = NotifyReward; // the reward may start another show that replaces it
        reward();
    }
}

// ---------------------------------------------------------------- one full-screen ad at a time

bool Ads_Manager::fullScreenBusy(std::string_view request) const {
    if (!fullScreenOnScreen_) {
        return false;
    }
    eng::logInfoF("Ads_Manager: {} is not shown: a full-screen ad is on screen", request);
    return true;
}

// ---------------------------------------------------------------- no-ad notice

void Ads_Manager::EnableNoAdLoaded() {
    if (!NoAdLoaded) {
        return;
    }
    if (NoAdLoaded->activeSelf()) {
        cancelInvoke(&Ads_Manager::DisanleNoAd);
        NoAdLoaded->setActive(false);
    }
    NoAdLoaded->setActive(true);
    invoke(&Ads_Manager::DisanleNoAd, 1.f);
}

void Ads_Manager::DisanleNoAd() {
    if (NoAdLoaded) {
        NoAdLoaded->setActive(false);
    }
    cancelInvoke(&Ads_Manager::DisanleNoAd);
}

// ---------------------------------------------------------------- app-open policy

void Ads_Manager::onApplicationFocus(bool focused) {
    // Only the registered instance reacts, so an extra manager object cannot open a second ad for
    // the same focus gain.
    if (!focused || instance.get() != this) {
        return;
    }
    // Stands before the other tests, so sound comes back even when no ad follows.
    eng::AudioListener::setPause(world(), false);
    if (firstOpen) {
        return;
    }
    // The flag is used up by one focus gain. This return comes before the delay test, so a skipped
    // gain does not renew the time stamp.
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    // This test has a side effect: passing renews the stamp. A gain that is then stopped by the
    // switch below still starts a new waiting period.
    if (!isDealayCompleteForAppOpenAds()) {
        return;
    }
    if (!remote(&RCS::InGameAppOpen)) {
        return;
    }
    showAppOpenByPolicy();
}

// More than 10 seconds of UTC since the last focus gain that passed renews the stamp and passes.
bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    const Clock::time_point now = world().time().utcNow();
    // Exactly 10 seconds is not enough: with a stamp of 12:00:00, a gain at 12:00:10 fails and one
    // at 12:00:11 passes. A failed test leaves the stamp alone, so frequent switching does not
    // prolong the wait.
    if (now > TimeForAppOpenAds + std::chrono::seconds(10)) {
        setTime1ForAds();
        return true;
    }
    return false;
}

void Ads_Manager::setTime1ForAds() {
    TimeForAppOpenAds = world().time().utcNow();
}

void Ads_Manager::showAppOpenByPolicy() {
    if (!isAdmobAppOpen) {
        ShowAppOpen();
        return;
    }
    // The first slot needs no extra switch here, while the second and third each have their own. A
    // slot without a usable ad requests one instead.
    ShowAdmobAppOpenAd();
    if (remote(&RCS::InGameAppOpen2)) {
        ShowAdmobAppOpenAd2();
    }
    if (remote(&RCS::InGameAppOpen3)) {
        ShowAdmobAppOpenAd3();
    }
}

// Differs from ShowAppOpenInterAdmobClose only in its second switch. Both skip the 10-second
// delay, which applies to focus gains alone.
void Ads_Manager::ShowAoopenInterClose() {
    if (remote(&RCS::InGameAppOpen) && remote(&RCS::InterMaxCloseAppOpen)) {
        showAppOpenByPolicy();
    }
}

void Ads_Manager::ShowAppOpenInterAdmobClose() {
    if (remote(&RCS::InGameAppOpen) && remote(&RCS::InterAdmobCloseAppOpen)) {
        showAppOpenByPolicy();
    }
}
