#pragma once

#include "platform/core/Subsystem.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {
class World;
}

namespace eng::sdk {

// How many of each name were sent: a count per name, so the tally stays as small as the set of names.
class NameTally {
public:
    void add(const std::string& name) {
        ++total_;
        auto it = counts_.find(name);
        if (it == counts_.end()) {
            counts_.emplace(name, 1);
        } else {
            ++it->second;
        }
    }
    std::size_t total() const { return total_; }
    const std::map<std::string, std::size_t, std::less<>>& counts() const { return counts_; }

private:
    std::size_t total_ = 0;
    std::map<std::string, std::size_t, std::less<>> counts_;
};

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
        sent_.add(name);
        events_.push_back({std::move(name), std::move(parameters)});
    }
    const std::vector<Event>& events() const { return events_; }
    const NameTally& sent() const { return sent_; } // events by name

private:
    std::vector<Event> events_;
    NameTally sent_;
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

    void logAdRevenue(AdRevenue record) {
        sent_.add(record.monetizationNetwork);
        records_.push_back(std::move(record));
    }
    const std::vector<AdRevenue>& records() const { return records_; }
    const NameTally& sent() const { return sent_; } // records by monetization network

private:
    std::vector<AdRevenue> records_;
    NameTally sent_;
};

} // namespace eng::sdk
