/*
 * Keeps the labels drawn in a frame and serves queued scroll events; beginFrame() has to run
 * before the drawing, since it empties the list.
 */
#include "platform/ui/Gui.h"

namespace eng {

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    labels_.push_back({rect, std::string(text), style});
}

// The pointer aims into labels_, so it holds only until the next label() or beginFrame().
const Gui::Label* Gui::findLabel(std::string_view part) const {
    for (const Label& l : labels_) {
        if (l.text.find(part) != std::string::npos) {
            return &l;
        }
    }
    return nullptr;
}

void Gui::postScrollWheel(glm::vec2 delta) {
    queued_.push_back({GuiEventType::ScrollWheel, delta});
}

void Gui::beginFrame() {
    labels_.clear();
    current_ = GuiEvent{};
    if (!queued_.empty()) {
        current_ = queued_.front();
        queued_.pop_front();
    }
}

} // namespace eng
