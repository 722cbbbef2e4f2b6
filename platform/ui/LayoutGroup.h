#pragma once

#include "platform/core/Component.h"

namespace eng {

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Stacks the active UI children of its object from the top-left corner, each at its own size, one after the
// other with `spacing` between them. With sizeToContent the object's own rectangle is sized to the stack
// along the stacking axis. The stack is laid out again after every late step, and at once by rebuild().
class LayoutGroup : public Component {
    ENG_CLASS(LayoutGroup, Component)

    Padding padding;
    float spacing = 0.0f;
    bool sizeToContent = false;

    void rebuild();
    void lateUpdate() override { rebuild(); }

protected:
    // 0: left to right along x, 1: top to bottom along y.
    virtual int axis() const { return 1; }

private:
    bool reported_ = false; // a missing rectangle is logged once, not every frame
};

class VerticalLayoutGroup : public LayoutGroup {
    ENG_CLASS(VerticalLayoutGroup, LayoutGroup)

protected:
    int axis() const override { return 1; }
};

class HorizontalLayoutGroup : public LayoutGroup {
    ENG_CLASS(HorizontalLayoutGroup, LayoutGroup)

protected:
    int axis() const override { return 0; }
};

} // namespace eng
