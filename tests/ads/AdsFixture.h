/*
 * Gives the ad tests a world in which remote values, loads and shows follow a short script. A test
 * first sets its remote values and outcomes, then calls makeManager, because the start-up uses
 * them as the world is stepped. From then on the test moves time itself and judges the manager by
 * its state, the log and the calls counted by the two networks.
 */
#pragma once

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfigurationSetting.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdScript.h"
#include "platform/sdk/FirstAdNetwork.h"
#include "platform/sdk/RemoteConfig.h"
#include "platform/sdk/SecondAdNetwork.h"
#include "tests/support/TestWorld.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ads_test {

// Shared by makeManager and the tests, so that an outcome is scripted for the same unit id the
// manager loads.
inline const std::string kMaxInter = "max-inter";
inline const std::string kMaxRewarded = "max-rewarded";
inline const std::string kMaxAppOpen = "max-app-open";
inline const std::string kAdmobInter = "admob-inter";
inline const std::string kAdmobRewarded = "admob-rewarded";
inline const std::string kAdmobAppOpen = "admob-app-open";

// An ad manager and its remote configuration on one object, with quick scripted ads: loads answer in 0.1 s,
// full-screen ads stay up 0.5 s. The remote values are set before the manager starts.
class AdsTest : public testing_support::WorldTest {
protected:
    AdsTest() {
        eng::sdk::AdScript& script = world.system<eng::sdk::AdScript>();
        script.defaults.loadDelay = 0.1;
        script.defaults.showSeconds = 0.5;
        world.system<eng::sdk::RemoteConfig>().delay = 0.1;
    }

    void remoteValues(std::initializer_list<std::pair<const char*, eng::sdk::RemoteConfig::Value>> values) {
        for (const auto& [k, v] : values) {
            // Replaces the value of a key named again; keys not named keep what an earlier call in
            // the same test gave them.
            world.system<eng::sdk::RemoteConfig>().values[k] = v;
        }
    }
    void outcome(const std::string& unit, eng::sdk::AdOutcome o) {
        world.system<eng::sdk::AdScript>().set(unit, std::move(o));
    }
    eng::sdk::AdOutcome failing() {
        // A copy, so only the fill differs and the default delays still apply.
        eng::sdk::AdOutcome o = world.system<eng::sdk::AdScript>().defaults;
        o.fill = eng::sdk::AdFill::Fail;
        return o;
    }

    // Builds the manager; with `settle` it runs until both networks have started and loaded.
    Ads_Manager& makeManager(bool settle = true) {
        eng::GameObject& root = world.createObject("Ads Manager");
        notice = &world.createObject("No Ad Loaded", &root);
        notice->setActive(false);
        remote = &root.addComponent<RemoteConfigurationSetting>();
        ads = &root.addComponent<Ads_Manager>();
        ads->remoteSetting = remote;
        ads->NoAdLoaded = notice;
        // Both id sets are filled by position: the order here must follow the order of the members
        // in their structs.
        ads->MAX_ID = {"max-key", "max-banner", "max-banner-2", "max-mrec",
                       kMaxInter, kMaxRewarded, kMaxAppOpen};
        ads->ADMOB_ID = {"admob-app",    "admob-banner", "admob-banner-2",   "admob-mrec",      kAdmobInter,
                         kAdmobRewarded, kAdmobAppOpen,  "admob-app-open-2", "admob-app-open-3"};
        remote->Ads_Manager = ads;
        if (settle) {
            // The remote values take 0.1 s and a load 0.1 s, so 1.5 s also leaves room for a 0.5 s
            // ad that shows itself at the start. Pass false to set the manager's fields before any
            // of this runs.
            world.step(1.5);
        }
        return *ads;
    }

    eng::sdk::admob::FirstAdNetwork& admob() { return world.system<eng::sdk::admob::FirstAdNetwork>(); }
    eng::sdk::max::SecondAdNetwork& max() { return world.system<eng::sdk::max::SecondAdNetwork>(); }
    eng::Device& device() { return world.system<eng::Device>(); }
    void offline() { device().setReachability(eng::Reachability::NotReachable); }

    // The log lines from the first that starts with `from`, in order.
    std::vector<std::string> linesSince(std::size_t first) const {
        // Takes an index into the log, not a text: 0 gives all lines since the last clear, and an
        // index past the end gives an empty list.
        std::vector<std::string> out;
        for (std::size_t i = first; i < log.lines().size(); ++i) {
            out.push_back(log.lines()[i].text);
        }
        return out;
    }

    // Null until makeManager runs, and pointed at the new objects by each further call. The
    // objects belong to the world, so these go stale once the manager is destroyed.
    Ads_Manager* ads = nullptr;
    RemoteConfigurationSetting* remote = nullptr;
    eng::GameObject* notice = nullptr;
};

} // namespace ads_test
