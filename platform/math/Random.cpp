/*
 * Draws random numbers from a seeded four-word state, with a queue of scripted values that goes
 * first. The float, sphere, circle and rotation draws go through value(), so they use up the
 * script in the order in which they call it; the integer range reads raw bits when no script is
 * queued. Changing the number or order of draws in a method shifts the later results for the same
 * seed.
 */
#include "platform/math/Random.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double TwoPi = 6.283185307179586476925;

std::uint64_t splitMix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

Random::Random() {
    seed(0);
}

Random::Random(std::uint32_t seedValue) {
    seed(seedValue);
}

void Random::seed(std::uint32_t seedValue) {
    std::uint64_t mix = seedValue;
    // One 32-bit seed is stretched to 128 bits of state; mix advances at each call, so a and b
    // come from different inputs.
    const std::uint64_t a = splitMix64(mix);
    const std::uint64_t b = splitMix64(mix);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // xorshift128 is stuck at an all-zero state.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        state_[0] = 1;
    }
}

std::uint32_t Random::nextBits() {
    std::uint32_t t = state_[3];
    const std::uint32_t s = state_[0];
    state_[3] = state_[2];
    state_[2] = state_[1];
    state_[1] = s;
    t ^= t << 11;
    t ^= t >> 8;
    state_[0] = t ^ s ^ (s >> 19);
    return state_[0];
}

float Random::value() {
    if (!script_.empty()) {
        const float v = script_.front();
        script_.pop_front();
        return v;
    }
    // 23 bits over 2^23 - 1 so that both 0 and 1 come out.
    return static_cast<float>(nextBits() >> 9) / 8388607.0f;
}

int Random::range(int min, int max) {
    if (min >= max) {
        return min;
    }
    const std::int64_t span = static_cast<std::int64_t>(max) - min;
    if (!script_.empty()) {
        const double scaled = std::floor(static_cast<double>(value()) * static_cast<double>(span));
        // A scripted 1.0 would land on max itself: over range(0, 10) it scales to 10 and is cut to
        // 9.
        const std::int64_t offset = std::clamp(static_cast<std::int64_t>(scaled), std::int64_t{0}, span - 1);
        return static_cast<int>(min + offset);
    }
    // Multiply and shift maps 32 bits onto 0..span-1 without a division: for a span of 10, a draw
    // of 2^31 gives 5.
    const std::uint64_t offset =
        (static_cast<std::uint64_t>(nextBits()) * static_cast<std::uint64_t>(span)) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

float Random::range(float min, float max) {
    const float v = min + value() * (max - min);
    // Rounding of min + (max - min) may land one step past an end.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

glm::vec3 Random::onUnitSphere() {
    // Equal steps in height cover equal areas of a sphere, so a uniform z and a uniform turn give
    // uniform points. Scripted 0.5 then 0 gives z = 0 and the point (1, 0, 0).
    const double z = static_cast<double>(range(-1.0f, 1.0f));
    const double turn = static_cast<double>(value()) * TwoPi;
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(r * std::cos(turn)), static_cast<float>(r * std::sin(turn)),
            static_cast<float>(z)};
}

glm::vec3 Random::insideUnitSphere() {
    const glm::vec3 direction = onUnitSphere();
    // Cube root keeps the points uniform over the volume rather than bunched at the centre.
    const float radius = static_cast<float>(std::cbrt(static_cast<double>(value())));
    return direction * radius;
}

glm::vec2 Random::insideUnitCircle() {
    const double turn = static_cast<double>(value()) * TwoPi;
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, whose disc is a quarter
    // of the whole.
    const double radius = std::sqrt(static_cast<double>(value()));
    return {static_cast<float>(radius * std::cos(turn)), static_cast<float>(radius * std::sin(turn))};
}

glm::quat Random::rotation() {
    // Uniform over all rotations (three uniform draws mapped onto the unit 4-sphere).
    const double u1 = static_cast<double>(value());
    const double u2 = static_cast<double>(value()) * TwoPi;
    const double u3 = static_cast<double>(value()) * TwoPi;
    // a * a + b * b is 1, so q has unit length by construction; the final normalize takes out the
    // rounding to float.
    const double a = std::sqrt(1.0 - u1);
    const double b = std::sqrt(u1);
    const glm::quat q(static_cast<float>(b * std::cos(u3)), static_cast<float>(a * std::sin(u2)),
                      static_cast<float>(a * std::cos(u2)), static_cast<float>(b * std::sin(u3)));
    return glm::normalize(q);
}

void Random::script(std::vector<float> values) {
    for (float v : values) {
        // Written as a negated test so that NaN fails it too; NaN then becomes 0, as std::clamp
        // would hand it back unchanged.
        if (!(v >= 0.0f && v <= 1.0f)) {
            logWarningF("Random: scripted value {} is outside [0, 1]; clamped", v);
            v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        }
        script_.push_back(v);
    }
}

} // namespace eng
