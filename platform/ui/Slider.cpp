/*
 * Funnels value and range changes through set(), which clamps, compares and then notifies. Thus a
 * range change that leaves the value where it was raises no event.
 */
#include "platform/ui/Slider.h"

#include "platform/log/Log.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Slider::clampToRange(float v) const {
    // A range given upside down still bounds the value between its two ends.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = math::clamp(v, lo, hi);
    return whole_ ? math::round(v) : v;
}

void Slider::set(float v, bool notify) {
    if (std::isnan(v)) {
        logWarningF("Slider '{}': NaN value ignored", name());
        return;
    }
    const float next = clampToRange(v);
    if (next == value_) {
        return;
    }
    // Stored before the event is raised, so a listener that reads value() already sees the new
    // one.
    value_ = next;
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

template <class T> void Slider::setLimit(T& limit, T v) {
    if (v == limit) {
        return;
    }
    // The limit goes in first because set() clamps against it: lowering the maximum from 1 to 0.5
    // with the value at 0.8 stores 0.5 and raises the event.
    limit = v;
    set(value_, true);
}

void Slider::setMinValue(float v) {
    setLimit(min_, v);
}

void Slider::setMaxValue(float v) {
    setLimit(max_, v);
}

void Slider::setWholeNumbers(bool on) {
    setLimit(whole_, on);
}

float Slider::normalizedValue() const {
    if (max_ == min_) {
        return 0.0f;
    }
    return math::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) {
    setValue(math::lerp(min_, max_, t));
}

} // namespace eng
