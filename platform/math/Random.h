#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <deque>
#include <vector>

namespace eng {

// One seedable source of random numbers, the same on every run and machine (own generator, no std::
// distributions). The World owns one; there is deliberately no global accessor.
class Random {
public:
    Random();
    explicit Random(std::uint32_t seedValue);

    // Restarts the sequence; values already scripted stay queued.
    void seed(std::uint32_t seedValue);

    float value(); // [0, 1], both ends included
    // [min, max); min when min >= max, and then no draw is used.
    int range(int min, int max);
    // min + value() * (max - min): both ends included, also when min > max.
    float range(float min, float max);
    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();
    glm::vec2 insideUnitCircle();
    glm::quat rotation();

    // Tests: the next draws return these, in order (values outside [0, 1] are clamped with a warning);
    // range(int) maps one as min + floor(v * (max - min)), kept below max. Then the generator resumes.
    void script(std::vector<float> values);
    std::size_t scriptedLeft() const { return script_.size(); }

private:
    std::uint32_t nextBits();

    std::uint32_t state_[4] = {0, 0, 0, 0};
    std::deque<float> script_;
};

} // namespace eng
