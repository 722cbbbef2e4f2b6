// The ad manager's creation, the start-up of both networks and its class-wide state.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/log/Log.h"

namespace {

// The statics outlive any one manager, so this function puts them back to the values of their
// in-class initialisers. A new static in the header needs a matching assignment here, or it keeps
// its old value through a reset.
const eng::StaticsReset kStaticsReset([] {
    Ads_Manager::instance.reset();
    Ads_Manager::OppenApp_Not_Shown = false;
    Ads_Manager::NotifyReward = nullptr;
    Ads_Manager::TimeForAppOpenAds = Ads_Manager::Clock::time_point::min();
    Ads_Manager::firstOpen = Ads_Manager::firstOpen2 = Ads_Manager::firstOpen3 = true;
    Ads_Manager::interReward = false;
    Ads_Manager::adsStatus = AdType::NoAds;
    Ads_Manager::smallBannerStatus = Ads_Manager::smallBanner2Status = AdLoadingStatus::NotLoaded;
    Ads_Manager::mediumBannerStatus = Ads_Manager::iAdStatus = Ads_Manager::rAdStatus =
        AdLoadingStatus::NotLoaded;
    Ads_Manager::isSmallBannerLoaded = Ads_Manager::isSmallBanner2Loaded = false;
    Ads_Manager::isMediumBannerLoaded = false;
});

// An exclusive limit in megabytes: a device that reports exactly 1024 gets no ads, one that
// reports 1025 does.
constexpr int kAdsMemoryMB = 1024;

// Only Adaptive uses screenWidth; the other sizes ignore it.
eng::sdk::admob::AdSize sizeOf(BannerSize size, int screenWidth) {
    using eng::sdk::admob::AdSize;
    switch (size) {
    case BannerSize::Small:
        return AdSize::banner();
    case BannerSize::Smart:
        return AdSize::smartBanner();
    case BannerSize::LeaderBoard:
        return AdSize::leaderboard();
    case BannerSize::Adaptive:
        return AdSize::anchoredAdaptive(screenWidth);
    }
    // Reached only by a number outside the enum, which then gets the small size.
    return AdSize::banner();
}

} // namespace

void Ads_Manager::bindMethods(eng::MethodTable<Ads_Manager>& t) {
    ENG_BIND(t, InitializeMaxlovin);
    ENG_BIND(t, FirstMenuAd);
    ENG_BIND(t, SecondMenuAd);
    ENG_BIND(t, ThirdMenuAd);
    ENG_BIND(t, FourthMenuAd);
    ENG_BIND(t, FifthMenuAd);
    ENG_BIND(t, SixthMenuAd);
    ENG_BIND(t, SeventhMenuAd);
    ENG_BIND(t, EighthMenuAd);
    ENG_BIND(t, FirstSplashAd);
    ENG_BIND(t, SecondSplashAd);
    ENG_BIND(t, ShowTimerInterstitial);
    ENG_BIND(t, ShowGenericInterstitial);
    ENG_BIND(t, ShowAdmobInterstitialAD);
    ENG_BIND(t, ShowSmallBanner);
    ENG_BIND(t, ShowMediumBanner);
    ENG_BIND(t, HideMediumBanner);
    ENG_BIND(t, HideSmallBannerGameplay);
    ENG_BIND(t, RemoveAllAds);
    ENG_BIND(t, DisanleNoAd);
    ENG_BIND(t, LoadMaxInterstitial);
    ENG_BIND(t, LoadRewardedVideo);
    ENG_BIND(t, LoadAppOpen);
}

bool Ads_Manager::online(eng::World& world) {
    return world.system<eng::Device>().online();
}

// Reads the switch through a pointer to member, so one function serves any bool of the settings
// class. Without a settings object the answer is false.
bool Ads_Manager::remote(Switch key) const {
    return remoteSetting && (*remoteSetting).*key;
}

eng::sdk::admob::FirstAdNetwork& Ads_Manager::admob() {
    return world().system<eng::sdk::admob::FirstAdNetwork>();
}

eng::sdk::max::SecondAdNetwork& Ads_Manager::max() {
    return world().system<eng::sdk::max::SecondAdNetwork>();
}

void Ads_Manager::awake() {
    eng::Device& device = world().system<eng::Device>();
    device.setSleepTimeout(eng::Device::kNeverSleep);
    // The first manager claims instance and is kept across scene loads. A later copy leaves
    // instance alone and asks for its own object to be destroyed, but still runs the rest of
    // awake; adsStatus then comes from the same device's memory.
    if (instance && instance.get() != this) {
        world().destroy(gameObject());
    } else {
        instance = this;
        world().markSurvivesLoads(gameObject());
    }
    if (device.systemMemoryMB() > kAdsMemoryMB) {
        eng::logInfo("KQ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        eng::logInfo("KQ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
    // The sizes and positions have to be in place before a banner is requested, because
    // LoadAdmobBannerAd and LoadAdmobBanner2Ad hand them to the new view.
    const int width = world().system<eng::Screen>().width();
    bannerSize = sizeOf(_AdmobBannerSize, width);
    banner2Size = sizeOf(_AdmobBanner2Size, width);
    SetBannerPos(_AdmobBannerPos);
    SetBanner2Pos(_AdmobBanner2Pos);
}

void Ads_Manager::start() {
    OppenApp_Not_Shown = false;
    interReward = false;
}

// The live manager's banners go with it. A copy that removed itself leaves the class-wide banner states
// alone: they describe the live manager's views.
void Ads_Manager::onDisable() {
    if (instance.get() != this) {
        return;
    }
    DestroyBannerAd();
    DestroyBanner2Ad();
    // The states are cleared along with the views: a loaded flag left true, or a status left at
    // Loading, would make requestBannerView turn down the next request.
    smallBannerStatus = AdLoadingStatus::NotLoaded;
    smallBanner2Status = AdLoadingStatus::NotLoaded;
    isSmallBannerLoaded = false;
    isSmallBanner2Loaded = false;
}

// ---------------------------------------------------------------- start-up of the networks

// Runs once: a second start would subscribe every handler again and report each impression twice.
void Ads_Manager::InitializeMaxlovin() {
    if (networksStarted_) {
        eng::logWarning("Ads_Manager: the ad networks are already started; a second start is ignored");
        return;
    }
    // Set before either network is called, so a call that comes back into this method during the
    // start-up is turned away as well.
    networksStarted_ = true;
    // The splash's consent answer comes seconds after this start and is only saved: the second network is
    // told yes here, the first network nothing.
    max().setHasUserConsent(true);
    eng::logInfo("Initial Max AppLovin");
    // The handler is added before initializeSdk, so that the report of a finished start finds a
    // listener.
    max().sdkInitialized.add(*this, &Ads_Manager::onMaxInitialized);
    max().setSdkKey(MAX_ID.MaxSdkKey);
    max().initializeSdk();
    InitializeAdmob();
}

void Ads_Manager::InitializeAdmob() {
    // The banner handlers write the class-wide states without a lock, so their events have to
    // arrive on the main thread.
    admob().setRaiseAdEventsOnMainThread(true);
    // The answer can come after this manager is gone. The callback holds a Ref and tests it, where
    // a captured plain this would dangle.
    eng::Ref<Ads_Manager> self(this);
    admob().initialize([self](const std::vector<eng::sdk::admob::AdapterStatus>& adapters) {
        if (self) {
            self->onAdmobInitialized(adapters);
        }
    });
}

void Ads_Manager::onMaxInitialized() {
    eng::logInfo("InitSuccess");
    // An offline device stops here, with maxStarted_ still false and none of the slots below
    // created.
    if (!online(world())) {
        return;
    }
    maxStarted_ = true;
    // Banners, app-open ads and the medium rectangle get a slot here only when their switch does
    // not give them to the first network. Interstitial and rewarded ads are set up regardless of
    // isAdmobInter and isAdmobRewarded.
    if (!isAdmobBanner) {
        InitializeSmallBanner();
        if (isDoubleBannerBanner) {
            InitializeSmallBanner2();
        }
    }
    if (!isAdmobAppOpen) {
        InitializeAppOppen();
    }
    if (!isAdmobMedium) {
        InitializeMediumBanner();
    }
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void Ads_Manager::onAdmobInitialized(const std::vector<eng::sdk::admob::AdapterStatus>& adapters) {
    eng::logInfo("KQ >> Admob:Initialized");
    for (const auto& a : adapters) {
        if (!a.ready) {
            eng::logInfo("KQ >> Adapter: " + a.description + " not ready.Name=" + a.name);
            continue;
        }
        eng::logInfo("KQ >> Adapter: " + a.name + " is initialized.");
        MediationAdapterConsent(a.name);
    }
}

void Ads_Manager::MediationAdapterConsent(const std::string& name) {
    // The name is matched by substring, so a prefix in front of "MobileAds" does not matter. Other
    // ready adapters are logged by the caller and start no loads.
    if (name.find("MobileAds") == std::string::npos) {
        return;
    }
    eng::logInfo("KQ >> Admob consent is send");
    // These flags go up before the loads below, because requestBannerView refuses every request
    // while isAdmobInitialized is false.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    isAdmobBanner2Initialized = true;
    eng::logInfo("......Load calls");
    if (isAdmobBanner) {
        LoadAdmobSmallBanner();
        if (isDoubleBannerBanner) {
            LoadAdmobSmallBanner2();
        }
    }
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        // The two switches are read separately, so the third app-open ad can be loaded while the
        // second is off.
        if (remote(&RemoteConfigurationSetting::AdAppopen2)) {
            LoadAdmobAppOpenAd2();
        }
        if (remote(&RemoteConfigurationSetting::AdAppopen3)) {
            LoadAdmobAppOpenAd3();
        }
    }
    if (isAdmobMedium) {
        LoadAdmobMediumBanner();
    }
    if (isAdmobInter) {
        LoadAdmobInterstitial();
    }
    if (isAdmobRewarded) {
        LoadAdmobRewardedVideo();
    }
}
