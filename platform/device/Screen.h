#pragma once

#include "platform/core/Subsystem.h"

namespace eng {

class World;

// The screen's size in pixels and its density; a landscape phone unless a test or the runner says otherwise.
class Screen : public Subsystem {
public:
    explicit Screen(World& world) { (void)world; }

    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int width, int height);

private:
    int width_ = 1920;
    int height_ = 1080;
    float dpi_ = 420.0f;
};

} // namespace eng
