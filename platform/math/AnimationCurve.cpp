/*
 * Builds curves and reads values from them. The constructor and the factories insert through
 * addKey, which keeps times finite and strictly increasing; evaluate relies on that for its binary
 * search and for a non-zero span.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Key> keys) {
    for (const Key& k : keys) {
        addKey(k);
    }
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // With t0 equal to t1 the slope falls back to 0, and the second key replaces the first,
    // leaving a constant v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

void AnimationCurve::addKey(Key key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        return; // a key that cannot be placed would poison every read
    }
    // Finds the first key that is not earlier, which is either the one to replace or the place to
    // insert.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
        return;
    }
    keys_.insert(at, key);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // For a time strictly between the end keys this finds the next later key, and the one before
    // it starts the segment.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor span. For
    // easeInOut(2, 0, 4, 10) at time 3, s is 0.5, h00 and h01 are both 0.5, and the result is 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace eng
