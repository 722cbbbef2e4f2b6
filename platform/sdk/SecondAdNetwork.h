#pragma once

#include "platform/core/Event.h"
#include "platform/core/Subsystem.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/SecondAdNetworkErrors.h"

#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

// Stand-in of the second ad network (AppLovin MAX): one SDK key and consent flag, ads addressed by their unit
// id, and events per ad format (a banner handler hears every banner). Every event comes through the service
// queue, in a later frame.
namespace eng::sdk::max {

// What an event knows of the ad: its unit, format, the network that served it and the impression's revenue.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string networkName;
    double revenue = 0.0;
};
// A Reward built without values is one unit labelled "reward".
struct Reward {
    std::string label = "reward";
    int amount = 1;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
using AdViewPosition = BannerPosition;

// The events of one ad format, each with the ad unit id first.
struct FormatEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const ErrorInfo&> loadFailed;
    Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const Reward&, const AdInfo&> receivedReward;
};

// Picks the event set and the kind of state: Banner and MRec belong to View, the other three to
// FullScreenState.
enum class Format { Banner, MRec, Interstitial, Rewarded, AppOpen };

class SecondAdNetwork : public Subsystem {
public:
    explicit SecondAdNetwork(World& world);

    // Settings of the stand-in.
    double initDelay = 0.2;

    void setHasUserConsent(bool consented) { consent_ = consented; }
    std::optional<bool> hasUserConsent() const { return consent_; }
    void setSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void initializeSdk();
    bool isInitialized() const { return initialized_; }
    Event<> sdkInitialized;

    // Banners and MRecs load when created and reload nothing on their own; a loaded one that comes into sight
    // reports a paid impression when its outcome has revenue.
    void createBanner(const std::string& unit, BannerPosition position);
    void setBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
    void setBannerBackgroundColor(const std::string& unit, glm::vec4 colour);
    void setBannerWidth(const std::string& unit, float width);
    void showBanner(const std::string& unit);
    void hideBanner(const std::string& unit);
    void updateBannerPosition(const std::string& unit, BannerPosition position);
    void createMRec(const std::string& unit, AdViewPosition position);
    void showMRec(const std::string& unit);
    void hideMRec(const std::string& unit);
    void updateMRecPosition(const std::string& unit, AdViewPosition position);

    // These wrappers fix the Format and pass the unit on. Ask for readiness with the same format
    // that was loaded: loadInterstitial("a") says nothing about isRewardedAdReady("a"), as the
    // state is kept per format and unit.
    void loadInterstitial(const std::string& unit) { loadFullScreen(Format::Interstitial, unit); }
    bool isInterstitialReady(const std::string& unit) const { return ready(Format::Interstitial, unit); }
    void showInterstitial(const std::string& unit) { showFullScreen(Format::Interstitial, unit); }
    void loadRewardedAd(const std::string& unit) { loadFullScreen(Format::Rewarded, unit); }
    bool isRewardedAdReady(const std::string& unit) const { return ready(Format::Rewarded, unit); }
    void showRewardedAd(const std::string& unit) { showFullScreen(Format::Rewarded, unit); }
    void loadAppOpenAd(const std::string& unit) { loadFullScreen(Format::AppOpen, unit); }
    bool isAppOpenAdReady(const std::string& unit) const { return ready(Format::AppOpen, unit); }
    void showAppOpenAd(const std::string& unit) { showFullScreen(Format::AppOpen, unit); }

    FormatEvents banner;
    FormatEvents mrec;
    FormatEvents interstitial;
    FormatEvents rewarded;
    FormatEvents appOpen;

    // What tests and the runner read.
    struct View {
        Format format = Format::Banner;
        BannerPosition position = BannerPosition::TopCenter;
        std::map<std::string, std::string> extras;
        glm::vec4 background{0.f};
        float width = 0.f;
        bool visible = false;
        bool loaded = false;
    };
    // Returns a pointer so that an unknown unit can be told from a hidden one: check it for null
    // before reading.
    const View* view(const std::string& unit) const;
    // The reference follows the live log. A later record() may move the entries, so keep an index
    // or a copy and not a reference to one entry.
    const std::vector<AdCall>& calls() const { return calls_; }
    std::size_t countCalls(std::string_view what, std::string_view unit = {}) const;

private:
    // Both flags start false: a unit seen for the first time is neither being loaded nor ready to
    // show.
    struct FullScreenState {
        bool loading = false;
        bool ready = false;
    };
    FormatEvents& events(Format f);
    AdInfo infoOf(Format f, const std::string& unit) const;
    void createView(Format f, const std::string& unit, BannerPosition position);
    void setVisible(Format f, const std::string& unit, bool visible);
    void loadFullScreen(Format f, const std::string& unit);
    void showFullScreen(Format f, const std::string& unit);
    bool ready(Format f, const std::string& unit) const;
    void record(std::string what, const std::string& unit) { calls_.push_back({std::move(what), unit}); }

    World& world_;
    std::optional<bool> consent_;
    std::string sdkKey_;
    bool initialized_ = false;
    // Kept apart from initialized_, so a start under way can be told from a finished one;
    // isInitialized() reports only the latter.
    bool initializing_ = false;
    // Keyed by unit id alone, so one id holds one view, either a banner or an MRec; View::format
    // says which.
    std::map<std::string, View, std::less<>> views_;
    // Keyed by format and unit id, so the same id under two formats has two separate states.
    std::map<std::pair<int, std::string>, FullScreenState> fullScreen_;
    std::vector<AdCall> calls_;
};

} // namespace eng::sdk::max
