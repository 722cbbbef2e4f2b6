#pragma once

#include "platform/core/Subsystem.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class World;
}

namespace eng::sdk {

// The services' main-thread queue: what a service reports is posted here and delivered in the frame's
// service pump, never inside the call that caused it and never in the frame it was posted. Delays run on
// real time, as the services do not follow the game's time scale.
class ServiceQueue : public Subsystem {
public:
    explicit ServiceQueue(World& world) : world_(world) {}

    void post(double delaySeconds, std::function<void()> fn);
    std::size_t pending() const { return items_.size(); }

    void servicePump() override;

private:
    struct Item {
        double due;
        std::uint64_t frame;
        std::uint64_t seq;
        std::function<void()> fn;
    };

    World& world_;
    std::vector<Item> items_; // sorted by (due, seq)
    std::uint64_t nextSeq_ = 0;
};

} // namespace eng::sdk
