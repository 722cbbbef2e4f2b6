// The first network's interstitial, rewarded ad and three app-open slots.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

using RCS = RemoteConfigurationSetting;
using eng::sdk::admob::AdError;
using eng::sdk::admob::AdValue;
using eng::sdk::admob::FullScreenAd;

namespace {

// AdMob counts money in micros, millionths of the currency unit, and the number is printed
// unconverted: 12000 with USD stands for 0.012 dollars.
std::string paidLine(const char* lead, const AdValue& v) {
    return eng::format::text("{} (currency: {}, value: {}", lead, v.currencyCode, v.valueMicros);
}

} // namespace

// One app-open slot: its ad, expiry, first-open flag, switches, id and the word its lines use ("Ad", "Ad2").
struct Ads_Manager::AppOpenSlot {
    // Points at the stored pointer itself and not at the ad, so a slot built for one call can
    // replace or reset what the manager holds.
    std::shared_ptr<FullScreenAd>* ad;
    // Local time from which the held ad no longer counts as available; a finished load writes it
    // as its arrival time plus timeout.
    Clock::time_point* expire;
    std::chrono::seconds timeout;
    // Cleared by the first load that brings an ad. The flag of slot 0 is also read by the focus
    // handler and by the second network's app-open, so those share one first opening.
    bool* firstOpen;
    // Gates both loading and showing, while firstKey decides just whether the first ad to arrive
    // is shown at once.
    Switch loadKey;
    Switch firstKey;
    const std::string* id;
    std::string word;  // after "AppOpen"
    std::string lower; // after "App open"
};

// Builds a fresh bundle of pointers on each call, which lets one set of load, show and destroy
// methods serve three separate groups of fields. The index also selects the entry in
// appOpenLoading_, so it has to be 0, 1 or 2.
Ads_Manager::AppOpenSlot Ads_Manager::slot(int index) {
    switch (index) {
    case 1:
        return {&appOpenAd2,
                &appOpenExpireTime2,
                APPOPEN_TIMEOUT2,
                &firstOpen2,
                &RCS::AdAppopen2,
                &RCS::FirstAppOpen2,
                &ADMOB_ID.ADMOB_AppOpen_AD_ID_2,
                "Ad2",
                "ad2"};
    case 2:
        return {&appOpenAd3,
                &appOpenExpireTime3,
                APPOPEN_TIMEOUT3,
                &firstOpen3,
                &RCS::AdAppopen3,
                &RCS::FirstAppOpen3,
                &ADMOB_ID.ADMOB_AppOpen_AD_ID_3,
                "Ad3",
                "ad3"};
    // Index 0 lands here, and so would an index outside the range, which would then work on the
    // first slot's ad.
    default:
        return {&appOpenAd,
                &appOpenExpireTime,
                APPOPEN_TIMEOUT,
                &firstOpen,
                &RCS::AdAppopen,
                &RCS::FirstAppOpen,
                &ADMOB_ID.ADMOB_AppOpen_AD_ID,
                "Ad",
                "ad"};
    }
}

// ---------------------------------------------------------------- interstitial

bool Ads_Manager::IsInterstitialAdReady() const {
    // Holding an ad is not enough: one that was already shown stays held until the next request
    // destroys it, and canShowAd tells the two apart.
    return interstitialAd && interstitialAd->canShowAd();
}

// The load result of the interstitial or the rewarded slot: the held ad, its status and the lines that say
// so.
void Ads_Manager::takeLoadResult(std::shared_ptr<FullScreenAd>& held, AdLoadingStatus& status,
                                 const char* head, std::shared_ptr<FullScreenAd> ad,
                                 const std::optional<AdError>& error) {
    // An error wins over an ad that came with it. Each of the three outcomes moves the status away
    // from Loading, which is what lets a later request through.
    if (error) {
        status = AdLoadingStatus::NoInventory;
        eng::logInfo(std::string(head) + " failed to load with error: " + error->message);
    } else if (ad) {
        status = AdLoadingStatus::Loaded;
        eng::logInfo(std::string(head) + " loaded.");
        held = ad;
        // The address tells which slot this is, since held refers to the manager's own field. A
        // caller must therefore pass interstitialAd itself and not a local copy, or the ad would
        // get the rewarded handlers.
        if (&held == &interstitialAd) {
            subscribeInterstitial(*ad);
        } else {
            subscribeRewarded(*ad);
        }
    } else {
        status = AdLoadingStatus::NoInventory;
        eng::logInfo(std::string(head) + " failed to load.");
    }
}

void Ads_Manager::LoadAdmobInterstitial() {
    // Loading blocks a second request while one is under way. Loaded does not block by itself: if
    // the ad can no longer be shown, a new one is requested even though the status still says
    // Loaded.
    if (!isAdmobInitialized || IsInterstitialAdReady() || iAdStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds || !online(world())) {
        return;
    }
    eng::logInfo("KQ >> Admob: inter ad :LoadRequest");
    // Set before the request goes out, so that an answer arriving at once is not overwritten by
    // Loading, which would block later requests.
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& id) {
    // The caller has already ruled out a showable ad, so this drops a used or stale one before its
    // replacement is requested.
    DestroyInterstitialAd();
    // The answer may come after the manager is gone, so the callback holds this handle and tests
    // it instead of using a bare this.
    eng::Ref<Ads_Manager> self(this);
    admob().loadInterstitial(id, [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (self) {
            self->takeLoadResult(self->interstitialAd, iAdStatus, "KQ >> Admob:Interstitial Ad",
                                 std::move(ad), error);
        }
    });
}

void Ads_Manager::DestroyInterstitialAd() {
    if (interstitialAd) {
        eng::logInfo("KQ >> Admob:Interstitial Ad Destroyed.");
        interstitialAd->destroy();
        interstitialAd.reset();
    }
}

// The handlers hang on the ad object, so each loaded ad needs its own set and a reload does not
// double those of the ad before.
void Ads_Manager::subscribeInterstitial(FullScreenAd& ad) {
    eng::Ref<Ads_Manager> self(this);
    ad.onOpened.add([] {
        iAdStatus = AdLoadingStatus::NotLoaded;
        eng::logInfo("KQ >> Admob:Interstitial Ad open.");
    });
    ad.onClosed.add([self] {
        iAdStatus = AdLoadingStatus::NotLoaded;
        if (!self) {
            return;
        }
        // The screen has to be given up first: the app-open show at the end of this handler goes
        // through fullScreenBusy and would be refused while this ad still counted as showing.
        self->fullScreenEnded();
        self->LoadAdmobInterstitial();
        eng::logInfo("KQ >> Admob: Interstitial Ad closed.");
        // Makes the focus handler skip one focus gain, so the return from the ad is not taken for
        // a return to the app. The direct call below does not look at this flag.
        OppenApp_Not_Shown = true;
        self->ShowAppOpenInterAdmobClose();
    });
    ad.onImpression.add([] { eng::logInfo("KQ >> Admob:Interstitial Ad recorded an impression."); });
    ad.onClicked.add([] {
        eng::logInfo("KQ >> Admob:Interstitial Ad recorded a click.");
        OppenApp_Not_Shown = true;
    });
    // Ends the full-screen state so that later ads are not refused. No new ad is requested here; a
    // later show call that finds none ready does that.
    ad.onFailedToShow.add([self](const AdError& e) {
        eng::logInfo("KQ >> Admob:Interstitial Ad failed to show with error: " + e.message);
        if (self) {
            self->fullScreenEnded();
        }
    });
    ad.onPaid.add(
        [](const AdValue& v) { eng::logInfo(paidLine("Interstitial ad received a paid event.", v)); });
}

// asFallback marks a call that comes from the other network's miss and stops the two from calling
// each other in circles. If the second network misses, it calls this with true, and a miss here
// then ends the chain after one try on each side.
void Ads_Manager::ShowAdmobInterstitial(bool asFallback) {
    if (!admobReady() || !remote(&RCS::AdmobIntertital)) {
        return;
    }
    if (!online(world())) {
        eng::logInfo("KQ >> Admob:iad:ShowCall:Offline");
        return;
    }
    if (fullScreenBusy("KQ >> Admob:iad")) {
        return;
    }
    eng::logInfo("KQ >> Admob:iad:ShowCall");
    if (IsInterstitialAdReady()) {
        OppenApp_Not_Shown = true;
        eng::logInfo("KQ >> Admob:iad:WillDisplay");
        // Marked before show, so an event that fires during the call already finds the full-screen
        // state set.
        fullScreenShown();
        interstitialAd->show();
        return;
    }
    eng::logInfo("KQ >> Admob:Interstitial Ad No Inventory.");
    // This load serves a later call; the current one can still be served by the other network
    // below.
    LoadAdmobInterstitial();
    if (remote(&RCS::InterAdmobMissMax) && !asFallback) {
        ShowMaxInterstitial(true);
    }
}

// ---------------------------------------------------------------- rewarded

bool Ads_Manager::IsRewardedAdReady() const {
    return rewardedAd && rewardedAd->canShowAd();
}

void Ads_Manager::LoadAdmobRewardedVideo() {
    if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds || !online(world())) {
        return;
    }
    eng::logInfo("KQ >> Admob:rad:LoadRequest");
    rAdStatus = AdLoadingStatus::Loading;
    LoadRewardedAd(ADMOB_ID.ADMOB_REWARDED_AD_ID);
}

void Ads_Manager::LoadRewardedAd(const std::string& id) {
    // Reached when no rewarded ad can be shown, so no usable ad is lost here.
    DestroyRewardedlAd();
    eng::Ref<Ads_Manager> self(this);
    admob().loadRewarded(id, [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (self) {
            self->takeLoadResult(self->rewardedAd, rAdStatus, "KQ >> Admob: Rewarded Ad", std::move(ad),
                                 error);
        }
    });
}

void Ads_Manager::DestroyRewardedlAd() {
    if (rewardedAd) {
        eng::logInfo("KQ >> Admob: Rewarded Ad Destroyed.");
        rewardedAd->destroy();
        rewardedAd.reset();
    }
}

void Ads_Manager::subscribeRewarded(FullScreenAd& ad) {
    eng::Ref<Ads_Manager> self(this);
    ad.onOpened.add([] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        eng::logInfo("KQ >> Admob: Rewarded Ad opening.");
    });
    // Closing brings no reward by itself; that comes through the callback given to show. The
    // full-screen state ends before the reload and before the app-open policy, whose show would
    // otherwise be refused.
    ad.onClosed.add([self] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        OppenApp_Not_Shown = true;
        eng::logInfo("KQ >> Admob: Rewarded Ad closed.");
        if (self) {
            self->fullScreenEnded();
            self->LoadAdmobRewardedVideo();
            self->ShowAppOpenInterAdmobClose();
        }
    });
    ad.onImpression.add([] {
        rAdStatus = AdLoadingStatus::NotLoaded;
        eng::logInfo("KQ >> Admob: Rewarded Ad recorded an impression.");
    });
    ad.onClicked.add([] {
        eng::logInfo("KQ >> Admob: Rewarded Ad recorded a click.");
        OppenApp_Not_Shown = true;
    });
    ad.onFailedToShow.add([self](const AdError& e) {
        eng::logInfo("KQ >> Admob: Rewarded Ad failed to show with error: " + e.message);
        if (self) {
            self->fullScreenEnded();
        }
    });
    ad.onPaid.add([](const AdValue& v) { eng::logInfo(paidLine("Rewarded ad received a paid event.", v)); });
}

void Ads_Manager::ShowAdmobRewardedVideo(RewardUserDelegate reward, bool asFallback) {
    if (!admobReady()) {
        return;
    }
    if (!online(world())) {
        EnableNoAdLoaded();
        return;
    }
    // Has to stand before NotifyReward is stored, or a refused request would replace the callback
    // of the ad on screen.
    if (fullScreenBusy("KQ >> Admob:rad")) {
        return;
    }
    eng::logInfo("KQ >> Admob:rad:ShowCall");
    // Copied and not moved, because the miss path below still hands reward on to the other
    // network.
    NotifyReward = reward;
    if (IsRewardedAdReady()) {
        eng::logInfo("KQ >> Admob: Rewarded Ad WillDisplay.");
        OppenApp_Not_Shown = true;
        fullScreenShown();
        eng::Ref<Ads_Manager> self(this);
        // The kind and amount of the reward are ignored: earning it runs the stored callback,
        // whatever the network reports.
        rewardedAd->show([self](const eng::sdk::admob::Reward&) {
            eng::logInfo("KQ >> give reward to user after watching Rewarded Ad");
            if (self) {
                self->runNotifyReward();
            }
        });
        return;
    }
    eng::logInfo("KQ >> Admob: Rewarded Ad No Inventory.");
    // The notice appears on a miss even if the fallback below then finds an ad.
    EnableNoAdLoaded();
    LoadAdmobRewardedVideo();
    if (remote(&RCS::RewardedAdmobMissMax) && !asFallback) {
        ShowRewardedAd(std::move(reward), true);
    }
}

// ---------------------------------------------------------------- app-open slots

bool Ads_Manager::appOpenAvailable(int index) {
    const AppOpenSlot s = slot(index);
    // The comparison is strict: an ad that arrived at 10:00:00 with a timeout of 3600 seconds is
    // available up to, but not at, 11:00:00.
    return *s.ad && (*s.ad)->canShowAd() && world().time().localNow() < *s.expire;
}

// Slot indexes start at 0 while the method names count from 1, so the methods ending in 2 and 3
// use indexes 1 and 2.
void Ads_Manager::LoadAdmobAppOpenAd() {
    loadAppOpen(0);
}
void Ads_Manager::LoadAdmobAppOpenAd2() {
    loadAppOpen(1);
}
void Ads_Manager::LoadAdmobAppOpenAd3() {
    loadAppOpen(2);
}
void Ads_Manager::ShowAdmobAppOpenAd() {
    showAppOpen(0);
}
void Ads_Manager::ShowAdmobAppOpenAd2() {
    showAppOpen(1);
}
void Ads_Manager::ShowAdmobAppOpenAd3() {
    showAppOpen(2);
}

// One request per slot at a time. A slot's ad on screen is never asked for again (a request destroys the ad
// held): every show is refused while a full-screen ad is up, and the close asks only after it ended.
void Ads_Manager::loadAppOpen(int index) {
    const AppOpenSlot s = slot(index);
    // An expired ad counts as unavailable, so it does not block the request that replaces it.
    if (!isAdmobInitialized || appOpenAvailable(index) || adsStatus == AdType::NoAds || !online(world()) ||
        !remote(s.loadKey) || appOpenLoading_[index]) {
        return;
    }
    eng::logInfo("KQ >> Admob: AppOpen " + s.word + " : LoadRequest");
    loadAppOpenAd(index, *s.id);
}

void Ads_Manager::destroyAppOpenAd(int index) {
    const AppOpenSlot s = slot(index);
    if (*s.ad) {
        (*s.ad)->destroy();
        s.ad->reset();
    }
}

void Ads_Manager::loadAppOpenAd(int index, const std::string& id) {
    destroyAppOpenAd(index);
    // Raised before the request and lowered first thing in the answer, so a failed load does not
    // lock the slot.
    appOpenLoading_[index] = true;
    eng::Ref<Ads_Manager> self(this);
    admob().loadAppOpen(id, [self, index](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (!self) {
            return;
        }
        self->appOpenLoading_[index] = false;
        // Looked up again through self once the manager is known to exist, because the slot
        // consists of pointers to its fields.
        const AppOpenSlot sl = self->slot(index);
        const std::string head = "KQ >> Admob: AppOpen " + sl.word;
        if (error) {
            eng::logInfo(head + " : failed to load with error: " + error->message);
            return;
        }
        if (!ad) {
            eng::logInfo(head + " : failed to load : ");
            return;
        }
        // The expiry set below counts from the arrival of the ad, so the time spent loading does
        // not shorten it.
        eng::logInfo(head + " : loaded. Please background the app and return.");
        *sl.ad = ad;
        *sl.expire = self->world().time().localNow() + sl.timeout;
        const std::string open = "KQ >> Admob: App open " + sl.lower;
        ad->onOpened.add([head] { eng::logInfo(head + " : opened : "); });
        // The app-open policy is not run here, so closing one app-open ad does not lead straight
        // to another.
        ad->onClosed.add([self, head, index] {
            eng::logInfo(head + " : closed : ");
            if (self) {
                self->fullScreenEnded();
                self->loadAppOpen(index);
            }
        });
        ad->onImpression.add([open] { eng::logInfo(open + " recorded an impression : "); });
        ad->onClicked.add([open] { eng::logInfo(open + " recorded a click : "); });
        ad->onFailedToShow.add([self, open](const AdError& e) {
            eng::logInfo(open + " failed to show with error: " + e.message);
            if (self) {
                self->fullScreenEnded();
            }
        });
        const std::string paid = "App open " + sl.lower + " received a paid event.";
        ad->onPaid.add([paid](const AdValue& v) { eng::logInfo(paidLine(paid.c_str(), v)); });
        // The first opening is used up even if the switch is off or the show is refused, for
        // example because another ad is on screen; later loads just wait for a show call.
        if (*sl.firstOpen) {
            *sl.firstOpen = false;
            eng::logInfo("FirstOpen AppOpen " + sl.word);
            if (self->remote(sl.firstKey)) {
                self->showAppOpen(index);
            }
        }
    });
}

void Ads_Manager::showAppOpen(int index) {
    const AppOpenSlot s = slot(index);
    const std::string head = "KQ >> Admob: AppOpen " + s.word;
    // fullScreenBusy comes last because it writes a log line, which should appear only if nothing
    // else stops the show. When the policy asks for several slots in a row, this check refuses the
    // later ones once the first is up.
    if (!admobReady() || !online(world()) || !remote(s.loadKey) || fullScreenBusy(head)) {
        return;
    }
    eng::logInfo(head + ":ShowCall");
    if (appOpenAvailable(index)) {
        eng::logInfo(head + ":WillDisplay");
        fullScreenShown();
        (*s.ad)->show();
        return;
    }
    // There is no fallback to the other network here, just a request for the next time.
    eng::logInfo(head + ": No Ad Loaded");
    loadAppOpen(index);
}
