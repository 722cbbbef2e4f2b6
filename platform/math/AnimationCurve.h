#pragma once

#include <vector>

namespace eng {

// A curve given by keys (time, value and the slopes on either side), read between keys as a cubic Hermite
// segment. Before the first key and after the last the curve holds the end values; with no key it reads 0.
// The UI shapes things by it over 0..1 (font size by closeness, offsets by distance).
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;  // slope arriving at the key
        float outTangent = 0.0f; // slope leaving it
    };

    AnimationCurve() = default;
    // Keys are kept sorted by time; two keys at one time keep the later one.
    explicit AnimationCurve(std::vector<Key> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, S-shaped in between.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value);

    float evaluate(float time) const;

    void addKey(Key key);
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

} // namespace eng
