#pragma once

#include "platform/core/Subsystem.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {
class World;
}

namespace eng::sdk {

// Stand-in of the analytics service: events with ordered parameters, kept for tests and the runner.
class Analytics : public Subsystem {
public:
    using Value = std::variant<std::string, double, long long>;
    struct Parameter {
        std::string name;
        Value value;
    };
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };

    explicit Analytics(World& world) { (void)world; }

    void logEvent(std::string name, std::vector<Parameter> parameters) {
        events_.push_back({std::move(name), std::move(parameters)});
    }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
};

// Stand-in of the attribution service's ad-revenue connector: one record per paid impression.
class Attribution : public Subsystem {
public:
    enum class MediationNetwork { ApplovinMax, GoogleAdMob };
    struct AdRevenue {
        std::string monetizationNetwork;
        MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
        double revenue = 0.0;
        std::string currency;
        std::map<std::string, std::string> additional;
    };

    explicit Attribution(World& world) { (void)world; }

    void logAdRevenue(AdRevenue record) { records_.push_back(std::move(record)); }
    const std::vector<AdRevenue>& records() const { return records_; }

private:
    std::vector<AdRevenue> records_;
};

} // namespace eng::sdk
