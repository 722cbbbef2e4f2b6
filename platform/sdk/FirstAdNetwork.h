#pragma once

#include "platform/core/Event.h"
#include "platform/core/Subsystem.h"
#include "platform/sdk/AdScript.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class World;
}

// Stand-in of the first ad network (AdMob): start-up with an adapter status map, banner views, and
// interstitial, rewarded and app-open ads that are loaded as objects and shown from them. Every result and
// event comes through the service queue, in a later frame.
namespace eng::sdk::admob {

struct AdError {
    std::string message;
};
// A paid impression: the value in micro-units of the currency.
struct AdValue {
    std::string currencyCode = "USD";
    long long valueMicros = 0;
};
struct Reward {
    std::string type = "reward";
    double amount = 1.0;
};
struct AdapterStatus {
    std::string name;
    std::string description;
    bool ready = true;
};

// The network's own positions; note the order differs from the game's banner positions.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdSize {
    int width = 320;
    int height = 50;
    bool adaptive = false;
    static AdSize banner() { return {320, 50, false}; }
    static AdSize smartBanner() { return {-1, 50, false}; }
    static AdSize leaderboard() { return {728, 90, false}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
    static AdSize anchoredAdaptive(int screenWidth) { return {screenWidth, 50, true}; }
    bool operator==(const AdSize&) const = default;
};

class FirstAdNetwork;

// A banner or medium-rectangle view. It shows when it loads unless hidden; each time a loaded view comes into
// sight it reports an impression (and a paid event when its outcome has revenue).
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(FirstAdNetwork& network, std::string unit, AdSize size, AdPosition position);

    void loadAd();
    void show();
    void hide();
    void destroy();
    void setPosition(AdPosition p) { position_ = p; }

    const std::string& unit() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_ && !destroyed_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }

    Event<> onLoaded;
    Event<const AdError&> onLoadFailed;
    Event<> onImpression;
    Event<> onClicked;
    Event<> onOpened;
    Event<> onClosed;
    Event<const AdValue&> onPaid;

private:
    void raiseImpression(const AdValue& value, bool paid);

    FirstAdNetwork& network_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
};

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

// A loaded interstitial, rewarded or app-open ad; it shows once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(FirstAdNetwork& network, FullScreenKind kind, std::string unit);

    bool canShowAd() const { return !shown_ && !destroyed_; }
    void show();
    // Rewarded ads: `earned` runs when the user has earned the reward.
    void show(std::function<void(const Reward&)> earned);
    void destroy() { destroyed_ = true; }

    FullScreenKind kind() const { return kind_; }
    const std::string& unit() const { return unit_; }

    Event<> onOpened;
    Event<> onClosed;
    Event<> onImpression;
    Event<> onClicked;
    Event<const AdError&> onFailedToShow;
    Event<const AdValue&> onPaid;

private:
    FirstAdNetwork& network_;
    FullScreenKind kind_;
    std::string unit_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// A load ends with an ad, with an error, or (no fill) with neither.
using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class FirstAdNetwork : public Subsystem {
public:
    explicit FirstAdNetwork(World& world);

    // Settings of the stand-in.
    double initDelay = 0.2;
    std::vector<AdapterStatus> adapters{{"GADMobileAds", "Google Mobile Ads", true}};

    void setRaiseAdEventsOnMainThread(bool on) { mainThreadEvents_ = on; }
    std::optional<bool> userConsent() const { return consent_; }
    void initialize(std::function<void(const std::vector<AdapterStatus>&)> done);
    bool initialized() const { return initialized_; }

    std::shared_ptr<BannerView> createBanner(std::string unit, AdSize size, AdPosition position);
    void loadInterstitial(const std::string& unit, LoadCallback done);
    void loadRewarded(const std::string& unit, LoadCallback done);
    void loadAppOpen(const std::string& unit, LoadCallback done);

    const std::vector<AdCall>& calls() const { return calls_; }
    std::size_t countCalls(std::string_view what, std::string_view unit = {}) const;

    // Used by the views and ads.
    World& world() { return world_; }
    const AdOutcome& outcomeOf(const std::string& unit) const;
    void record(std::string what, const std::string& unit) { calls_.push_back({std::move(what), unit}); }
    void post(double delay, std::function<void()> fn);

private:
    void load(FullScreenKind kind, const std::string& unit, LoadCallback done);

    World& world_;
    bool mainThreadEvents_ = false;
    std::optional<bool> consent_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void(const std::vector<AdapterStatus>&)>> waiting_;
    std::vector<AdCall> calls_;
};

} // namespace eng::sdk::admob
