/*
 * Simulates an ad network whose results are scripted per ad unit and delivered through the service
 * queue. The network records calls, looks up outcomes and posts the delayed work; banner views and
 * full-screen ads hold a reference to it and go through it for all three. A full-screen load
 * produces a fresh ad object, which is then shown once through the shared playback routine. The
 * network must outlive its views, its ads and the callbacks still queued, because they hold plain
 * references or pointers to it.
 */
#include "platform/sdk/FirstAdNetwork.h"

#include "platform/core/World.h"
#include "platform/sdk/FullScreenShow.h"

#include <algorithm>
#include <cmath>

namespace eng::sdk::admob {

namespace {

AdValue valueOf(const AdOutcome& o) {
    // Rounds to the nearest micro-unit instead of truncating, so a product just under a whole
    // number is not cut down: 0.0125 gives 12500.
    return {"USD", std::llround(o.revenue * 1e6)};
}

const char* kindName(FullScreenKind kind) {
    switch (kind) {
    case FullScreenKind::Interstitial:
        return "interstitial";
    case FullScreenKind::Rewarded:
        return "rewarded";
    case FullScreenKind::AppOpen:
        return "appOpen";
    }
    return "fullScreen";
}

} // namespace

// ---------------------------------------------------------------- banner views

BannerView::BannerView(FirstAdNetwork& network, std::string unit, AdSize size, AdPosition position)
    : network_(network), unit_(std::move(unit)), size_(size), position_(position) {}

void BannerView::loadAd() {
    network_.record("banner.load", unit_);
    const AdOutcome& o = network_.outcomeOf(unit_);
    // Holding a shared pointer keeps the view alive until the queued result has run, even if the
    // game drops its own. The view must already be owned by a shared_ptr, as createBanner
    // arranges, or this call throws.
    auto self = shared_from_this();
    // The outcome is copied here because the script may be edited before the delay ends; the
    // result follows the script as it was at the request.
    const AdFill fill = o.fill;
    const std::string error = o.error;
    const AdValue value = valueOf(o);
    const bool paid = o.revenue > 0.0;
    network_.post(o.loadDelay, [self, fill, error, value, paid] {
        // A view destroyed while loading raises no event, neither success nor failure.
        if (self->destroyed_) {
            return;
        }
        if (fill != AdFill::Fill) {
            self->loaded_ = false;
            self->onLoadFailed.raise(AdError{error});
            return;
        }
        self->loaded_ = true;
        self->onLoaded.raise();
        // Visibility is tested when the load ends, after the onLoaded handlers. A view hidden by
        // then gets no impression or paid event, and a later show() does not make up for it.
        if (self->visible()) {
            self->onImpression.raise();
            if (paid) {
                self->onPaid.raise(value);
            }
        }
    });
}

void BannerView::show() {
    network_.record("banner.show", unit_);
    visible_ = true;
}

void BannerView::hide() {
    network_.record("banner.hide", unit_);
    visible_ = false;
}

void BannerView::destroy() {
    network_.record("banner.destroy", unit_);
    destroyed_ = true;
}

// ---------------------------------------------------------------- full-screen ads

FullScreenAd::FullScreenAd(FirstAdNetwork& network, FullScreenKind kind, std::string unit)
    : network_(network), kind_(kind), unit_(std::move(unit)) {}

void FullScreenAd::show() {
    show({});
}

void FullScreenAd::show(std::function<void(const Reward&)> earned) {
    network_.record(std::string(kindName(kind_)) + ".show", unit_);
    auto self = shared_from_this();
    const AdOutcome& o = network_.outcomeOf(unit_);
    // A scripted failure leaves shown_ false, so the same ad can be shown again once the script
    // allows it. The failure is posted, so handlers never run inside show().
    if (!canShowAd() || o.showFails) {
        const std::string why = canShowAd() ? "The ad failed to present." : "The ad has already been shown.";
        network_.post(0.0, [self, why] { self->onFailedToShow.raise(AdError{why}); });
        return;
    }
    // Set before anything is queued, so a second show() in the same frame is already refused.
    shown_ = true;
    const AdValue value = valueOf(o);
    ShowSteps steps;
    steps.opened = [self] { self->onOpened.raise(); };
    steps.impression = [self] { self->onImpression.raise(); };
    steps.paid = [self, value] { self->onPaid.raise(value); };
    steps.clicked = [self] { self->onClicked.raise(); };
    // Without a callback the step stays empty and playback skips it, even if the outcome grants a
    // reward.
    if (kind_ == FullScreenKind::Rewarded && earned) {
        steps.rewarded = [earned] { earned(Reward{}); };
    }
    steps.closed = [self] { self->onClosed.raise(); };
    playFullScreen(network_.world(), network_.world().system<ServiceQueue>(), o, std::move(steps));
}

// ---------------------------------------------------------------- the network

FirstAdNetwork::FirstAdNetwork(World& world) : world_(world) {}

const AdOutcome& FirstAdNetwork::outcomeOf(const std::string& unit) const {
    return world_.system<AdScript>().of(unit);
}

void FirstAdNetwork::post(double delay, std::function<void()> fn) {
    world_.system<ServiceQueue>().post(delay, std::move(fn));
}

std::size_t FirstAdNetwork::countCalls(std::string_view what, std::string_view unit) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) {
        // An empty unit matches calls for every unit, which is what the default argument relies
        // on.
        return c.what == what && (unit.empty() || c.unit == unit);
    }));
}

// Every caller hears the completion once; a call after the start hears it in a later frame.
void FirstAdNetwork::initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
    record("initialize", {});
    if (done) {
        waiting_.push_back(std::move(done));
    }
    // A start already under way also serves this caller. Three calls before completion leave three
    // records, one queued completion and three callbacks.
    if (initializing_) {
        return;
    }
    initializing_ = true;
    post(initialized_ ? 0.0 : initDelay, [this] {
        initializing_ = false;
        initialized_ = true;
        // The list is swapped out before the calls, so a callback that calls initialize() again
        // adds to the emptied member, not to the vector being iterated. The flags are already
        // updated by then, so that call queues a new completion with no delay.
        std::vector<std::function<void(const std::vector<AdapterStatus>&)>> callers;
        callers.swap(waiting_);
        for (auto& fn : callers) {
            fn(adapters);
        }
    });
}

std::shared_ptr<BannerView> FirstAdNetwork::createBanner(std::string unit, AdSize size, AdPosition position) {
    record("banner.create", unit);
    return std::make_shared<BannerView>(*this, std::move(unit), size, position);
}

void FirstAdNetwork::loadInterstitial(const std::string& unit, LoadCallback done) {
    load(FullScreenKind::Interstitial, unit, std::move(done));
}

void FirstAdNetwork::loadRewarded(const std::string& unit, LoadCallback done) {
    load(FullScreenKind::Rewarded, unit, std::move(done));
}

void FirstAdNetwork::loadAppOpen(const std::string& unit, LoadCallback done) {
    load(FullScreenKind::AppOpen, unit, std::move(done));
}

void FirstAdNetwork::load(FullScreenKind kind, const std::string& unit, LoadCallback done) {
    record(std::string(kindName(kind)) + ".load", unit);
    const AdOutcome& o = outcomeOf(unit);
    const AdFill fill = o.fill;
    const std::string error = o.error;
    // The ad object is created when the result arrives, so two loads of one unit give two
    // independent ads, each with its own single show.
    post(o.loadDelay, [this, kind, unit, fill, error, done = std::move(done)] {
        if (!done) {
            return;
        }
        switch (fill) {
        case AdFill::Fill:
            done(std::make_shared<FullScreenAd>(*this, kind, unit), std::nullopt);
            break;
        case AdFill::Fail:
            done(nullptr, AdError{error});
            break;
        case AdFill::NoFill:
            done(nullptr, std::nullopt);
            break;
        }
    });
}

} // namespace eng::sdk::admob
