/*
 * Lays out a stack in two passes: the first pins the children's anchors and adds up their sizes,
 * the second moves a cursor along the axis and places each child. The object's own rectangle is
 * resized in between, when no child's size depends on it any more.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace eng {

namespace {

std::vector<RectTransform*> stackedChildren(const GameObject& obj) {
    std::vector<RectTransform*> out;
    for (GameObject* c : obj.children()) {
        if (!c->activeSelf() || c->destroying()) {
            continue;
        }
        if (auto* r = c->getComponent<RectTransform>()) {
            out.push_back(r);
        }
    }
    return out;
}

} // namespace

void LayoutGroup::rebuild() {
    auto* own = getComponent<RectTransform>();
    if (!own) {
        if (!reported_) {
            logErrorF("LayoutGroup on '{}' needs a RectTransform on the same object", name());
        }
        reported_ = true;
        return;
    }
    const std::vector<RectTransform*> kids = stackedChildren(gameObject());
    const int along = axis();
    const float start = along == 1 ? padding.top : padding.left;
    const float end = along == 1 ? padding.bottom : padding.right;

    // Children hang from the top-left corner of the rectangle, each keeping the size it had.
    for (RectTransform* k : kids) {
        if (k->anchorMin() != glm::vec2(0.0f, 1.0f) || k->anchorMax() != glm::vec2(0.0f, 1.0f)) {
            // The size is read before the anchors change. In a parent 200 wide, a child stretched
            // over 0..1 with a delta of -20 is 180 wide; once its anchors meet, the delta alone
            // must hold that 180.
            const glm::vec2 s = k->size();
            k->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            k->setSizeDelta(s);
        }
    }
    float length = start + end;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        length += kids[i]->size()[along] + (i > 0 ? spacing : 0.0f);
    }
    if (sizeToContent) {
        own->setSize(along, length);
    }

    float cursor = start;
    for (RectTransform* k : kids) {
        const glm::vec2 s = k->size();
        const glm::vec2 pv = k->pivot();
        if (along == 1) {
            // Local y grows upwards, hence the minus. With top padding 10, height 40 and pivot
            // 0.5, y is -(10 + 20) = -30.
            k->setAnchoredPosition({padding.left + s.x * pv.x, -(cursor + s.y * (1.0f - pv.y))});
        } else {
            k->setAnchoredPosition({cursor + s.x * pv.x, -(padding.top + s.y * (1.0f - pv.y))});
        }
        cursor += s[along] + spacing;
    }
}

} // namespace eng
