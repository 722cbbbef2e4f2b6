#pragma once

#include "platform/core/Subsystem.h"

#include <map>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace eng::sdk {

// How an ad request ends: an ad, an error, or (first network only) neither.
enum class AdFill { Fill, Fail, NoFill };
// When a full-screen ad closes, the application also regains focus; which of the two the game hears first.
enum class CloseOrder { CloseThenFocus, FocusThenClose };

// The scripted outcome of every request for one ad unit.
struct AdOutcome {
    AdFill fill = AdFill::Fill;
    double loadDelay = 0.5;           // seconds of real time until the load result
    std::string error = "No fill";    // the error's message when the fill is Fail or NoFill
    bool showFails = false;           // a show reports a display failure instead
    bool reward = true;               // a rewarded ad reports its reward before it closes
    double revenue = 0.0;             // USD of each impression; 0 reports no paid event
    std::string network = "AppLovin"; // the network that served the ad, as impressions name it
    double showSeconds = 2.0;         // how long a full-screen ad stays up
    bool click = false;               // the user taps the ad while it shows
    CloseOrder closeOrder = CloseOrder::CloseThenFocus;
};

// Outcomes by ad unit id, with one for every unit not listed. Shared by both ad networks.
class AdScript : public Subsystem {
public:
    explicit AdScript(World& world) { (void)world; }

    AdOutcome defaults;
    std::map<std::string, AdOutcome, std::less<>> units;

    const AdOutcome& of(std::string_view unit) const {
        auto it = units.find(unit);
        return it == units.end() ? defaults : it->second;
    }
    void set(std::string unit, AdOutcome outcome) { units[std::move(unit)] = std::move(outcome); }
};

} // namespace eng::sdk

namespace eng::sdk {

// One call the game made on an ad network, recorded for tests and the runner: "load", "show", "hide", ...
struct AdCall {
    std::string what;
    std::string unit;
};

} // namespace eng::sdk
