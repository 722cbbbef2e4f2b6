#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/ui/PointerHandler.h"

#include <string>
#include <vector>

namespace eng {
class Camera;
class GameObject;
class Input;
class RectTransform;
class Text;
class VerticalLayoutGroup;
} // namespace eng

// A vertical picker wheel: rows of text that follow a drag or the mouse wheel, glide on with inertia, resist
// (elastic) or stop (hard) at the ends, may loop, are shaped by their distance from the centre line, and snap
// the nearest row to the centre. Lengths are canvas units; y is the content's anchored y (0 = first row at
// the centre, growing as the list scrolls up).
class ScrollMechanic : public eng::Component, public eng::PointerHandler {
    ENG_CLASS(ScrollMechanic, eng::Component)

    bool initTest = false;
    bool isInfinite = false;
    std::vector<std::string> testData;
    eng::Ref<eng::GameObject> templateValues; // its first child carries the row's text
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::RectTransform> targetCanvas;
    eng::Ref<eng::RectTransform> contentTarget;
    eng::Ref<eng::VerticalLayoutGroup> contentSize;
    float heightTemplate = 27.0f;
    eng::AnimationCurve curve;      // font-size factor by closeness to the centre
    eng::AnimationCurve curveShift; // text offset factor by distance from the centre
    float speedLerp = 5.0f;
    float minVelocity = 0.2f;
    float shiftUp = 32.0f;
    float shiftDown = 32.0f;
    float padding = 0.0f;
    float colorPad = 0.115f;
    float maxFontSize = 48.2f;
    bool isElastic = true;
    float maxElastic = 50.0f;
    float inertiaSense = 4.0f;
    bool isCanUseMouseWheel = false;
    bool isInvertMouseWheel = false;
    float mouseWheelSensibility = 0.5f;
    float touchpadSensibility = 0.5f;

    bool isDragging = false;
    float inertia = 0.0f;
    float startPosContent = 0.0f;
    float startPosMouse = 0.0f;
    float middle = 0.0f;
    float heightText = 27.0f;
    int countCheck = 4;
    int currentCenter = 0;
    bool isInitialized = false;
    int countTotal = 0;
    int padCount = 0;
    float _padScroll = 0.0f;
    bool isInArea = false;

    void Initialize(const std::vector<std::string>& data, bool infinite, int firstTarget);
    int GetCurrentValue() const;
    int rowCount() const { return static_cast<int>(rows_.size()); }

    void onBeginDrag(const eng::PointerEventData& e) override;
    void onDrop(const eng::PointerEventData& e) override;
    void onPointerEnter(const eng::PointerEventData& e) override;
    void onPointerExit(const eng::PointerEventData& e) override;

    void start() override;
    void update() override;
    void onGUI() override;

private:
    struct Row {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::RectTransform> rect;
        eng::Ref<eng::Text> text;
        eng::Ref<eng::RectTransform> textRect;
    };

    void addRow(int item, const std::string& text);
    void addCopies(const std::vector<std::string>& data, int copies);
    void clearRows();

    void updateDragState(const eng::Input& input);
    bool wheelMotion(float scroll);
    void pointerDrag(float py);
    void glide();
    void loop(float py);
    void shapeRows();
    void snap(const eng::Input& input);
    float resistance(float y, float max) const;

    float pointerY() const;
    float contentY() const;
    void setContentY(float y);
    float contentHeight() const;
    float endPosition() const;
    void hideFonts(int from, int to);

    std::vector<Row> rows_;
};
