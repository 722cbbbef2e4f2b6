// The first network's banner 1, banner 2 and medium rectangle.
#include "ads/Ads_Manager.h"

#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <exception>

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
    // These point at the manager's statics, so one set of handlers can serve three views, each
    // writing its own state.
    AdLoadingStatus* status;
    bool* loaded;
};

// The event handlers keep references to these three objects and run long after subscribe has
// returned, so the objects need static storage; a local ViewSlot would dangle.
const ViewSlot kBanner{"smallBanner", "KQ >> Admob:smallBanner : Destroyed",
                       "Banner ad received a paid event.", &Ads_Manager::smallBannerStatus,
                       &Ads_Manager::isSmallBannerLoaded};
const ViewSlot kBanner2{"smallBanner2", "KQ >> Admob:smallBanner2 : Destroyed",
                        "Banner2 ad received a paid event.", &Ads_Manager::smallBanner2Status,
                        &Ads_Manager::isSmallBanner2Loaded};
const ViewSlot kMedium{"mediumBanner", "KQ >> Admob: Medium Banner Ad Destroyed.",
                       "mediumBanner received a paid event.", &Ads_Manager::mediumBannerStatus,
                       &Ads_Manager::isMediumBannerLoaded};

// With kBanner and ":ShowCall" the result is "KQ >> Admob:smallBanner:ShowCall".
std::string line(const ViewSlot& s, const char* step) {
    return eng::format::text("KQ >> Admob:{}{}", s.tag, step);
}

// The views' events; a view of a manager that is gone changes nothing.
void subscribe(BannerView& view, const ViewSlot& s) {
    view.onLoaded.add([&s] {
        eng::logInfo(line(s, ":Loaded."));
        *s.status = AdLoadingStatus::Loaded;
        *s.loaded = true;
    });
    // Clears the loaded flag too, so a view that loaded once and then reports a failure counts as
    // not loaded and may be requested again.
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
    // The value is logged in millionths of the currency unit, so 1500 stands for 0.0015.
    view.onPaid.add([&s](const AdValue& v) {
        eng::logInfo(eng::format::text("{} (currency: {}, value: {}", s.paid, v.currencyCode, v.valueMicros));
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

// Changes the stored position only: a banner already on screen moves at its next show call.
void Ads_Manager::SetBannerPos(BannerPos pos) {
    mapPosition(pos, AdmobBannerPos);
}
void Ads_Manager::SetBanner2Pos(BannerPos pos) {
    mapPosition(pos, AdmobBanner2Pos);
}

// ---------------------------------------------------------------- load requests

// The three views by index: 0 banner 1, 1 banner 2, 2 the medium rectangle.
struct Ads_Manager::BannerSlot {
    // Both members are references, so assigning or resetting view changes the manager's own
    // pointer. A slot is meant to live no longer than the call that asked for it.
    const ViewSlot& texts;
    std::shared_ptr<BannerView>& view;
};

Ads_Manager::BannerSlot Ads_Manager::bannerSlot(int which) {
    switch (which) {
    case 1:
        return {kBanner2, banner2};
    case 2:
        return {kMedium, mediumbanner};
    // Any index other than 1 or 2 ends up at banner 1, here and in the other switches over the
    // index.
    default:
        return {kBanner, banner};
    }
}

// The remote switch of the view: banner 2 is off whenever banner 1 is adaptive.
bool Ads_Manager::bannerSwitchOn(int which) const {
    switch (which) {
    case 1:
        return remote(&RCS::AdBanner2) && !remote(&RCS::AdBannerAdaptive);
    case 2:
        return remote(&RCS::AdMrec);
    default:
        return remote(&RCS::AdBanner);
    }
}

void Ads_Manager::requestBannerView(int which, const std::string& id) {
    const BannerSlot s = bannerSlot(which);
    // An ad that is loaded, or still on its way, is not requested again. The refusal is logged for
    // banners 1 and 2 but not for the medium rectangle.
    if (!isAdmobInitialized || *s.texts.loaded || *s.texts.status == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds) {
        if (which != 2) {
            eng::logInfo(line(s.texts, ": No Request Generated"));
        }
        return;
    }
    // Leaves before the status becomes Loading. No view exists yet to report back, so a mark set
    // here would stay and block every later request.
    if (!online(world()) || !bannerSwitchOn(which)) {
        return;
    }
    // Loading is set before the view is created, so an answer that arrives during the load call
    // overwrites the mark and not the other way round.
    eng::logInfo(line(s.texts, ":LoadRequest"));
    *s.texts.status = AdLoadingStatus::Loading;
    switch (which) {
    case 1:
        LoadAdmobBanner2Ad(id);
        break;
    case 2:
        LoadMediumBannerAd(id);
        break;
    default:
        LoadAdmobBannerAd(id);
        break;
    }
}

void Ads_Manager::LoadAdmobSmallBanner() {
    requestBannerView(0, ADMOB_ID.ADMOB_BANNER_AD_ID);
}
void Ads_Manager::LoadAdmobSmallBanner2() {
    requestBannerView(1, ADMOB_ID.ADMOB_BANNER_AD_ID_2);
}
void Ads_Manager::LoadAdmobMediumBanner() {
    requestBannerView(2, ADMOB_ID.ADMOB_MEDIUM_BANNER_AD_ID);
}

// A view the network shows when it loads, unless hidden at once.
void Ads_Manager::createBannerView(int which, const std::string& id, eng::sdk::admob::AdSize size,
                                   AdPosition position, bool hidden) {
    const BannerSlot s = bannerSlot(which);
    // The old view is destroyed first, so the slot never holds two. This empties the pointer
    // behind s.view, and the next line fills it again.
    destroyBannerView(which);
    s.view = admob().createBanner(id, size, position);
    // The handlers go on before loadAd, so an early answer is not missed.
    subscribe(*s.view, s.texts);
    s.view->loadAd();
    if (hidden) {
        s.view->hide();
    }
}

void Ads_Manager::LoadAdmobBannerAd(const std::string& id) {
    createBannerView(0, id, bannerSize, AdmobBannerPos, !isShowBanner);
}

void Ads_Manager::LoadAdmobBanner2Ad(const std::string& id) {
    createBannerView(1, id, banner2Size, AdmobBanner2Pos, !isShowBanner);
}

void Ads_Manager::LoadMediumBannerAd(const std::string& id) {
    // Starts hidden whatever isShowBanner says; ShowAdmobMediumBanner brings it up.
    createBannerView(2, id, eng::sdk::admob::AdSize::mediumRectangle(), _AdmobMediumBannerPos, true);
}

// ---------------------------------------------------------------- shows and hides

bool Ads_Manager::bannerMayShow(int which) {
    // The medium rectangle, index 2, shares the flag of banner 1.
    const bool ready = which == 1 ? isAdmobBanner2Initialized : isAdmobBannerInitialized;
    // The tests stop at the first false one, so the device is asked about its connection only when
    // the flags already allow a show.
    return ready && admobReady() && online(world()) && bannerSwitchOn(which);
}

// Banners 1 and 2: a held view is shown again at its position; a missing one is requested.
void Ads_Manager::showBannerView(int which, AdPosition position) {
    const BannerSlot s = bannerSlot(which);
    eng::logInfo(line(s.texts, ":ShowCall"));
    // Without a view this call ends in a request. Whether the new banner then appears by itself
    // depends on isShowBanner: when that is false, the view is created hidden and a further show
    // call is needed.
    if (!s.view) {
        eng::logInfo(line(s.texts, ": No Ad Loaded"));
        which == 1 ? LoadAdmobSmallBanner2() : LoadAdmobSmallBanner();
        return;
    }
    eng::logInfo(line(s.texts, ":Hide Previous"));
    s.view->hide();
    eng::logInfo(line(s.texts, ":WillDisplay"));
    s.view->show();
    s.view->setPosition(position);
}

void Ads_Manager::ShowAdmobSmallBanner() {
    if (bannerMayShow(0)) {
        showBannerView(0, AdmobBannerPos);
    }
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos pos) {
    // The position is stored only once the show is allowed, so a refused call leaves the earlier
    // position in force.
    if (bannerMayShow(0)) {
        SetBannerPos(pos);
        showBannerView(0, AdmobBannerPos);
    }
}

void Ads_Manager::ShowAdmobSmallBanner2() {
    if (bannerMayShow(1)) {
        showBannerView(1, AdmobBanner2Pos);
    }
}

void Ads_Manager::ShowAdmobSmallBanner2(BannerPos pos) {
    if (bannerMayShow(1)) {
        SetBanner2Pos(pos);
        showBannerView(1, AdmobBanner2Pos);
    }
}

// Shown where it is, without a hide first. A failure inside the network's view is logged, never passed on.
void Ads_Manager::ShowAdmobMediumBanner() {
    if (!bannerMayShow(2)) {
        return;
    }
    // Covers the load request as well as the show, since both reach into the network's view. Only
    // exceptions derived from std::exception are caught.
    try {
        eng::logInfo("KQ >> Admob:MediumBanner:ShowCall");
        if (!mediumbanner) {
            eng::logInfo("KQ >> Admob: MediumBanner: No Ad Loaded");
            LoadAdmobMediumBanner();
            return;
        }
        eng::logInfo("KQ >> Admob:MediumBanner:WillDisplay");
        mediumbanner->show();
        mediumbanner->setPosition(_AdmobMediumBannerPos);
    } catch (const std::exception& e) {
        eng::logInfo(std::string("Medium Banner Error: ") + e.what());
    }
}

// Keeps the view, its status and its loaded flag, so the next show call can use the same ad
// without a new request. An empty slot is passed over without a log line.
void Ads_Manager::hideBannerView(int which, const char* text) {
    const BannerSlot s = bannerSlot(which);
    if (s.view) {
        eng::logInfo(text);
        s.view->hide();
    }
}

void Ads_Manager::HideAdmobSmallBanner() {
    hideBannerView(0, "KQ >> Admob:smallBanner:Hide");
}
void Ads_Manager::HideAdmobSmallBanner2() {
    hideBannerView(1, "KQ >> Admob:smallBanner2:Hide");
}
void Ads_Manager::HideAdmobMediumBanner() {
    hideBannerView(2, "KQ >> Admob:mediumbanner:Hide");
}

void Ads_Manager::destroyBannerView(int which) {
    const BannerSlot s = bannerSlot(which);
    // An empty slot is skipped, which lets createBannerView call this before the first load too.
    if (s.view) {
        eng::logInfo(s.texts.destroyed);
        // destroy() has to come before reset(), which empties the pointer it is called through.
        // The status and the loaded flag are not touched here; onDisable clears those of banners 1
        // and 2 itself.
        s.view->destroy();
        s.view.reset();
    }
}

void Ads_Manager::DestroyBannerAd() {
    destroyBannerView(0);
}
void Ads_Manager::DestroyBanner2Ad() {
    destroyBannerView(1);
}
void Ads_Manager::DestroyMediumBannerAd() {
    destroyBannerView(2);
}
