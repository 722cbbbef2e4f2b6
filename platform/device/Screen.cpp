/*
 * Replaces both dimensions together, or neither when one of them is not positive.
 */
#include "platform/device/Screen.h"

#include "platform/log/Log.h"

namespace eng {

void Screen::setSize(int width, int height) {
    ENG_FAIL_IF(width <= 0 || height <= 0, "Screen: width and height must be above 0");
    width_ = width;
    height_ = height;
}

} // namespace eng
