#pragma once

#include "platform/core/Subsystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

struct GuiStyle {
    int fontSize = 0; // 0: the default size
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

enum class GuiEventType { Repaint, ScrollWheel };

// The event the immediate-mode pass of this frame is run for.
struct GuiEvent {
    GuiEventType type = GuiEventType::Repaint;
    glm::vec2 delta{0.0f}; // scroll amount of a ScrollWheel event
};

// Immediate-mode UI: components draw labels from their onGUI hook; what was drawn stays readable until the
// next frame begins, so tests read the labels of the last frame. The pass runs once a frame; a queued input
// event (one a frame, oldest first) is that frame's event instead of a repaint.
class Gui : public Subsystem {
public:
    struct Label {
        Rect rect; // screen pixels from the top-left corner
        std::string text;
        GuiStyle style;
    };

    explicit Gui(World& world) { (void)world; }

    void label(const Rect& rect, std::string_view text, const GuiStyle& style);

    const std::vector<Label>& labels() const { return labels_; }
    // The first label of the last frame holding `part`, or none.
    const Label* findLabel(std::string_view part) const;

    const GuiEvent& currentEvent() const { return current_; }
    void postScrollWheel(glm::vec2 delta);

    void beginFrame() override;

private:
    std::vector<Label> labels_;
    std::deque<GuiEvent> queued_;
    GuiEvent current_;
};

} // namespace eng
