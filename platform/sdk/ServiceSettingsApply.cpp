/*
 * Copies every setting into the ad script, both ad networks, the cloud services and the remote
 * config. The unit outcomes and the config values are emptied before they are filled, so a second
 * call leaves no entry from the first one behind.
 */
#include "platform/core/World.h"
#include "platform/sdk/CloudServices.h"
#include "platform/sdk/SecondAdNetwork.h"
#include "platform/sdk/ServiceSettings.h"

namespace eng::sdk {

void applyServiceSettings(World& world, const ServiceSettings& s) {
    AdScript& script = world.system<AdScript>();
    script.defaults = s.adDefaults;
    // A unit missing from the new settings must not keep the outcome of an earlier call.
    script.units.clear();
    for (const auto& [unit, outcome] : s.adUnits) {
        script.set(unit, outcome);
    }
    auto& first = world.system<admob::FirstAdNetwork>();
    first.initDelay = s.firstNetworkInitDelay;
    first.adapters = s.adapters;
    world.system<max::SecondAdNetwork>().initDelay = s.secondNetworkInitDelay;

    CloudServices& cloud = world.system<CloudServices>();
    cloud.delay = s.cloudDelay;
    cloud.fails = s.cloudFails;
    cloud.failure = s.cloudFailure;

    RemoteConfig& rc = world.system<RemoteConfig>();
    rc.origin = s.configOrigin;
    rc.delay = s.configDelay;
    rc.completes = s.configCompletes;
    rc.values.clear();
    for (const auto& [key, value] : s.configValues) {
        rc.values[key] = value;
    }
}

} // namespace eng::sdk
