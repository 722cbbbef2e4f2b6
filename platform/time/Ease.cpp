/*
 * Maps linear progress to eased progress with stateless math. evaluateEase settles both ends
 * itself, then passes the t in between to the formula its switch picks. The helpers build on one
 * another: a mirrored form is 1 - f(1 - t), and an in-out form squeezes the in curve into the
 * first half and the out curve into the second, meeting at 0.5.
 */
#include "platform/time/Ease.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f; // about 10 % overshoot
// inOutBack scales each half by 0.5, which would halve the overshoot; this larger factor, about
// 2.595, keeps it near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f; // of the whole duration

float power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

// In, out and in-out forms of t^n.
float inPow(float t, int n) {
    return power(t, n);
}
float outPow(float t, int n) {
    return 1.f - power(1.f - t, n);
}
float inOutPow(float t, int n) {
    // With n = 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? 0.5f * power(2.f * t, n) : 1.f - 0.5f * power(2.f - 2.f * t, n);
}

// Four parabolas that join at height 1. n is d squared, so the first reaches 1 at t = 1/d; there
// the second has offset -0.5/d and gives 0.25 + 0.75 = 1. Changing one constant alone opens a
// jump.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) {
        return n * t * t;
    }
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // The formula misses 1 by about 0.0005 at t = 1, so the ends are returned as they are.
    if (t <= 0.f || t >= 1.f) {
        return t;
    }
    // A quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0.
    const float s = kElasticPeriod / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * (2.f * kPi) / kElasticPeriod) + 1.f;
}

float inElastic(float t) {
    return 1.f - outElastic(1.f - t);
}

float inOutElastic(float t) {
    return t < 0.5f ? 0.5f * inElastic(2.f * t) : 0.5f + 0.5f * outElastic(2.f * t - 1.f);
}

float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0.
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}
float outExpo(float t) {
    return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}
float inOutExpo(float t) {
    return t < 0.5f ? 0.5f * inExpo(2.f * t) : 0.5f + 0.5f * outExpo(2.f * t - 1.f);
}

float inCirc(float t) {
    return 1.f - std::sqrt(1.f - t * t);
}
float outCirc(float t) {
    return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
}
float inOutCirc(float t) {
    return t < 0.5f ? 0.5f * inCirc(2.f * t) : 0.5f + 0.5f * outCirc(2.f * t - 1.f);
}

float inBack(float t) {
    // Negative while t is below kBack / (kBack + 1), about 0.63: t = 0.5 gives about -0.088.
    return t * t * ((kBack + 1.f) * t - kBack);
}
float outBack(float t) {
    return 1.f - inBack(1.f - t);
}
float inOutBack(float t) {
    const float u = 2.f * t;
    if (u < 1.f) {
        return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
    }
    const float v = u - 2.f;
    return 0.5f * (v * v * ((kBackInOut + 1.f) * v + kBackInOut) + 2.f);
}

float inBounce(float t) {
    return 1.f - outBounce(1.f - t);
}
float inOutBounce(float t) {
    return t < 0.5f ? 0.5f * inBounce(2.f * t) : 0.5f + 0.5f * outBounce(2.f * t - 1.f);
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // Exact ends, so a finished tween lands on its end value whatever the curve's rounding.
    if (t <= 0.f) {
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
        return 0.5f * (1.f - std::cos(kPi * t));
    case Ease::InQuad:
        return inPow(t, 2);
    case Ease::OutQuad:
        return outPow(t, 2);
    case Ease::InOutQuad:
        return inOutPow(t, 2);
    case Ease::InCubic:
        return inPow(t, 3);
    case Ease::OutCubic:
        return outPow(t, 3);
    case Ease::InOutCubic:
        return inOutPow(t, 3);
    case Ease::InQuart:
        return inPow(t, 4);
    case Ease::OutQuart:
        return outPow(t, 4);
    case Ease::InOutQuart:
        return inOutPow(t, 4);
    case Ease::InQuint:
        return inPow(t, 5);
    case Ease::OutQuint:
        return outPow(t, 5);
    case Ease::InOutQuint:
        return inOutPow(t, 5);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        return outExpo(t);
    case Ease::InOutExpo:
        return inOutExpo(t);
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return outCirc(t);
    case Ease::InOutCirc:
        return inOutCirc(t);
    case Ease::InBack:
        return inBack(t);
    case Ease::OutBack:
        return outBack(t);
    case Ease::InOutBack:
        return inOutBack(t);
    case Ease::InElastic:
        return inElastic(t);
    case Ease::OutElastic:
        return outElastic(t);
    case Ease::InOutElastic:
        return inOutElastic(t);
    case Ease::InBounce:
        return inBounce(t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return inOutBounce(t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

} // namespace eng
