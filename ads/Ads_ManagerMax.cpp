// The second network's banners, MRec, interstitial (also as a rewarded interstitial), rewarded and app-open
// slots, and the report of its paid impressions.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/sdk/Analytics.h"

#include <algorithm>

using RCS = RemoteConfigurationSetting;
using eng::sdk::max::AdInfo;
using eng::sdk::max::ErrorInfo;

namespace {

std::string codeName(const ErrorInfo& e) {
    return std::string(eng::sdk::max::toString(e.code));
}

} // namespace

// ---------------------------------------------------------------- banners and MRec

// Banner events are per format: each banner's handlers hear every banner of the network. Every handler of a
// manager that is gone does nothing.
void Ads_Manager::subscribeMaxBanner(bool Ads_Manager::*showing, void (Ads_Manager::*show)()) {
    // The two member pointers let both banners share these handlers. The unit id goes unused, so
    // the flag tells how the latest load of any banner went, not that a given one is visible.
    auto& ev = max().banner;
    eng::Ref<Ads_Manager> self(this);
    ev.loaded.add([self, showing, show](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Banner ad loaded");
        (*self).*showing = true;
        // The flag is raised before this call because the show method tests it and would otherwise
        // do nothing.
        if (self->isShowBanner) {
            ((*self).*show)();
        }
    });
    // With the flag down, the show methods do nothing until a later load succeeds.
    ev.loadFailed.add([self, showing](const std::string&, const ErrorInfo& e) {
        if (!self) {
            return;
        }
        eng::logInfo("Banner ad failed to load with error code: " + codeName(e));
        (*self).*showing = false;
    });
    ev.clicked.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Banner ad clicked");
        // A click usually leads out of the app, so the focus gain on coming back is skipped once.
        OppenApp_Not_Shown = true;
    });
}

// Handlers are added before the banner is created, so its first load event cannot be missed.
void Ads_Manager::InitializeSmallBanner() {
    subscribeMaxBanner(&Ads_Manager::isBannerShowing, &Ads_Manager::ShowMaxSmallBanner);
    // Subscribed for the first banner alone, since the event covers the whole format: a second
    // subscription in InitializeSmallBanner2 would report each paid impression twice.
    max().banner.revenuePaid.add(
        [self = eng::Ref<Ads_Manager>(this)](const std::string& unit, const AdInfo& info) {
            if (self) {
                self->OnAdRevenuePaidEvent(unit, info);
            }
        });
    LoadMaxSmallBanner();
}

void Ads_Manager::LoadMaxSmallBanner() {
    if (!remote(&RCS::AdBanner)) {
        return;
    }
    eng::logInfo("Initialized Banner");
    // The banner is created first, and the settings below then apply to its unit id. With the
    // switch off no banner is created, though the handlers stay subscribed.
    max().createBanner(MAX_ID.LovinBanner, _BannerPosition);
    // An adaptive banner gets an opaque black background and no fixed width; a plain one gets a
    // width of 300.
    if (remote(&RCS::AdBannerAdaptive)) {
        max().setBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "true");
        max().setBannerBackgroundColor(MAX_ID.LovinBanner, {0.f, 0.f, 0.f, 1.f});
    } else {
        max().setBannerExtraParameter(MAX_ID.LovinBanner, "adaptive_banner", "false");
        max().setBannerWidth(MAX_ID.LovinBanner, 300.f);
    }
}

void Ads_Manager::InitializeSmallBanner2() {
    subscribeMaxBanner(&Ads_Manager::isBanner2Showing, &Ads_Manager::ShowMaxSmallBanner2);
    LoadMaxSmallBanner2();
}

void Ads_Manager::LoadMaxSmallBanner2() {
    // The second banner exists only beside a plain first one, so the adaptive switch turns it off
    // as well.
    if (!remote(&RCS::AdBanner2) || remote(&RCS::AdBannerAdaptive)) {
        return;
    }
    eng::logInfo("Initialized Banner2");
    max().createBanner(MAX_ID.LovinBanner2, _BannerPosition2);
    max().setBannerExtraParameter(MAX_ID.LovinBanner2, "adaptive_banner", "false");
    max().setBannerWidth(MAX_ID.LovinBanner2, 300.f);
}

void Ads_Manager::ShowMaxSmallBanner() {
    // isBannerShowing stands for a loaded banner here; hiding does not clear it, so a hidden
    // banner can be shown again without a new load.
    if (online(world()) && remote(&RCS::AdBanner) && isBannerShowing) {
        max().showBanner(MAX_ID.LovinBanner);
        eng::logInfo("Show Banner");
    }
}

// Shared by showing and moving, so a move cannot bring up a second banner that a plain show would
// refuse.
bool Ads_Manager::maxBanner2MayShow() {
    return online(world()) && isBanner2Showing && remote(&RCS::AdBanner2) && !remote(&RCS::AdBannerAdaptive);
}

void Ads_Manager::ShowMaxSmallBanner2() {
    if (maxBanner2MayShow()) {
        max().showBanner(MAX_ID.LovinBanner2);
        eng::logInfo("Show Banner2");
    }
}

// An adaptive banner keeps its place.
void Ads_Manager::ResetMaxBannerPos(eng::sdk::max::BannerPosition position) {
    if (remote(&RCS::AdBannerAdaptive)) {
        return;
    }
    eng::logInfo("Show Banner on New Position");
    // Hidden while it moves and then shown, whatever its state was before: a call on a hidden
    // banner also brings it up.
    max().hideBanner(MAX_ID.LovinBanner);
    max().updateBannerPosition(MAX_ID.LovinBanner, position);
    max().showBanner(MAX_ID.LovinBanner);
}

void Ads_Manager::ResetMaxBanner2Pos(eng::sdk::max::BannerPosition position) {
    // Checked before hiding, so a refused move leaves the banner as it was.
    if (!maxBanner2MayShow()) {
        return;
    }
    max().hideBanner(MAX_ID.LovinBanner2);
    max().updateBannerPosition(MAX_ID.LovinBanner2, position);
    max().showBanner(MAX_ID.LovinBanner2);
    eng::logInfo("Show Banner2 on New Position");
}

void Ads_Manager::HideMaxSmallBanner() {
    max().hideBanner(MAX_ID.LovinBanner);
    eng::logInfo("Hide Banner");
}

void Ads_Manager::HideMaxSmallBanner2() {
    max().hideBanner(MAX_ID.LovinBanner2);
    eng::logInfo("Hide Banner2");
}

void Ads_Manager::InitializeMediumBanner() {
    auto& ev = max().mrec;
    eng::Ref<Ads_Manager> self(this);
    // Unlike a banner, a loaded MRec is not shown from here; the flag just lets a later
    // ShowMaxMediumBanner through.
    ev.loaded.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("MRec ad loaded");
        self->isMRecShowing = true;
    });
    ev.loadFailed.add([self](const std::string&, const ErrorInfo& e) {
        if (!self) {
            return;
        }
        eng::logInfo("MRec ad failed to load with error code: " + codeName(e));
        self->isMRecShowing = false;
    });
    ev.clicked.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("MRec ad clicked");
        OppenApp_Not_Shown = true;
    });
    ev.revenuePaid.add([self](const std::string& unit, const AdInfo& info) {
        if (self) {
            self->OnAdRevenuePaidEvent(unit, info);
        }
    });
    LoadMaxMediumBanner();
}

void Ads_Manager::LoadMaxMediumBanner() {
    if (!remote(&RCS::AdMrec)) {
        return;
    }
    eng::logInfo("Initial MRec AppLovin");
    max().createMRec(MAX_ID.LovinMRec, _MRecPosition);
}

void Ads_Manager::ShowMaxMediumBanner() {
    if (online(world()) && remote(&RCS::AdMrec) && isMRecShowing) {
        eng::logInfo("Show MRec AppLovin");
        // Goes through the move so that the MRec returns to _MRecPosition, even if an earlier call
        // had put it elsewhere.
        ResetMaxMediumBannerPos(_MRecPosition);
    }
}

// Tests neither the switch nor the connection nor the loaded flag, so a direct caller has to
// decide whether the MRec may appear.
void Ads_Manager::ResetMaxMediumBannerPos(eng::sdk::max::AdViewPosition position) {
    max().hideMRec(MAX_ID.LovinMRec);
    max().updateMRecPosition(MAX_ID.LovinMRec, position);
    max().showMRec(MAX_ID.LovinMRec);
    eng::logInfo("Show MRec on New Position");
}

void Ads_Manager::HideMaxMediumBanner() {
    eng::logInfo("Hide MRec AppLovin");
    max().hideMRec(MAX_ID.LovinMRec);
}

// ---------------------------------------------------------------- interstitial, rewarded, app-open

// Retries wait 2, 4, 8, 16, 32, then 64 seconds of game time.
void Ads_Manager::retryLater(int& attempt, void (Ads_Manager::*method)()) {
    // Counted up before use, so the third failure in a row gives attempt 3 and a wait of 1 << 3 =
    // 8 seconds. The count goes on past 6 while the wait stays at 64. It is taken by reference
    // because each kind of ad keeps its own.
    ++attempt;
    const int power = std::min(6, attempt);
    // The delayed method repeats its own checks. If it then finds no connection it makes no
    // request, so no failure follows and the chain of retries ends until something else asks for a
    // load.
    invoke(method, static_cast<float>(1 << power));
}

// Handlers go to the network's shared event and serve every later interstitial, so a second call
// would add a second set and double their effects. They are in place before the first load starts.
void Ads_Manager::InitializeInterstitialAds() {
    eng::logInfo("Initial Inters AppLovin");
    auto& ev = max().interstitial;
    eng::Ref<Ads_Manager> self(this);
    ev.loaded.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Interstitial loaded");
        // The next failure starts again from the shortest wait.
        self->interstitialRetryAttempt = 0;
    });
    ev.loadFailed.add([self](const std::string&, const ErrorInfo& e) {
        if (!self) {
            return;
        }
        self->retryLater(self->interstitialRetryAttempt, &Ads_Manager::LoadMaxInterstitial);
        eng::logInfo("Interstitial failed to load with error code: " + codeName(e));
    });
    ev.displayFailed.add([self](const std::string&, const ErrorInfo& e, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Interstitial failed to display with error code: " + codeName(e));
        self->fullScreenEnded();
        // Reloads at once: a failed display says nothing about the supply of ads, so the waiting
        // times of failed loads do not apply.
        self->LoadMaxInterstitial();
    });
    ev.hidden.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        // Comes before the reward and the app-open call, since either may start another
        // full-screen ad, which would be refused while this one still counted.
        self->fullScreenEnded();
        if (interReward) {
            eng::logInfo("Give Reward On Inter Dismissed");
            // Cleared before the callback runs, because the callback may start another rewarded
            // interstitial that sets the flag anew.
            interReward = false;
            self->runNotifyReward();
        }
        eng::logInfo("Interstitial dismissed");
        // Follows the reward callback, so a time scale set by that callback is overwritten with 1.
        self->world().time().setTimeScale(1.f);
        self->LoadMaxInterstitial();
        // This skips the next focus gain, while the call below can still show an app-open ad if
        // its switches are on.
        OppenApp_Not_Shown = true;
        self->ShowAoopenInterClose();
    });
    ev.revenuePaid.add([self](const std::string& unit, const AdInfo& info) {
        if (self) {
            self->OnAdRevenuePaidEvent(unit, info);
        }
    });
    ev.clicked.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Interstitial Ad is Clicked");
        OppenApp_Not_Shown = true;
    });
    LoadMaxInterstitial();
}

// Until the network has reported started it has no slots: nothing loads there, and its ads count as not
// ready.
bool Ads_Manager::maxMayLoad() {
    return maxStarted_ && online(world());
}

void Ads_Manager::LoadMaxInterstitial() {
    // Returning here is silent and schedules no retry; a later show call that finds nothing ready
    // tries again.
    if (remote(&RCS::AdInter) && maxMayLoad()) {
        eng::logInfo("Load Inters AppLovin");
        max().loadInterstitial(MAX_ID.LovinInterstitial);
    }
}

// Mirrors ShowAdmobInterstitial: a miss may pass the request to the other network with true, and
// asFallback keeps that network's own miss from coming back a second time.
void Ads_Manager::ShowMaxInterstitial(bool asFallback) {
    if (!online(world()) || !remote(&RCS::AdInter) || fullScreenBusy("Inters AppLovin")) {
        return;
    }
    eng::logInfo("Inters AppLovin Show Call");
    if (maxStarted_ && max().isInterstitialReady(MAX_ID.LovinInterstitial)) {
        OppenApp_Not_Shown = true;
        eng::logInfo("Inters AppLovin Will Display");
        // Marked before the network is called, so an event raised during the call finds the state
        // already set.
        fullScreenShown();
        max().showInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    eng::logInfo("Inters AppLovin Not Loaded");
    LoadMaxInterstitial();
    if (remote(&RCS::InterMaxMissAdmob) && !asFallback) {
        ShowAdmobInterstitial(true);
    }
}

// Plays the ordinary interstitial unit and pays the reward when the ad is hidden, not on a reward
// event. A miss starts a load but tries no other network and shows no notice.
void Ads_Manager::ShowInterstitial(RewardUserDelegate reward) {
    if (!online(world()) || fullScreenBusy("Rewarded Inters AppLovin")) {
        return;
    }
    eng::logInfo("Rewarded Inters AppLovin Show Call");
    if (maxStarted_ && max().isInterstitialReady(MAX_ID.LovinInterstitial)) {
        eng::logInfo("Rewarded Inters AppLovin Will Display");
        // Stored once an ad is known to be ready, so a miss leaves the earlier callback in place
        // and drops this one.
        NotifyReward = std::move(reward);
        // The hidden handler is shared with plain interstitials, and this flag tells it that a
        // reward is due.
        interReward = true;
        fullScreenShown();
        max().showInterstitial(MAX_ID.LovinInterstitial);
        return;
    }
    eng::logInfo("Rewarded Inters AppLovin Not Loaded");
    LoadMaxInterstitial();
}

void Ads_Manager::InitializeRewardedAds() {
    eng::logInfo("Initial Reward AppLovin");
    auto& ev = max().rewarded;
    eng::Ref<Ads_Manager> self(this);
    ev.loaded.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Rewarded ad loaded");
        self->rewardedRetryAttempt = 0;
    });
    ev.loadFailed.add([self](const std::string&, const ErrorInfo& e) {
        if (!self) {
            return;
        }
        // The delay runs on rewardedRetryAttempt, so failing interstitials do not lengthen the
        // wait for rewarded ads.
        self->retryLater(self->rewardedRetryAttempt, &Ads_Manager::LoadRewardedVideo);
        eng::logInfo("Rewarded ad failed to load with error code: " + codeName(e));
    });
    ev.displayFailed.add([self](const std::string&, const ErrorInfo& e, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Rewarded ad failed to display with error code: " + codeName(e));
        self->fullScreenEnded();
        self->LoadRewardedVideo();
    });
    ev.clicked.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Rewarded ad clicked");
        OppenApp_Not_Shown = true;
    });
    // Pays nothing, so an ad closed before the network grants its reward brings none.
    ev.hidden.add([self](const std::string&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Rewarded ad dismissed");
        self->fullScreenEnded();
        OppenApp_Not_Shown = true;
        self->LoadRewardedVideo();
        self->ShowAoopenInterClose();
    });
    // The reward comes through its own event, and its kind and amount are ignored in favour of the
    // stored callback.
    ev.receivedReward.add([self](const std::string&, const eng::sdk::max::Reward&, const AdInfo&) {
        if (!self) {
            return;
        }
        eng::logInfo("Rewarded ad received reward");
        // Done before the callback, so a time scale that the callback sets stays in force.
        self->world().time().setTimeScale(1.f);
        self->runNotifyReward();
    });
    ev.revenuePaid.add([self](const std::string& unit, const AdInfo& info) {
        if (self) {
            self->OnAdRevenuePaidEvent(unit, info);
        }
    });
    LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
    // No remote switch gates rewarded ads here, unlike interstitials and app-open ads.
    if (maxMayLoad()) {
        eng::logInfo("Load Reward AppLovin");
        max().loadRewardedAd(MAX_ID.LovinRewarded);
    }
}

// No retry is scheduled for app-open ads: after a failed load or display, the next ShowAppOpen
// that finds nothing ready asks again.
void Ads_Manager::InitializeAppOppen() {
    eng::logInfo("Initial AppOpen AppLovin");
    auto& ev = max().appOpen;
    eng::Ref<Ads_Manager> self(this);
    ev.hidden.add([self](const std::string&, const AdInfo&) {
        if (self) {
            self->fullScreenEnded();
            self->LoadAppOpen();
        }
    });
    ev.displayFailed.add([self](const std::string&, const ErrorInfo&, const AdInfo&) {
        if (self) {
            self->fullScreenEnded();
        }
    });
    ev.clicked.add([self](const std::string&, const AdInfo&) {
        if (self) {
            eng::logInfo("AppOpen AD is Clicked");
        }
    });
    ev.revenuePaid.add([self](const std::string& unit, const AdInfo& info) {
        if (self) {
            self->OnAdRevenuePaidEvent(unit, info);
        }
    });
    ev.loaded.add([self](const std::string&, const AdInfo&) {
        // The flag is shared with the first network's first slot, so whichever of them loads first
        // uses it up. Later loads stop here and wait for a show call.
        if (!self || !firstOpen) {
            return;
        }
        // Cleared before the switch is read, so the first opening counts as used even if nothing
        // is shown.
        firstOpen = false;
        eng::logInfo("FirstOpen AppOpen Ad");
        if (self->remote(&RCS::FirstAppOpen)) {
            self->ShowAppOpen();
        }
    });
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (remote(&RCS::AdAppopen) && maxMayLoad()) {
        eng::logInfo("Load AppOpen AppLovin");
        max().loadAppOpenAd(MAX_ID.LovinAppOpen);
    }
}

void Ads_Manager::ShowAppOpen() {
    if (!online(world()) || !remote(&RCS::AdAppopen) || fullScreenBusy("AppOpen AppLovin")) {
        return;
    }
    eng::logInfo("AppOpen AppLovin Show Call");
    // maxStarted_ is tested first, so the network is not asked about a slot before it has started.
    // A miss loads for the next call and does not turn to the other network.
    if (!maxStarted_ || !max().isAppOpenAdReady(MAX_ID.LovinAppOpen)) {
        LoadAppOpen();
        return;
    }
    eng::logInfo("Ready To Show AppOpen AppLovin");
    fullScreenShown();
    max().showAppOpenAd(MAX_ID.LovinAppOpen);
}

// ---------------------------------------------------------------- revenue report

void Ads_Manager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
    using P = eng::sdk::Analytics::Parameter;
    // Each paid impression goes to two receivers, first as an analytics event and then as an
    // attribution record. MAX reports revenue in US dollars as a plain amount, so the currency is
    // fixed and nothing is converted.
    world().system<eng::sdk::Analytics>().logEvent(
        "ad_impression", {P{"ad_platform", std::string("AppLovin")}, P{"ad_source", adInfo.networkName},
                          P{"ad_unit_name", adInfo.adUnitIdentifier}, P{"ad_format", adInfo.adFormat},
                          P{"value", adInfo.revenue}, P{"currency", std::string("USD")}});
    eng::sdk::Attribution::AdRevenue record;
    record.monetizationNetwork = adInfo.networkName;
    record.mediationNetwork = eng::sdk::Attribution::MediationNetwork::ApplovinMax;
    record.revenue = adInfo.revenue;
    record.currency = "USD";
    // The unit id here is the one passed with the event, while the analytics event above takes it
    // from adInfo.
    record.additional = {{"ad_unit", adUnitId}, {"ad_type", adInfo.adFormat}};
    world().system<eng::sdk::Attribution>().logAdRevenue(std::move(record));
}
