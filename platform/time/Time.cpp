/*
 * Advances the world's clocks from the real frame delta and validates changes to their rates.
 * Between beginFixedStep and endFixedStep, time() and deltaTime() read the fixed values instead of
 * the frame's.
 */
#include "platform/time/Time.h"

#include "platform/log/Log.h"

#include <cmath>

namespace eng {

void Time::beginFrame(float realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // At scale 0.5 a real delta of 0.02 adds 0.01 to scaled time.
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
    if (!dspStalled_) {
        dspTime_ += realDelta;
    }
}

void Time::beginFixedStep(double fixedTime) {
    fixedTime_ = fixedTime;
    inFixedStep_ = true;
}

void Time::setTimeScale(float s) {
    // Zero is accepted and stops scaled time; a negative scale would run it backwards.
    if (!std::isfinite(s) || s < 0.f) {
        logWarningF("Time: time scale {} refused; kept {}", s, timeScale_);
        return;
    }
    timeScale_ = s;
}

void Time::setFixedDeltaTime(float s) {
    // Below 0.1 ms a frame would run thousands of fixed steps.
    if (!std::isfinite(s) || s < 0.0001f) {
        logWarningF("Time: fixed step {} refused; kept {}", s, fixedDeltaTime_);
        return;
    }
    fixedDeltaTime_ = s;
}

std::chrono::system_clock::time_point Time::utcNow() const {
    if (utcClock_) {
        return utcClock_();
    }
    // Without an injected clock, 90 real seconds in gives 00:01:30 on the start date.
    return kStartDate + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            std::chrono::duration<double>(unscaledTime_));
}

std::chrono::system_clock::time_point Time::localNow() const {
    return utcNow() + localOffset_;
}

} // namespace eng
