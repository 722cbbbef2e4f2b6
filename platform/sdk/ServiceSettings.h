#pragma once

#include "platform/sdk/AdScript.h"
#include "platform/sdk/FirstAdNetwork.h"
#include "platform/sdk/RemoteConfig.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace eng::sdk {

// Everything a services file sets; what it leaves out keeps the stand-ins' own defaults.
struct ServiceSettings {
    AdOutcome adDefaults;
    std::map<std::string, AdOutcome, std::less<>> adUnits;
    double firstNetworkInitDelay = 0.2;
    std::vector<admob::AdapterStatus> adapters{{"GADMobileAds", "Google Mobile Ads", true}};
    double secondNetworkInitDelay = 0.2;

    double cloudDelay = 0.1;
    bool cloudFails = false;
    std::string cloudFailure = "The cloud services could not be reached.";

    ConfigOrigin configOrigin = ConfigOrigin::Remote;
    double configDelay = 0.5;
    bool configCompletes = true;
    std::map<std::string, RemoteConfig::Value, std::less<>> configValues;
};

// Reads a services file (JSON). Returns an empty text on success, else one line saying what is wrong: not
// JSON, a field of the wrong type, a number out of its range, a field no stand-in knows.
std::string parseServiceSettings(std::string_view text, ServiceSettings& out);

// Sets the world's stand-ins from the settings.
void applyServiceSettings(World& world, const ServiceSettings& settings);

} // namespace eng::sdk
