#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>

namespace eng {

// A text label on a canvas.
class Text : public Graphic {
    ENG_CLASS(Text, Graphic)

    std::string text;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true; // markup such as <color=...> is kept in the text as written
};

} // namespace eng
