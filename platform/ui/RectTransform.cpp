/*
 * Computes UI rectangles on demand from anchors, pivot and size delta, walking up through the
 * parent rectangles, and stores no result. Positions live in the transform, so a changed anchor,
 * pivot or size would shift what the same local position means as an anchored one. The setters
 * therefore go through keepingPositions(), which records the subtree's anchored positions, applies
 * the change and writes them back.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

#include <utility>
#include <vector>

namespace eng {

namespace {

using Saved = std::vector<std::pair<RectTransform*, glm::vec2>>;

// Parents before children, so each restore sees its parent's final rectangle.
void collect(GameObject& obj, Saved& out) {
    if (auto* r = obj.getComponent<RectTransform>()) {
        out.emplace_back(r, r->anchoredPosition());
    }
    for (GameObject* c : obj.children()) {
        collect(*c, out);
    }
}

} // namespace

// The positions must be read before change() runs: anchoredPosition() depends on the very anchors,
// pivots and sizes being altered.
template <class F> void RectTransform::keepingPositions(F&& change) {
    Saved saved;
    collect(gameObject(), saved);
    change();
    for (auto& [r, p] : saved) {
        r->setAnchoredPosition(p);
    }
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    keepingPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::setPivot(glm::vec2 p) {
    keepingPositions([&] { pivot_ = p; });
}

void RectTransform::setSizeDelta(glm::vec2 s) {
    keepingPositions([&] { sizeDelta_ = s; });
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::anchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) {
        return glm::vec2(0.0f);
    }
    const Rect pr = p->rect();
    // With a parent 200 wide and pivot 0.5, its rect starts at x = -100; anchors 0 to 1 and an own
    // pivot of 0.25 give -100 + 200 * 0.25 = -50.
    return pr.pointAt(anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 local = transform().localPosition();
    return glm::vec2(local.x, local.y) - anchorReference();
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
    const glm::vec3 local = transform().localPosition();
    const glm::vec2 at = anchorReference() + p;
    transform().setLocalPosition({at.x, at.y, local.z});
}

// Recurses up the parents; one without a rectangle counts as size zero and ends the walk.
glm::vec2 RectTransform::size() const {
    const RectTransform* p = parentRect();
    const glm::vec2 parentSize = p ? p->size() : glm::vec2(0.0f);
    return sizeDelta_ + parentSize * (anchorMax_ - anchorMin_);
}

void RectTransform::setSize(int axis, float length) {
    ENG_FAIL_IF(axis < 0 || axis > 1, "RectTransform::setSize: axis must be 0 (x) or 1 (y)");
    glm::vec2 delta = sizeDelta_;
    // Only the difference is added, so the anchors' share stays: parent 200, anchors 0 to 1, delta
    // -20 make 180; asking for 150 gives delta -50.
    delta[axis] += length - size()[axis];
    setSizeDelta(delta);
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec3 RectTransform::worldPoint(glm::vec2 normalized) const {
    const glm::vec2 p = rect().pointAt(normalized);
    return transform().transformPoint({p.x, p.y, 0.0f});
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    return {worldPoint({0.0f, 0.0f}), worldPoint({0.0f, 1.0f}), worldPoint({1.0f, 1.0f}),
            worldPoint({1.0f, 0.0f})};
}

} // namespace eng
