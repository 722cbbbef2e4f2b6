#pragma once

#include "platform/core/Subsystem.h"

#include <functional>
#include <optional>
#include <string>

namespace eng {
class World;
}

namespace eng::sdk {

// Stand-in of the cloud services' start-up: it completes, or fails with a message, after a delay.
class CloudServices : public Subsystem {
public:
    enum class State { NotStarted, Starting, Started, Failed };
    // Called once with nothing on success, or with the failure's message.
    using Done = std::function<void(const std::optional<std::string>& failure)>;

    explicit CloudServices(World& world) : world_(world) {}

    // Settings of the stand-in.
    double delay = 0.1;
    bool fails = false;
    std::string failure = "The cloud services could not be reached.";

    void initialize(Done done);
    State state() const { return state_; }

private:
    World& world_;
    State state_ = State::NotStarted;
};

} // namespace eng::sdk
