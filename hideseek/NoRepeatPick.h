#pragma once

#include "platform/math/Random.h"

// A random index in 0..count-1 that avoids repeating `last`: drawn again up to `redraws` times while it
// equals it. A single choice is 0, without a draw.
inline int pickNoRepeat(eng::Random& random, int count, int last, int redraws) {
    if (count == 1) {
        return 0;
    }
    int index = random.range(0, count);
    for (int redraw = 0; redraw < redraws && index == last; ++redraw) {
        index = random.range(0, count);
    }
    return index;
}
