/*
 * Settles a start-up through one queued completion, which updates the shared state before calling
 * back.
 */
#include "platform/sdk/CloudServices.h"

#include "platform/core/World.h"
#include "platform/sdk/ServiceQueue.h"

namespace eng::sdk {

void CloudServices::initialize(Done done) {
    if (state_ == State::NotStarted || state_ == State::Failed) {
        state_ = State::Starting;
    }
    const bool failing = fails;
    std::string message = failure;
    world_.system<ServiceQueue>().post(delay, [this, failing, message, done = std::move(done)] {
        // Success is final: when starts overlap, a later failing completion still reports its
        // message but leaves Started in place.
        if (state_ != State::Started) {
            state_ = failing ? State::Failed : State::Started;
        }
        if (done) {
            done(failing ? std::optional<std::string>(message) : std::nullopt);
        }
    });
}

} // namespace eng::sdk
