#include "scenes/SplashScene.h"

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "scenes/LoadingScreens.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

// Ad unit ids and the SDK key are settings of the release build; the repository holds placeholders only.
void setPlaceholderIds(Ads_Manager& ads) {
    ads.ADMOB_ID.ADMOB_APP_ID = "admob-app-id-placeholder";
    ads.ADMOB_ID.ADMOB_BANNER_AD_ID = "admob-banner-placeholder";
    ads.ADMOB_ID.ADMOB_BANNER_AD_ID_2 = "admob-banner-2-placeholder";
    ads.ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID = "admob-mrec-placeholder";
    ads.ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = "admob-interstitial-placeholder";
    ads.ADMOB_ID.ADMOB_REWARDED_AD_ID = "admob-rewarded-placeholder";
    ads.ADMOB_ID.ADMOB_AppOpen_AD_ID = "admob-app-open-placeholder";
    ads.ADMOB_ID.ADMOB_AppOpen_AD_ID_2 = "admob-app-open-2-placeholder";
    ads.ADMOB_ID.ADMOB_AppOpen_AD_ID_3 = "admob-app-open-3-placeholder";
    ads.MAX_ID.MaxSdkKey = "max-sdk-key-placeholder";
    ads.MAX_ID.LovinBanner = "max-banner-placeholder";
    ads.MAX_ID.LovinBanner2 = "max-banner-2-placeholder";
    ads.MAX_ID.LovinMRec = "max-mrec-placeholder";
    ads.MAX_ID.LovinInterstitial = "max-interstitial-placeholder";
    ads.MAX_ID.LovinRewarded = "max-rewarded-placeholder";
    ads.MAX_ID.LovinAppOpen = "max-app-open-placeholder";
}

// The manager and its remote switches share one object, so the switches outlive the splash with it. The
// notice is its child and goes along too.
void buildAdManager(eng::World& w) {
    eng::GameObject& root = place(w, nullptr, "Ads Manager");
    eng::GameObject& notice = placeHidden(w, &root, "No Ad Loaded");
    label(w, notice, "No Ad Text", "No ad available right now");
    RemoteConfigurationSetting& remote = root.addComponent<RemoteConfigurationSetting>();
    remote.InGameADTime = 30.f;
    remote.InGameAD2Time = 60.f;
    Ads_Manager& ads = root.addComponent<Ads_Manager>();
    setPlaceholderIds(ads);
    ads.remoteSetting = &remote;
    ads.NoAdLoaded = &notice;
    ads._AdmobBannerPos = BannerPos::Bottom;
    ads._AdmobBanner2Pos = BannerPos::Top;
    remote.Ads_Manager = &ads;
}

} // namespace

void buildSplashScene(eng::World& w) {
    buildAdManager(w);
    eng::GameObject& ui = canvas(w, "Splash Canvas", 10).gameObject();
    loadingScreen(w, ui, "Splash Loading", kMainMenuScene, true, false, false);
}

} // namespace scenes
