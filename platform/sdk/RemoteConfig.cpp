/*
 * Answers a fetch through the ServiceQueue after the set delay, and serves typed reads that share
 * one gate. find yields nothing until that answer has run, so an early read gets the caller's
 * default, just as a missing key or a value of another type does.
 */
#include "platform/sdk/RemoteConfig.h"

#include "platform/core/World.h"
#include "platform/sdk/ServiceQueue.h"

#include <cmath>
#include <limits>

namespace eng::sdk {

void RemoteConfig::fetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app) {
    (void)user;
    (void)app;
    ++fetches_;
    if (!completes) {
        return; // the fetch hangs: no notice ever comes
    }
    const ConfigResponse response{origin};
    // The origin is copied at the fetch, while values are read live. fetched_ is set before the
    // notice, so a handler can already read the new values.
    world_.system<ServiceQueue>().post(delay, [this, response] {
        fetched_ = true;
        fetchCompleted.raise(response);
    });
}

const RemoteConfig::Value* RemoteConfig::find(std::string_view key) const {
    if (!fetched_) {
        return nullptr;
    }
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool RemoteConfig::getBool(std::string_view key, bool def) const {
    const Value* v = find(key);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? *b : def;
}

float RemoteConfig::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    const double* d = v ? std::get_if<double>(v) : nullptr;
    // A double beyond float's range, such as 1e39, gives the default, because converting it to
    // float would be undefined.
    if (!d || !std::isfinite(*d) || std::abs(*d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return def;
    }
    return static_cast<float>(*d);
}

std::string RemoteConfig::getString(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

} // namespace eng::sdk
