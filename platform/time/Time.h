#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace eng {

// The world's clocks. Scaled time follows the time scale; real time does not; the audio (DSP) clock follows
// real time unless a test stalls it. The UTC clock runs on real time from a fixed date, so the same input
// gives the same game at any pace and on any day; a test may inject its own.
class Time {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Where the UTC clock starts: 2025-01-01 00:00:00 UTC.
    static constexpr std::chrono::system_clock::time_point kStartDate{std::chrono::seconds(1'735'689'600)};

    // Scaled seconds since start; the frame's scaled delta (the fixed step inside fixed-step callbacks).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    // Scaled seconds since the last single-scene load completed.
    double timeSinceLevelLoad() const { return time() - levelLoadTime_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s);

    // Audio clock: seconds of audio played; stops moving while stalled.
    double dspTime() const { return dspTime_; }
    void setDspStalled(bool stalled) { dspStalled_ = stalled; }

    std::chrono::system_clock::time_point utcNow() const;
    std::chrono::system_clock::time_point localNow() const; // utcNow shifted by the local offset
    void setUtcClock(WallClock clock) { utcClock_ = std::move(clock); }
    void setLocalOffset(std::chrono::seconds offset) { localOffset_ = offset; }

    // Driven by the world only.
    void beginFrame(float realDelta);
    void beginFixedStep(double fixedTime);
    void endFixedStep() { inFixedStep_ = false; }
    void markLevelLoaded() { levelLoadTime_ = time(); }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double dspTime_ = 0.0;
    double levelLoadTime_ = 0.0;
    float deltaTime_ = 0.f;
    float unscaledDeltaTime_ = 0.f;
    float timeScale_ = 1.f;
    float fixedDeltaTime_ = 0.02f;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool dspStalled_ = false;
    WallClock utcClock_;
    std::chrono::seconds localOffset_{0};
};

} // namespace eng
