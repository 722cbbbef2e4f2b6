#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/time/Routine.h"

#include <string_view>

class Ads_Manager;

// Sent with the fetch; the game sends no attributes.
struct UserAttributes : eng::sdk::ConfigAttributes {};
struct AppAttributes : eng::sdk::ConfigAttributes {};

// Fetches the remote configuration once at start, keeps each value in the field named after its key, and then
// configures and starts the ad manager. Until the fetch completes the fields hold their scene values.
class RemoteConfigurationSetting : public eng::Component {
    ENG_CLASS(RemoteConfigurationSetting, eng::Component)

    eng::Ref<::Ads_Manager> Ads_Manager;

    // "Admob Ads Setting"
    bool AdmobBanner = false;
    bool AdmobMediumBanner = false;
    bool AdmobIntertital = false;
    bool AdmobRewarded = false;
    bool AdmobAppOpen = false;
    // "Ad Unit Setting"
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool AdInter = false;
    bool AdAppopen = false;
    bool FirstAppOpen = false;
    bool InGameAppOpen = false;
    bool AdAppopen2 = false;
    bool AdAppopen3 = false;
    bool FirstAppOpen2 = false;
    bool FirstAppOpen3 = false;
    bool InGameAppOpen2 = false;
    bool InGameAppOpen3 = false;
    // "Inter Close AppOpen Setting"
    bool InterMaxCloseAppOpen = false;
    bool InterAdmobCloseAppOpen = false;
    // "Panels Ads Setting"
    bool IsShowFirstIntertital = false;
    bool IsShowSecondIntertital = false;
    bool IsShowThirdIntertital = false;
    bool IsShowFourthIntertital = false;
    bool IsShowFifthIntertital = false;
    bool IsShowSixthIntertital = false;
    bool IsShowSeventhIntertital = false;
    bool IsShowEighthIntertital = false;
    bool AdmobIntertitalFirst = false;
    bool AdmobIntertitalSecond = false;
    bool AdmobIntertitalThird = false;
    bool AdmobIntertitalFourth = false;
    bool AdmobIntertitalFifth = false;
    bool AdmobIntertitalSixth = false;
    bool AdmobIntertitalSeventh = false;
    bool AdmobIntertitalEighth = false;
    bool AdmobTimerInterstitial = false;
    bool AdmobGenericIntertital = false;
    bool IsShowFirstSplashIntertital = false;
    bool AdmobIntertitalFirstSplash = false;
    bool IsShowSecSplashIntertital = false;
    bool AdmobIntertitalSecSplash = false;
    bool IsShowTimerIntertital = false;
    bool AdmobTimerIntertital = false;
    // "Extra Setting"
    bool Force_update = false;
    bool ShowPrice = false;
    bool InterMaxMissAdmob = false;
    bool InterAdmobMissMax = false;
    bool RewardedMaxMissAdmob = false;
    bool RewardedAdmobMissMax = false;
    bool FirstMaxAdBeforeGP = false;
    float InGameADTime = 0.f;
    float InGameAD2Time = 0.f;

    // The component whose start began last; never cleared.
    static const eng::Ref<RemoteConfigurationSetting>& instance() { return instance_; }

    void start() override;
    void onDestroy() override;

    eng::Routine StartUp();
    void InitializeCloudServices();
    void OnRemoteConfigFetched(const eng::sdk::ConfigResponse& response);

    static void bindMethods(eng::MethodTable<RemoteConfigurationSetting>& t);

private:
    friend struct RemoteConfigurationStatics;
    void readKeys(const eng::sdk::RemoteConfig& rc);
    void configureAdManager();

    static inline eng::Ref<RemoteConfigurationSetting> instance_;
    bool cloudDone_ = false;
    bool subscribed_ = false;
};
