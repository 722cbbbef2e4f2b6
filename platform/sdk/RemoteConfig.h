#pragma once

#include "platform/core/Event.h"
#include "platform/core/Subsystem.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {
class World;
}

namespace eng::sdk {

// Where fetched values came from.
enum class ConfigOrigin : int { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
};

// Attributes sent with a fetch; the game sends none.
struct ConfigAttributes {
    std::map<std::string, std::string> values;
};

// Stand-in of the remote configuration service: one fetch answered after a delay (or never), a completion
// notice with the values' origin, and typed reads with the caller's default. Until a fetch completes every
// read returns its default.
class RemoteConfig : public Subsystem {
public:
    using Value = std::variant<bool, double, std::string>;

    explicit RemoteConfig(World& world) : world_(world) {}

    // Settings of the stand-in.
    ConfigOrigin origin = ConfigOrigin::Remote;
    double delay = 0.5;
    bool completes = true;
    std::map<std::string, Value, std::less<>> values;

    Event<const ConfigResponse&> fetchCompleted;
    void fetchConfigs(const ConfigAttributes& user, const ConfigAttributes& app);
    int fetchCount() const { return fetches_; }
    bool fetched() const { return fetched_; }

    bool getBool(std::string_view key, bool def = false) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

private:
    const Value* find(std::string_view key) const;

    World& world_;
    int fetches_ = 0;
    bool fetched_ = false;
};

} // namespace eng::sdk
