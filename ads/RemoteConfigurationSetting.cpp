/*
 * Starts the cloud services, fetches the remote configuration, copies its values into the
 * component's fields and hands the ad switches to the ad manager. StartUp() runs as a routine and
 * waits on cloudDone_, which the callback in InitializeCloudServices() sets. It then subscribes
 * OnRemoteConfigFetched() and asks for the fetch. On completion readKeys() must run before
 * configureAdManager(), which passes on the fields just read.
 */
#include "ads/RemoteConfigurationSetting.h"

#include "ads/Ads_Manager.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/sdk/CloudServices.h"

#include <optional>
#include <string>

// The header names this struct as a friend, which lets it reach the private instance_. It has to
// stay outside the unnamed namespace below: a struct of that name in there would be a different
// type without that access.
struct RemoteConfigurationStatics {
    static void reset() { RemoteConfigurationSetting::instance_.reset(); }
};

namespace {

const eng::StaticsReset kStaticsReset(&RemoteConfigurationStatics::reset);

using RCS = RemoteConfigurationSetting;

// Pairs a configuration key with a pointer to the member that receives it, so one loop in
// readKeys() can fill every switch. The row for "AdInter", for instance, makes the loop store
// getBool("AdInter", false) in this->AdInter.
struct BoolKey {
    const char* key;
    bool RCS::*field;
};

// Every switch, read with the default false; the field is named after its key.
const BoolKey kBoolKeys[] = {
    {"AdmobBanner", &RCS::AdmobBanner},
    {"AdmobMediumBanner", &RCS::AdmobMediumBanner},
    {"AdmobIntertital", &RCS::AdmobIntertital},
    {"AdmobRewarded", &RCS::AdmobRewarded},
    {"AdmobAppOpen", &RCS::AdmobAppOpen},
    {"AdBanner", &RCS::AdBanner},
    {"AdBannerAdaptive", &RCS::AdBannerAdaptive},
    {"AdBanner2", &RCS::AdBanner2},
    {"AdMrec", &RCS::AdMrec},
    {"AdInter", &RCS::AdInter},
    {"AdAppopen", &RCS::AdAppopen},
    {"FirstAppOpen", &RCS::FirstAppOpen},
    {"InGameAppOpen", &RCS::InGameAppOpen},
    {"AdAppopen2", &RCS::AdAppopen2},
    {"AdAppopen3", &RCS::AdAppopen3},
    {"FirstAppOpen2", &RCS::FirstAppOpen2},
    {"FirstAppOpen3", &RCS::FirstAppOpen3},
    {"InGameAppOpen2", &RCS::InGameAppOpen2},
    {"InGameAppOpen3", &RCS::InGameAppOpen3},
    {"InterMaxCloseAppOpen", &RCS::InterMaxCloseAppOpen},
    {"InterAdmobCloseAppOpen", &RCS::InterAdmobCloseAppOpen},
    {"IsShowFirstIntertital", &RCS::IsShowFirstIntertital},
    {"IsShowSecondIntertital", &RCS::IsShowSecondIntertital},
    {"IsShowThirdIntertital", &RCS::IsShowThirdIntertital},
    {"IsShowFourthIntertital", &RCS::IsShowFourthIntertital},
    {"IsShowFifthIntertital", &RCS::IsShowFifthIntertital},
    {"IsShowSixthIntertital", &RCS::IsShowSixthIntertital},
    {"IsShowSeventhIntertital", &RCS::IsShowSeventhIntertital},
    {"IsShowEighthIntertital", &RCS::IsShowEighthIntertital},
    {"AdmobIntertitalFirst", &RCS::AdmobIntertitalFirst},
    {"AdmobIntertitalSecond", &RCS::AdmobIntertitalSecond},
    {"AdmobIntertitalThird", &RCS::AdmobIntertitalThird},
    {"AdmobIntertitalFourth", &RCS::AdmobIntertitalFourth},
    {"AdmobIntertitalFifth", &RCS::AdmobIntertitalFifth},
    {"AdmobIntertitalSixth", &RCS::AdmobIntertitalSixth},
    {"AdmobIntertitalSeventh", &RCS::AdmobIntertitalSeventh},
    {"AdmobIntertitalEighth", &RCS::AdmobIntertitalEighth},
    {"AdmobTimerInterstitial", &RCS::AdmobTimerInterstitial},
    {"AdmobGenericIntertital", &RCS::AdmobGenericIntertital},
    {"IsShowFirstSplashIntertital", &RCS::IsShowFirstSplashIntertital},
    {"AdmobIntertitalFirstSplash", &RCS::AdmobIntertitalFirstSplash},
    {"IsShowSecSplashIntertital", &RCS::IsShowSecSplashIntertital},
    {"AdmobIntertitalSecSplash", &RCS::AdmobIntertitalSecSplash},
    {"IsShowTimerIntertital", &RCS::IsShowTimerIntertital},
    {"AdmobTimerIntertital", &RCS::AdmobTimerIntertital},
    {"Force_update", &RCS::Force_update},
    {"ShowPrice", &RCS::ShowPrice},
    {"InterMaxMissAdmob", &RCS::InterMaxMissAdmob},
    {"InterAdmobMissMax", &RCS::InterAdmobMissMax},
    {"RewardedMaxMissAdmob", &RCS::RewardedMaxMissAdmob},
    {"RewardedAdmobMissMax", &RCS::RewardedAdmobMissMax},
    {"FirstMaxAdBeforeGP", &RCS::FirstMaxAdBeforeGP},
};
// Stops the build when a row is added or dropped without updating the count. Only the number of
// rows is checked, so a key paired with the wrong field still compiles.
static_assert(std::size(kBoolKeys) == 52);

} // namespace

void RemoteConfigurationSetting::bindMethods(eng::MethodTable<RemoteConfigurationSetting>& t) {
    ENG_BIND(t, StartUp);
    ENG_BIND(t, InitializeCloudServices);
}

void RemoteConfigurationSetting::start() {
    startRoutine(&RemoteConfigurationSetting::StartUp);
}

void RemoteConfigurationSetting::onDestroy() {
    // A component destroyed while still waiting for the cloud services has not subscribed yet, so
    // there is nothing to remove.
    if (subscribed_) {
        world().system<eng::sdk::RemoteConfig>().fetchCompleted.remove(
            *this, &RemoteConfigurationSetting::OnRemoteConfigFetched);
    }
}

eng::Routine RemoteConfigurationSetting::StartUp() {
    instance_ = this;
    InitializeCloudServices();
    // cloudDone_ is set on failure as well as on success, so services that fail to start do not
    // keep the fetch from being requested.
    co_await eng::waitUntil([this] { return cloudDone_; });
    eng::sdk::RemoteConfig& rc = world().system<eng::sdk::RemoteConfig>();
    // Subscribing comes before the fetch is requested, so a completion that arrives at once is not
    // missed.
    rc.fetchCompleted.add(*this, &RemoteConfigurationSetting::OnRemoteConfigFetched);
    subscribed_ = true;
    rc.fetchConfigs(UserAttributes{}, AppAttributes{});
}

void RemoteConfigurationSetting::InitializeCloudServices() {
    // The callback may come after the component is gone, so it holds a Ref and tests it before
    // writing cloudDone_.
    eng::Ref<RemoteConfigurationSetting> self(this);
    world().system<eng::sdk::CloudServices>().initialize([self](const std::optional<std::string>& failure) {
        if (failure) {
            eng::logError("RemoteConfigurationSetting: cloud services failed to start: " + *failure);
        } else {
            eng::logInfo("RemoteConfigurationSetting: cloud services started");
        }
        if (self) {
            self->cloudDone_ = true;
        }
    });
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const eng::sdk::ConfigResponse& response) {
    // The origin only picks the log line; the values are read and passed on the same way in all
    // three cases.
    switch (response.origin) {
    case eng::sdk::ConfigOrigin::Remote:
        eng::logInfo("Using remote configuration values.");
        break;
    case eng::sdk::ConfigOrigin::Cached:
        eng::logInfo("Using cached configuration values.");
        break;
    case eng::sdk::ConfigOrigin::Default:
        eng::logInfo("Using default configuration values.");
        break;
    }
    const eng::sdk::RemoteConfig& rc = world().system<eng::sdk::RemoteConfig>();
    readKeys(rc);
    configureAdManager();
    eng::logInfo("Fetched value for 'someKey': " + rc.getString("someKey", "defaultValue"));
}

void RemoteConfigurationSetting::readKeys(const eng::sdk::RemoteConfig& rc) {
    // Each switch is overwritten, whatever the scene gave it: one turned on there becomes false if
    // the configuration has no such key.
    for (const BoolKey& k : kBoolKeys) {
        this->*k.field = rc.getBool(k.key, false);
    }
    InGameADTime = rc.getFloat("InGameADTime", 0.f);
    InGameAD2Time = rc.getFloat("InGameAD2Time", 0.f);
}

void RemoteConfigurationSetting::configureAdManager() {
    ENG_FAIL_IF(!Ads_Manager,
                "RemoteConfigurationSetting: Ads_Manager is not set; the ad networks are not started");
    // The five flags are set before InitializeMaxlovin(), so the manager already has them when it
    // is started.
    Ads_Manager->isAdmobBanner = AdmobBanner;
    Ads_Manager->isAdmobMedium = AdmobMediumBanner;
    Ads_Manager->isAdmobInter = AdmobIntertital;
    Ads_Manager->isAdmobRewarded = AdmobRewarded;
    Ads_Manager->isAdmobAppOpen = AdmobAppOpen;
    Ads_Manager->InitializeMaxlovin();
}
