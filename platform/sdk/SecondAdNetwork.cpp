/*
 * Plays the scripted AdOutcome of each ad unit as the calls and events of an ad network. Banners
 * and MRecs share createView and setVisible over views_, while interstitial, rewarded and app-open
 * ads share loadFullScreen and showFullScreen over fullScreen_. A request is recorded first, then
 * changes the unit's state, and its result is posted to the ServiceQueue, so handlers run in a
 * later frame. events picks the FormatEvents that hears the result. A full-screen ad must be
 * loaded before each show, because a show uses up the ready flag.
 */
#include "platform/sdk/SecondAdNetwork.h"

#include "platform/core/World.h"
#include "platform/sdk/FullScreenShow.h"
#include "platform/sdk/ServiceQueue.h"

#include <algorithm>

namespace eng::sdk::max {

namespace {

const char* formatName(Format f) {
    switch (f) {
    case Format::Banner:
        return "BANNER";
    case Format::MRec:
        return "MREC";
    case Format::Interstitial:
        return "INTER";
    case Format::Rewarded:
        return "REWARDED";
    case Format::AppOpen:
        return "APPOPEN";
    }
    return "";
}

// Recorded call names: "interstitial.load", "banner.show", ...
std::string callName(Format f, const char* what) {
    // Indexed by the value of Format, so the names must keep the order of its enumerators. They
    // differ from formatName: an interstitial is recorded as "interstitial.load" but reported to
    // handlers as "INTER".
    static const char* const kNames[] = {"banner", "mrec", "interstitial", "rewarded", "appOpen"};
    return std::string(kNames[static_cast<int>(f)]) + "." + what;
}

// A failed load names the scripted code, else the one its fill stands for.
ErrorCode codeOf(const AdOutcome& o) {
    // The scripted name wins over the fill: NoFill with errorCode "NetworkTimeout" reports
    // NetworkTimeout. Callers compute this for a filled outcome too, where the result goes unused.
    if (auto named = errorCodeNamed(o.errorCode)) {
        return *named;
    }
    return o.fill == AdFill::NoFill ? ErrorCode::NoFill : ErrorCode::NetworkError;
}

} // namespace

SecondAdNetwork::SecondAdNetwork(World& world) : world_(world) {}

FormatEvents& SecondAdNetwork::events(Format f) {
    switch (f) {
    case Format::Banner:
        return banner;
    case Format::MRec:
        return mrec;
    case Format::Interstitial:
        return interstitial;
    case Format::Rewarded:
        return rewarded;
    case Format::AppOpen:
        return appOpen;
    }
    return banner;
}

// Looks the outcome up at the time of the call, so an info built in a posted load reflects the
// script at delivery, not at the request.
AdInfo SecondAdNetwork::infoOf(Format f, const std::string& unit) const {
    const AdOutcome& o = world_.system<AdScript>().of(unit);
    return {unit, formatName(f), o.network, o.revenue};
}

// An empty unit counts the calls of every unit.
std::size_t SecondAdNetwork::countCalls(std::string_view what, std::string_view unit) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) {
        return c.what == what && (unit.empty() || c.unit == unit);
    }));
}

// Calls made while a start-up is pending are recorded but post nothing, so they share one
// sdkInitialized. A call after start-up has finished raises the event again, without the initial
// delay.
void SecondAdNetwork::initializeSdk() {
    record("initialize", {});
    if (initializing_) {
        return;
    }
    initializing_ = true;
    world_.system<ServiceQueue>().post(initialized_ ? 0.0 : initDelay, [this] {
        initializing_ = false;
        initialized_ = true;
        sdkInitialized.raise();
    });
}

// ---------------------------------------------------------------- banners and MRecs

const SecondAdNetwork::View* SecondAdNetwork::view(const std::string& unit) const {
    auto it = views_.find(unit);
    return it == views_.end() ? nullptr : &it->second;
}

void SecondAdNetwork::createView(Format f, const std::string& unit, BannerPosition position) {
    record(callName(f, "create"), unit);
    // Creating a unit again resets its format, position and loaded flag but keeps its visibility,
    // width, background and extras. Values set before the create call therefore survive it too.
    View& v = views_[unit];
    v.format = f;
    v.position = position;
    v.loaded = false;
    const AdOutcome& o = world_.system<AdScript>().of(unit);
    // The fill and the error are copied now, so the result of this load is settled at the request
    // even if the script changes during the delay.
    const AdFill fill = o.fill;
    const ErrorInfo error{codeOf(o), o.error};
    world_.system<ServiceQueue>().post(o.loadDelay, [this, f, unit, fill, error] {
        FormatEvents& e = events(f);
        View& view = views_[unit];
        if (fill != AdFill::Fill) {
            view.loaded = false;
            e.loadFailed.raise(unit, error);
            return;
        }
        // Set before the loaded event, because a handler that shows the view needs setVisible to
        // find it loaded in order to get its paid impression.
        view.loaded = true;
        const AdInfo info = infoOf(f, unit);
        const bool inSight = view.visible; // a show from the loaded handler reports its own impression
        e.loaded.raise(unit, info);
        if (inSight && info.revenue > 0.0) {
            e.revenuePaid.raise(unit, info);
        }
    });
}

// A loaded view that comes into sight makes a new paid impression, reported in a later frame.
void SecondAdNetwork::setVisible(Format f, const std::string& unit, bool visible) {
    record(callName(f, visible ? "show" : "hide"), unit);
    auto it = views_.find(unit);
    if (it == views_.end()) {
        return;
    }
    // Worked out before visible is overwritten, since it needs the old value: showing a view that
    // is already in sight earns nothing. A view shown before it has loaded is paid from
    // createView's posted load instead.
    const bool appears = visible && !it->second.visible && it->second.loaded;
    it->second.visible = visible;
    const AdInfo info = infoOf(f, unit);
    if (!appears || info.revenue <= 0.0) {
        return;
    }
    world_.system<ServiceQueue>().post(0.0, [this, f, unit, info] {
        // The view may have been hidden between the show and this delivery, in which case no
        // revenue is reported.
        if (views_[unit].visible) {
            events(f).revenuePaid.raise(unit, info);
        }
    });
}

void SecondAdNetwork::createBanner(const std::string& unit, BannerPosition position) {
    createView(Format::Banner, unit, position);
}

void SecondAdNetwork::setBannerExtraParameter(const std::string& unit, const std::string& key,
                                              const std::string& value) {
    // Like the other banner setters this creates the entry when the unit is unknown, so options
    // can be set before createBanner. Showing or hiding an unknown unit does not create one.
    views_[unit].extras[key] = value;
}

void SecondAdNetwork::setBannerBackgroundColor(const std::string& unit, glm::vec4 colour) {
    views_[unit].background = colour;
}

void SecondAdNetwork::setBannerWidth(const std::string& unit, float width) {
    views_[unit].width = width;
}

void SecondAdNetwork::showBanner(const std::string& unit) {
    setVisible(Format::Banner, unit, true);
}

void SecondAdNetwork::hideBanner(const std::string& unit) {
    setVisible(Format::Banner, unit, false);
}

void SecondAdNetwork::updateBannerPosition(const std::string& unit, BannerPosition position) {
    views_[unit].position = position;
}

void SecondAdNetwork::createMRec(const std::string& unit, AdViewPosition position) {
    createView(Format::MRec, unit, position);
}

void SecondAdNetwork::showMRec(const std::string& unit) {
    setVisible(Format::MRec, unit, true);
}

void SecondAdNetwork::hideMRec(const std::string& unit) {
    setVisible(Format::MRec, unit, false);
}

void SecondAdNetwork::updateMRecPosition(const std::string& unit, AdViewPosition position) {
    views_[unit].position = position;
}

// ---------------------------------------------------------------- full-screen ads

bool SecondAdNetwork::ready(Format f, const std::string& unit) const {
    // Keyed by format and unit together, so one unit id used for two formats has two separate
    // states. The lookup adds no entry.
    auto it = fullScreen_.find({static_cast<int>(f), unit});
    return it != fullScreen_.end() && it->second.ready;
}

void SecondAdNetwork::loadFullScreen(Format f, const std::string& unit) {
    record(callName(f, "load"), unit);
    FullScreenState& s = fullScreen_[{static_cast<int>(f), unit}];
    if (s.loading || s.ready) {
        return; // one load at a time; a ready ad stays
    }
    s.loading = true;
    const AdOutcome& o = world_.system<AdScript>().of(unit);
    const AdFill fill = o.fill;
    const ErrorInfo error{codeOf(o), o.error};
    world_.system<ServiceQueue>().post(o.loadDelay, [this, f, unit, fill, error] {
        FullScreenState& st = fullScreen_[{static_cast<int>(f), unit}];
        // Both flags change before the event is raised, so a loadFailed handler can start the next
        // load at once and a loaded handler can show the ad. With loading still set, a retry from
        // the handler would be ignored.
        st.loading = false;
        st.ready = fill == AdFill::Fill;
        if (st.ready) {
            events(f).loaded.raise(unit, infoOf(f, unit));
        } else {
            events(f).loadFailed.raise(unit, error);
        }
    });
}

void SecondAdNetwork::showFullScreen(Format f, const std::string& unit) {
    record(callName(f, "show"), unit);
    FullScreenState& s = fullScreen_[{static_cast<int>(f), unit}];
    const AdOutcome& o = world_.system<AdScript>().of(unit);
    const AdInfo info = infoOf(f, unit);
    FormatEvents& e = events(f);
    if (!s.ready || o.showFails) {
        // Built before ready is cleared, as the flag tells the two failures apart: a scripted
        // failure of a ready ad gives Unspecified, a show without a loaded ad gives
        // FullscreenAdNotReady. Either way a new load is needed.
        const ErrorInfo why{s.ready ? ErrorCode::Unspecified : ErrorCode::FullscreenAdNotReady,
                            s.ready ? "The ad failed to display." : "The ad is not ready."};
        s.ready = false;
        world_.system<ServiceQueue>().post(0.0,
                                           [&e, unit, why, info] { e.displayFailed.raise(unit, why, info); });
        return;
    }
    // Spends the ad before anything is played, so a second show without a load fails, and a new
    // load is accepted while this ad is still on screen.
    s.ready = false;
    ShowSteps steps;
    steps.opened = [&e, unit, info] { e.displayed.raise(unit, info); };
    steps.paid = [&e, unit, info] { e.revenuePaid.raise(unit, info); };
    steps.clicked = [&e, unit, info] { e.clicked.raise(unit, info); };
    // The step stays empty for the other formats and is then skipped, so a scripted reward has no
    // effect on an interstitial. The impression step is left empty for all formats, since
    // FormatEvents has no such event.
    if (f == Format::Rewarded) {
        steps.rewarded = [&e, unit, info] { e.receivedReward.raise(unit, Reward{}, info); };
    }
    steps.closed = [&e, unit, info] { e.hidden.raise(unit, info); };
    playFullScreen(world_, world_.system<ServiceQueue>(), o, std::move(steps));
}

} // namespace eng::sdk::max
