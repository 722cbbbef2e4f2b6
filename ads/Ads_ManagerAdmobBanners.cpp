// The first network's banner 1, banner 2 and medium rectangle.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

using RCS = RemoteConfigurationSetting;
using eng::sdk::admob::AdError;
using eng::sdk::admob::AdPosition;
using eng::sdk::admob::AdValue;
using eng::sdk::admob::BannerView;

namespace {

// What differs between the three views: texts, state and ids.
struct ViewSlot {
    const char* tag;       // "smallBanner", "smallBanner2", "mediumBanner" in the event lines
    const char* destroyed; // the destroy line
    const char* paid;      // the paid line's lead text
    AdLoadingStatus* status;
    bool* loaded;
};

const ViewSlot kBanner{"smallBanner", "KQ >> Admob:smallBanner : Destroyed", "Banner ad received a paid event.",
                       &Ads_Manager::smallBannerStatus, &Ads_Manager::isSmallBannerLoaded};
const ViewSlot kBanner2{"smallBanner2", "KQ >> Admob:smallBanner2 : Destroyed",
                        "Banner2 ad received a paid event.", &Ads_Manager::smallBanner2Status,
                        &Ads_Manager::isSmallBanner2Loaded};
const ViewSlot kMedium{"mediumBanner", "KQ >> Admob: Medium Banner Ad Destroyed.",
                       "mediumBanner received a paid event.", &Ads_Manager::mediumBannerStatus,
                       &Ads_Manager::isMediumBannerLoaded};

std::string line(const ViewSlot& s, const char* step) { return fmt::format("KQ >> Admob:{}{}", s.tag, step); }

// The views' events; a view of a manager that is gone changes nothing.
void subscribe(BannerView& view, const ViewSlot& s) {
    view.onLoaded.add([&s] {
        eng::logInfo(line(s, ":Loaded."));
        *s.status = AdLoadingStatus::Loaded;
        *s.loaded = true;
    });
    view.onLoadFailed.add([&s](const AdError& e) {
        eng::logInfo(line(s, ":NoInventory :: ") + e.message);
        *s.status = AdLoadingStatus::NoInventory;
        *s.loaded = false;
    });
    view.onImpression.add([&s] {
        eng::logInfo(line(s, ":Displayed"));
        eng::logInfo(line(s, ":Displayed recorded an impression"));
    });
    view.onClicked.add([&s] { eng::logInfo(line(s, " : Click.")); });
    view.onOpened.add([&s] { eng::logInfo(line(s, " : Opening.")); });
    view.onClosed.add([&s] { eng::logInfo(line(s, " : Closed.")); });
    view.onPaid.add([&s](const AdValue& v) {
        eng::logInfo(fmt::format("{} (currency: {}, value: {}", s.paid, v.currencyCode, v.valueMicros));
    });
}

// A value outside the game's six positions keeps the effective one.
void mapPosition(BannerPos pos, AdPosition& out) {
    switch (pos) {
    case BannerPos::Top:
        out = AdPosition::Top;
        break;
    case BannerPos::TopLeft:
        out = AdPosition::TopLeft;
        break;
    case BannerPos::TopRight:
        out = AdPosition::TopRight;
        break;
    case BannerPos::Bottom:
        out = AdPosition::Bottom;
        break;
    case BannerPos::BottomLeft:
        out = AdPosition::BottomLeft;
        break;
    case BannerPos::BottomRight:
        out = AdPosition::BottomRight;
        break;
    }
}

} // namespace

void Ads_Manager::SetBannerPos(BannerPos pos) { mapPosition(pos, AdmobBannerPos); }
void Ads_Manager::SetBanner2Pos(BannerPos pos) { mapPosition(pos, AdmobBanner2Pos); }

// ---------------------------------------------------------------- load requests

void Ads_Manager::LoadAdmobSmallBanner() {
    if (!isAdmobInitialized || isSmallBannerLoaded || smallBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        eng::logInfo("KQ >> Admob:smallBanner: No Request Generated");
        return;
    }
    if (!online(world()) || !remote(&RCS::AdBanner)) {
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner:LoadRequest");
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
}

void Ads_Manager::LoadAdmobSmallBanner2() {
    if (!isAdmobInitialized || isSmallBanner2Loaded || smallBanner2Status == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        eng::logInfo("KQ >> Admob:smallBanner2: No Request Generated");
        return;
    }
    if (!online(world()) || !remote(&RCS::AdBanner2) || remote(&RCS::AdBannerAdaptive)) {
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner2:LoadRequest");
    smallBanner2Status = AdLoadingStatus::Loading;
    LoadAdmobBanner2Ad(ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}

void Ads_Manager::LoadAdmobMediumBanner() {
    if (!isAdmobInitialized || isMediumBannerLoaded || mediumBannerStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        return;
    }
    if (!online(world()) || !remote(&RCS::AdMrec)) {
        return;
    }
    eng::logInfo("KQ >> Admob:mediumBanner:LoadRequest");
    mediumBannerStatus = AdLoadingStatus::Loading;
    LoadMediumBannerAd(ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

void Ads_Manager::LoadAdmobBannerAd(const std::string& id) {
    if (banner) {
        DestroyBannerAd();
    }
    banner = admob().createBanner(id, bannerSize, AdmobBannerPos);
    subscribe(*banner, kBanner);
    banner->loadAd();
    if (!isShowBanner) {
        banner->hide();
    }
}

void Ads_Manager::LoadAdmobBanner2Ad(const std::string& id) {
    if (banner2) {
        DestroyBanner2Ad();
    }
    banner2 = admob().createBanner(id, banner2Size, AdmobBanner2Pos);
    subscribe(*banner2, kBanner2);
    banner2->loadAd();
    if (!isShowBanner) {
        banner2->hide();
    }
}

void Ads_Manager::LoadMediumBannerAd(const std::string& id) {
    if (mediumbanner) {
        DestroyMediumBannerAd();
    }
    mediumbanner = admob().createBanner(id, eng::sdk::admob::AdSize::mediumRectangle(), _AdmobMediumBannerPos);
    subscribe(*mediumbanner, kMedium);
    mediumbanner->loadAd();
    mediumbanner->hide();
}

// ---------------------------------------------------------------- shows and hides

void Ads_Manager::ShowAdmobSmallBanner() {
    if (!isAdmobBannerInitialized || !admobReady() || !online(world()) || !remote(&RCS::AdBanner)) {
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner:ShowCall");
    if (!banner) {
        eng::logInfo("KQ >> Admob:smallBanner: No Ad Loaded");
        LoadAdmobSmallBanner();
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner:Hide Previous");
    banner->hide();
    eng::logInfo("KQ >> Admob:smallBanner:WillDisplay");
    banner->show();
    banner->setPosition(AdmobBannerPos);
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos pos) {
    if (!isAdmobBannerInitialized || !admobReady() || !online(world()) || !remote(&RCS::AdBanner)) {
        return;
    }
    SetBannerPos(pos);
    ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner2() {
    if (!isAdmobBanner2Initialized || !admobReady() || !online(world()) || !remote(&RCS::AdBanner2) ||
        remote(&RCS::AdBannerAdaptive)) {
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner2:ShowCall");
    if (!banner2) {
        eng::logInfo("KQ >> Admob:smallBanner2: No Ad Loaded");
        LoadAdmobSmallBanner2();
        return;
    }
    eng::logInfo("KQ >> Admob:smallBanner2:Hide Previous");
    banner2->hide();
    eng::logInfo("KQ >> Admob:smallBanner2:WillDisplay");
    banner2->show();
    banner2->setPosition(AdmobBanner2Pos);
}

void Ads_Manager::ShowAdmobSmallBanner2(BannerPos pos) {
    if (!isAdmobBanner2Initialized || !admobReady() || !online(world()) || !remote(&RCS::AdBanner2) ||
        remote(&RCS::AdBannerAdaptive)) {
        return;
    }
    SetBanner2Pos(pos);
    ShowAdmobSmallBanner2();
}

void Ads_Manager::ShowAdmobMediumBanner() {
    if (!isAdmobBannerInitialized || !admobReady() || !online(world()) || !remote(&RCS::AdMrec)) {
        return;
    }
    eng::logInfo("KQ >> Admob:MediumBanner:ShowCall");
    if (!mediumbanner) {
        eng::logInfo("KQ >> Admob: MediumBanner: No Ad Loaded");
        LoadAdmobMediumBanner();
        return;
    }
    eng::logInfo("KQ >> Admob:MediumBanner:WillDisplay");
    mediumbanner->show();
    mediumbanner->setPosition(_AdmobMediumBannerPos);
}

void Ads_Manager::HideAdmobSmallBanner() {
    if (banner) {
        eng::logInfo("KQ >> Admob:smallBanner:Hide");
        banner->hide();
    }
}

void Ads_Manager::HideAdmobSmallBanner2() {
    if (banner2) {
        eng::logInfo("KQ >> Admob:smallBanner2:Hide");
        banner2->hide();
    }
}

void Ads_Manager::HideAdmobMediumBanner() {
    if (mediumbanner) {
        eng::logInfo("KQ >> Admob:mediumbanner:Hide");
        mediumbanner->hide();
    }
}

void Ads_Manager::DestroyBannerAd() {
    if (banner) {
        eng::logInfo(kBanner.destroyed);
        banner->destroy();
        banner.reset();
    }
}

void Ads_Manager::DestroyBanner2Ad() {
    if (banner2) {
        eng::logInfo(kBanner2.destroyed);
        banner2->destroy();
        banner2.reset();
    }
}

void Ads_Manager::DestroyMediumBannerAd() {
    if (mediumbanner) {
        eng::logInfo(kMedium.destroyed);
        mediumbanner->destroy();
        mediumbanner.reset();
    }
}
