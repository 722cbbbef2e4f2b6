#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

#include <array>
#include <glm/vec3.hpp>

namespace eng {

// The rectangle of a UI object, laid out in its parent's rectangle. The object's transform stays the one
// source of its position: the anchored position is read from and written to the transform's local x and y,
// measured from the anchor reference point in the parent's rectangle. Changing anchors, pivot or size keeps
// the anchored positions of this object and of the UI objects under it, as a layout would.
class RectTransform : public Component {
    ENG_CLASS(RectTransform, Component)

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 p);
    void setSizeDelta(glm::vec2 s);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 p);

    // Size after anchoring: the size delta plus the anchors' share of the parent's size.
    glm::vec2 size() const;
    // Sets the size on one axis (0 = x, 1 = y) whatever the anchors.
    void setSize(int axis, float length);
    // The rectangle in the object's own space, the pivot at the origin.
    Rect rect() const;
    // A point of the rectangle in world space, given in 0..1 of the rect on each axis ((0, 0.5) =
    // left-middle).
    glm::vec3 worldPoint(glm::vec2 normalized) const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<glm::vec3, 4> worldCorners() const;

    // The UI rectangle of the parent object, or none.
    RectTransform* parentRect() const;

private:
    glm::vec2 anchorReference() const;
    // Runs a change of this rectangle and puts every anchored position of the subtree back afterwards.
    template <class F> void keepingPositions(F&& change);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
};

} // namespace eng
