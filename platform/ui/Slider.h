#pragma once

#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace eng {

// A value control between a minimum and a maximum. The value is always clamped into the range (and rounded to
// a whole number when asked); onValueChanged is raised only when a set really changes the value. Changing the
// range re-clamps the value the same way.
class Slider : public Selectable {
    ENG_CLASS(Slider, Selectable)

    SceneEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    // The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

private:
    float clampToRange(float v) const;
    void set(float v, bool notify);
    // Changes a limit of the value and re-clamps the value, raising the change.
    template <class T> void setLimit(T& limit, T v);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
};

} // namespace eng
