/*
 * Holds the state and the calls through which two ad networks act as one service. Control enters
 * at InitializeMaxlovin, and each network's answer then creates or loads its slots according to
 * the isAdmob switches, which therefore have to be set before the start. The numbered public
 * methods for banners and app-open ads are mostly thin names over private helpers that take an
 * index from 0 to 2. Banner load results land in class-wide states, which later requests read so
 * as not to ask twice.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/FirstAdNetwork.h"
#include "platform/sdk/SecondAdNetwork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A forward declaration is enough here, since the class is used only inside Ref and as the class
// of a pointer to member.
class RemoteConfigurationSetting;

// Whether this device gets ads at all; awake decides it from the memory size.
enum class AdType { NoAds = 0, Ads = 1 };
// A first-network banner goes from NotLoaded to Loading when it is requested, then to Loaded or
// NoInventory when the network answers. Loading blocks a second request, while NoInventory does
// not, so a failed banner can be asked for again.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };
// The game's own positions; mapPosition turns them into the first network's type.
enum class BannerPos { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
enum class BannerSize { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

// The first network's ad unit ids (scene values).
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_BANNER_AD_ID_2;
    std::string ADMOB_MEDIUM_BANNER_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_REWARDED_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID_2;
    std::string ADMOB_AppOpen_AD_ID_3;
};

// The second network's SDK key and ad unit ids (scene values).
struct MaxId {
    // Has to be filled in before InitializeMaxlovin runs, which passes it on just before it starts
    // the SDK.
    std::string MaxSdkKey;
    std::string LovinBanner;
    std::string LovinBanner2;
    std::string LovinMRec;
    std::string LovinInterstitial;
    std::string LovinRewarded;
    std::string LovinAppOpen;
};

// The one ad component: starts both networks once the remote configuration is fetched, serves the named
// placements on the network the remote switches choose, falls back once to the other network, shows
// app-open ads by its focus policy and hands a rewarded ad's reward back through one stored callback.
// Survives scene loads; a later copy destroys itself.
class Ads_Manager : public eng::Component {
    ENG_CLASS(Ads_Manager, eng::Component)

    using RewardUserDelegate = std::function<void()>;
    using Clock = std::chrono::system_clock;

    // --- class-wide state (never reset by scene changes)
    static inline eng::Ref<Ads_Manager> instance;
    static inline bool OppenApp_Not_Shown = false;
    // Holds one callback at a time: storing a new one drops the one before.
    static inline RewardUserDelegate NotifyReward;
    // Starts at the earliest moment the clock can express, so it compares as earlier than any real
    // time. Subtracting it from the present time would overflow the duration, so compare with it
    // rather than compute with it.
    static inline Clock::time_point TimeForAppOpenAds = Clock::time_point::min();
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool firstOpen3 = true;
    static inline bool interReward = false;
    // Stays NoAds until awake has measured the memory; until then the first network's banner
    // requests are turned down.
    static inline AdType adsStatus = AdType::NoAds;
    static inline AdLoadingStatus smallBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus smallBanner2Status = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus mediumBannerStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    // The banner events set each flag together with its status: true goes with Loaded, false with
    // NoInventory. While a first request is running, the status is Loading and the flag still
    // false.
    static inline bool isSmallBannerLoaded = false;
    static inline bool isSmallBanner2Loaded = false;
    static inline bool isMediumBannerLoaded = false;

    // --- scene settings
    eng::Ref<RemoteConfigurationSetting> remoteSetting;
    MaxId MAX_ID;
    AdmobId ADMOB_ID;
    // When false, banners 1 and 2 of the first network are hidden as soon as their load has been
    // asked for, and wait for a show call.
    bool isShowBanner = false;
    // Adds banner 2 during start-up, on whichever network serves banner 1. Later calls of
    // ShowAdmobSmallBanner2 do not look at it; they go by the remote switches.
    bool isDoubleBannerBanner = false;
    eng::Ref<eng::GameObject> NoAdLoaded;

    // --- copies of the remote switches, set when the fetch completes
    bool isAdmobBanner = false;
    bool isAdmobMedium = false;
    // For interstitial and rewarded ads, true adds a first-network load at start-up. It does not
    // take the format away from the second network.
    bool isAdmobInter = false;
    bool isAdmobRewarded = false;
    bool isAdmobAppOpen = false;

    // --- first-network banner slots
    BannerPos _AdmobBannerPos = BannerPos::Top;
    BannerPos _AdmobBanner2Pos = BannerPos::Top;
    BannerSize _AdmobBannerSize = BannerSize::Small;
    BannerSize _AdmobBanner2Size = BannerSize::Small;
    // The effective positions, in the network's own type. awake fills them from the scene values
    // above, and the show calls that take a BannerPos overwrite them, so a position given once
    // also applies to later shows without one.
    eng::sdk::admob::AdPosition AdmobBannerPos = eng::sdk::admob::AdPosition::Top;
    eng::sdk::admob::AdPosition AdmobBanner2Pos = eng::sdk::admob::AdPosition::Top;
    // Worked out in awake: an Adaptive size keeps the screen width of that moment, even if the
    // width changes later.
    eng::sdk::admob::AdSize bannerSize;
    eng::sdk::admob::AdSize banner2Size;
    eng::sdk::admob::AdPosition _AdmobMediumBannerPos = eng::sdk::admob::AdPosition::Bottom;
    bool isAdmobInitialized = false;
    // Raised together with isAdmobInitialized, once the network's own adapter reports ready.
    bool isAdmobBannerInitialized = false;
    bool isAdmobBanner2Initialized = false;
    // Set from the moment the view is created, which is before its ad has loaded.
    std::shared_ptr<eng::sdk::admob::BannerView> banner;
    std::shared_ptr<eng::sdk::admob::BannerView> banner2;
    std::shared_ptr<eng::sdk::admob::BannerView> mediumbanner;

    // --- first-network full-screen slots
    std::shared_ptr<eng::sdk::admob::FullScreenAd> interstitialAd;
    std::shared_ptr<eng::sdk::admob::FullScreenAd> rewardedAd;
    std::shared_ptr<eng::sdk::admob::FullScreenAd> appOpenAd;
    std::shared_ptr<eng::sdk::admob::FullScreenAd> appOpenAd2;
    std::shared_ptr<eng::sdk::admob::FullScreenAd> appOpenAd3;
    // Four hours kept as seconds: 4 x 3600 = 14400.
    std::chrono::seconds APPOPEN_TIMEOUT{std::chrono::hours(4)};
    std::chrono::seconds APPOPEN_TIMEOUT2{std::chrono::hours(4)};
    std::chrono::seconds APPOPEN_TIMEOUT3{std::chrono::hours(4)};
    // Starts at the clock's epoch, so before a first load it reads as a time long past.
    Clock::time_point appOpenExpireTime;
    Clock::time_point appOpenExpireTime2;
    Clock::time_point appOpenExpireTime3;

    // --- second-network slots
    eng::sdk::max::BannerPosition _BannerPosition = eng::sdk::max::BannerPosition::TopCenter;
    eng::sdk::max::BannerPosition _BannerPosition2 = eng::sdk::max::BannerPosition::TopCenter;
    eng::sdk::max::AdViewPosition _MRecPosition = eng::sdk::max::AdViewPosition::BottomLeft;
    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    // The two formats count apart, so failures of one do not use up the attempts of the other.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    // --- life cycle
    void awake() override;
    void start() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;

    // --- start-up
    void InitializeMaxlovin();
    // Has no run-once check of its own and relies on the one in InitializeMaxlovin, so start the
    // networks through that method.
    void InitializeAdmob();
    void MediationAdapterConsent(const std::string& name);

    // --- placements
    void FirstMenuAd();
    void SecondMenuAd();
    void ThirdMenuAd();
    void FourthMenuAd();
    void FifthMenuAd();
    void SixthMenuAd();
    void SeventhMenuAd();
    void EighthMenuAd();
    void FirstSplashAd();
    void SecondSplashAd();
    void ShowTimerInterstitial();
    void ShowGenericInterstitial();
    void ShowAdmobInterstitialAD();
    void ShowSmallBanner();
    void ShowMediumBanner();
    void HideMediumBanner();
    void HideSmallBannerGameplay();
    void RemoveAllAds();

    // --- rewarded road; a fallback attempt never falls back again
    void ShowRewardedVideo(RewardUserDelegate reward);
    void ShowRewardedAd(RewardUserDelegate reward, bool asFallback = false);

    // --- no-ad notice
    void EnableNoAdLoaded();
    void DisanleNoAd();

    // --- app-open policy
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();
    void ShowAoopenInterClose();
    void ShowAppOpenInterAdmobClose();

    // --- first-network banners and medium rectangle
    void LoadAdmobSmallBanner();
    void LoadAdmobSmallBanner2();
    void LoadAdmobMediumBanner();
    // Goes straight to creating the view, without the checks and the Loading mark that
    // LoadAdmobSmallBanner gets from requestBannerView. A view already held is destroyed and
    // replaced.
    void LoadAdmobBannerAd(const std::string& id);
    void LoadAdmobBanner2Ad(const std::string& id);
    void LoadMediumBannerAd(const std::string& id);
    void ShowAdmobSmallBanner();
    void ShowAdmobSmallBanner(BannerPos pos);
    void ShowAdmobSmallBanner2();
    void ShowAdmobSmallBanner2(BannerPos pos);
    void ShowAdmobMediumBanner();
    void HideAdmobSmallBanner();
    void HideAdmobSmallBanner2();
    void HideAdmobMediumBanner();
    void DestroyBannerAd();
    void DestroyBanner2Ad();
    void DestroyMediumBannerAd();
    void SetBannerPos(BannerPos pos);
    void SetBanner2Pos(BannerPos pos);
    // For banners, available and ready differ: available means that a view exists, ready means
    // that its ad has loaded. Between the request and the network's answer a first banner is
    // available but not ready.
    bool IsBannerAdAvailable() const { return banner != nullptr; }
    bool IsBanner2AdAvailable() const { return banner2 != nullptr; }
    bool IsMediumBannerAdAvailable() const { return mediumbanner != nullptr; }
    bool IsAdmobSmallBannerReady() const { return isSmallBannerLoaded; }
    bool IsAdmobSmallBanner2Ready() const { return isSmallBanner2Loaded; }
    bool IsMediumBannerReady() const { return isMediumBannerLoaded; }

    // --- first-network full-screen ads
    void LoadAdmobInterstitial();
    void LoadAdmobRewardedVideo();
    void LoadAdmobAppOpenAd();
    void LoadAdmobAppOpenAd2();
    void LoadAdmobAppOpenAd3();
    void ShowAdmobInterstitial(bool asFallback = false);
    void ShowAdmobRewardedVideo(RewardUserDelegate reward, bool asFallback = false);
    void ShowAdmobAppOpenAd();
    void ShowAdmobAppOpenAd2();
    void ShowAdmobAppOpenAd3();
    void LoadInterAd(const std::string& id);
    void LoadRewardedAd(const std::string& id);
    // The index is one less than the number in the name: LoadAdmobOpenAd3 passes 2.
    void LoadAdmobOpenAd(const std::string& id) { loadAppOpenAd(0, id); }
    void LoadAdmobOpenAd2(const std::string& id) { loadAppOpenAd(1, id); }
    void LoadAdmobOpenAd3(const std::string& id) { loadAppOpenAd(2, id); }
    void DestroyInterstitialAd();
    void DestroyRewardedlAd();
    void DestroyAppOpenAd() { destroyAppOpenAd(0); }
    void DestroyAppOpenAd2() { destroyAppOpenAd(1); }
    void DestroyAppOpenAd3() { destroyAppOpenAd(2); }
    bool IsInterstitialAdReady() const;
    bool IsRewardedAdReady() const;
    // Two names for one answer: unlike the banners above, full-screen ads make no difference
    // between available and ready.
    bool IsInterstitialAdAvailable() const { return IsInterstitialAdReady(); }
    bool IsRewardedAdAvailable() const { return IsRewardedAdReady(); }
    // Cannot be const like the checks above, because the helper it calls is not const.
    bool IsAppOpenAdAvailable() { return appOpenAvailable(0); }
    bool IsAppOpenAdAvailable2() { return appOpenAvailable(1); }
    bool IsAppOpenAdAvailable3() { return appOpenAvailable(2); }

    // --- second-network slots
    void InitializeSmallBanner();
    void InitializeSmallBanner2();
    void InitializeMediumBanner();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeAppOppen();
    void LoadMaxSmallBanner();
    void LoadMaxSmallBanner2();
    void LoadMaxMediumBanner();
    void ShowMaxSmallBanner();
    void ShowMaxSmallBanner2();
    void ShowMaxMediumBanner();
    void HideMaxSmallBanner();
    void HideMaxSmallBanner2();
    void HideMaxMediumBanner();
    void ResetMaxBannerPos(eng::sdk::max::BannerPosition position);
    void ResetMaxBanner2Pos(eng::sdk::max::BannerPosition position);
    void ResetMaxMediumBannerPos(eng::sdk::max::AdViewPosition position);
    void LoadMaxInterstitial();
    void LoadRewardedVideo();
    void LoadAppOpen();
    void ShowMaxInterstitial(bool asFallback = false);
    void ShowInterstitial(RewardUserDelegate reward);
    void ShowAppOpen();
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const eng::sdk::max::AdInfo& adInfo);

    // Static and given the world, so it can be asked without a manager.
    static bool online(eng::World& world);
    static void bindMethods(eng::MethodTable<Ads_Manager>& t);

private:
    using Switch = bool RemoteConfigurationSetting::*;
    struct AppOpenSlot;

    bool remote(Switch key) const;
    // Two separate conditions: the network has answered, and the device has enough memory for ads.
    bool admobReady() const { return isAdmobInitialized && adsStatus == AdType::Ads; }
    // Both parameters have the same type, so the compiler does not notice swapped arguments: the
    // gate comes first, the network second.
    void placement(Switch gate, Switch network);
    void showRewarded(RewardUserDelegate reward, bool asFallback);
    void showAppOpenByPolicy();
    void runNotifyReward();
    eng::sdk::admob::FirstAdNetwork& admob();
    eng::sdk::max::SecondAdNetwork& max();
    void onMaxInitialized();
    void onAdmobInitialized(const std::vector<eng::sdk::admob::AdapterStatus>& adapters);

    // first-network helpers
    struct BannerSlot;
    // BannerSlot is only declared in this header. A source file has to define it in full before it
    // can call this, as the banner file does.
    BannerSlot bannerSlot(int which);
    bool bannerSwitchOn(int which) const;
    bool maxBanner2MayShow();
    bool bannerMayShow(int which);
    void requestBannerView(int which, const std::string& id);
    void createBannerView(int which, const std::string& id, eng::sdk::admob::AdSize size,
                          eng::sdk::admob::AdPosition position, bool hidden);
    void showBannerView(int which, eng::sdk::admob::AdPosition position);
    void hideBannerView(int which, const char* text);
    void destroyBannerView(int which);
    // Takes the held ad and its status by reference, so one function can store the result for more
    // than one slot.
    void takeLoadResult(std::shared_ptr<eng::sdk::admob::FullScreenAd>& held, AdLoadingStatus& status,
                        const char* head, std::shared_ptr<eng::sdk::admob::FullScreenAd> ad,
                        const std::optional<eng::sdk::admob::AdError>& error);
    void subscribeInterstitial(eng::sdk::admob::FullScreenAd& ad);
    void subscribeRewarded(eng::sdk::admob::FullScreenAd& ad);
    AppOpenSlot slot(int index);
    bool appOpenAvailable(int index);
    void loadAppOpen(int index);
    void loadAppOpenAd(int index, const std::string& id);
    void destroyAppOpenAd(int index);
    void showAppOpen(int index);

    // second-network helpers
    void subscribeMaxBanner(bool Ads_Manager::*showing, void (Ads_Manager::*show)());
    // The counter comes in by reference, so the caller chooses which format's attempts are
    // counted.
    void retryLater(int& attempt, void (Ads_Manager::*method)());
    bool maxMayLoad();

    // One full-screen ad at a time, of either network: from its show call until it closes or fails to show.
    bool fullScreenBusy(std::string_view request) const;
    // Each call needs its fullScreenEnded, after a failed show as well as after a close; otherwise
    // the flag stays true with no ad on screen.
    void fullScreenShown() { fullScreenOnScreen_ = true; }
    void fullScreenEnded() { fullScreenOnScreen_ = false; }

    bool networksStarted_ = false;
    bool maxStarted_ = false; // the second network has reported started and its slots exist
    bool fullScreenOnScreen_ = false;
    // One entry for each app-open index, 0 to 2. App-open ads have no AdLoadingStatus among the
    // statics above, so their running loads are marked here.
    bool appOpenLoading_[3] = {false, false, false};
};
