/*
 * Builds a column of text rows from a list of strings and moves their parent so that one row sits
 * on the viewport's centre line. start() takes the measures that Initialize() builds with, so it
 * has to run first. Each frame applies one mover (wheel, drag or glide), wraps the position when
 * looping, shapes the rows in view and lastly eases the nearest one to the centre. The movers
 * share inertia, a distance per frame, and the pair startPosMouse and startPosContent, from which
 * a drag is measured.
 */
#include "ui/ScrollMechanic.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using eng::math::clamp;
using eng::math::clamp01;

void ScrollMechanic::start() {
    heightText = heightTemplate * 0.5f;
    auto* own = getComponent<eng::RectTransform>();
    ENG_FAIL_IF(!own, "ScrollMechanic on '{}' needs a RectTransform", name());
    middle = own->size().y * 0.5f;
    // This padding puts the first row's centre at middle below the content's top, so y = k *
    // heightTemplate centres row k as long as the layout adds no spacing.
    if (contentSize) {
        contentSize->padding.top = middle - heightText;
        contentSize->padding.bottom = middle - heightText;
    }
    // A row height that is not positive fits no count of rows; Initialize refuses it and says so.
    if (heightTemplate > 0.0f) {
        // The number of rows that covers the viewport: a height of 135 with rows of 27 gives 5.
        countCheck = eng::math::ceilToInt(2.0f * middle / heightTemplate);
    }
}

// --- building the rows

void ScrollMechanic::Initialize(const std::vector<std::string>& data, bool infinite, int firstTarget) {
    // Both checks come before clearRows(), so a refused call leaves the old rows standing.
    ENG_FAIL_IF(!contentTarget || !templateValues, "ScrollMechanic on '{}': no content or row template",
                name());
    ENG_FAIL_IF(!(heightTemplate > 0.0f),
                "ScrollMechanic on '{}': row height {} is not above 0; no rows built", name(),
                heightTemplate);
    const int n = static_cast<int>(data.size());
    countTotal = n;
    clearRows();
    isInfinite = infinite;
    const int h = countCheck / 2 + 1;
    const float pitch = 2.0f * heightText;

    // A loop needs spare rows at both ends to fill the viewport until loop() jumps. With 10 items
    // and countCheck 5, h is 3: items 7, 8, 9 come first, then 0 to 9, then 0, 1, 2.
    if (isInfinite && n > 0) {
        if (h < n) {
            padCount = h;
            for (int i = n - h; i < n; ++i) {
                addRow(i, data[static_cast<std::size_t>(i)]);
            }
        } else {
            // Too few items to slice, so whole copies are added, rounded up. With 2 items and h 3
            // that makes 4 rows in front, and starting at row 2 still lands on item 0.
            padCount = n;
            addCopies(data, (h + n - 1) / n);
        }
        isElastic = false;
        setContentY(pitch * static_cast<float>(padCount + firstTarget));
    } else {
        padCount = h;
        setContentY(pitch * static_cast<float>(firstTarget));
    }

    addCopies(data, 1);

    if (isInfinite && n > 0) {
        const int t = countCheck / 2;
        if (t + 1 < n) {
            for (int i = 0; i <= t; ++i) {
                addRow(i, data[static_cast<std::size_t>(i)]);
            }
        } else {
            addCopies(data, (t + 1 + n - 1) / n);
        }
    }

    if (contentSize) {
        contentSize->rebuild();
    }
    isInitialized = true;
}

void ScrollMechanic::addCopies(const std::vector<std::string>& data, int copies) {
    for (int c = 0; c < copies; ++c) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            addRow(static_cast<int>(i), data[i]);
        }
    }
}

// The object's name is the item's data index, which GetCurrentValue() reads back, so spare rows
// report the same value as their originals. A row without a text is still kept, so indices in
// rows_ go on matching places in the list.
void ScrollMechanic::addRow(int item, const std::string& text) {
    eng::GameObject& obj = world().clone(*templateValues, &contentTarget->gameObject());
    obj.setName(std::to_string(item));
    obj.setActive(true);
    Row row;
    row.object = &obj;
    row.rect = obj.getComponent<eng::RectTransform>();
    if (!obj.children().empty()) {
        eng::GameObject* label = obj.children().front();
        row.text = label->getComponent<eng::Text>();
        row.textRect = label->getComponent<eng::RectTransform>();
    }
    if (row.text) {
        row.text->text = text;
    } else {
        eng::logErrorF("ScrollMechanic on '{}': the row template's first child has no text", name());
    }
    if (row.rect) {
        const auto* own = getComponent<eng::RectTransform>();
        row.rect->setSizeDelta({own ? own->size().x : 0.0f, heightTemplate});
    }
    rows_.push_back(std::move(row));
}

// Everything under the content except the template is destroyed, including objects that addRow()
// did not make.
void ScrollMechanic::clearRows() {
    for (eng::GameObject* child : contentTarget->gameObject().children()) {
        if (child != templateValues.get()) {
            world().destroy(*child);
        }
    }
    rows_.clear();
}

// A result of 0 means either item 0 or no readable row at the centre.
int ScrollMechanic::GetCurrentValue() const {
    if (currentCenter < 0 || currentCenter >= rowCount() ||
        !rows_[static_cast<std::size_t>(currentCenter)].object) {
        return 0;
    }
    const std::string& n = rows_[static_cast<std::size_t>(currentCenter)].object->name();
    int value = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    ENG_FAIL_IF_V(ec != std::errc() || end != n.data() + n.size(), 0,
                  "ScrollMechanic on '{}': row '{}' is not named by its data index", name(), n);
    return value;
}

// --- every frame

void ScrollMechanic::update() {
    const auto& input = world().system<eng::Input>();
    updateDragState(input);
    if (initTest) {
        initTest = false;
        Initialize(testData, isInfinite, 0);
    }
    if (!isInitialized || !contentTarget) {
        return;
    }
    const float py = pointerY();
    float scroll = input.scrollDelta().y;
    if (scroll == 0.0f) {
        scroll = _padScroll;
    }
    if (isInvertMouseWheel) {
        scroll = -scroll;
    }
    // A wheel turn sets isDragging too, so it is tested first; pointerDrag() would measure it from
    // an old startPosMouse.
    const bool wheel = isDragging && isCanUseMouseWheel && isInArea && scroll != 0.0f;
    if (wheel) {
        wheelMotion(scroll);
    } else if (isDragging) {
        pointerDrag(py);
    } else {
        glide();
    }
    if (isInfinite) {
        loop(py);
    }
    // Shaping needs the position after the wrap, and snap() needs the currentCenter found here.
    shapeRows();
    snap(input);
}

// A wheel turn over the list counts as a drag until a frame with neither wheel nor button. A held
// button alone starts no drag; onBeginDrag() does that.
void ScrollMechanic::updateDragState(const eng::Input& input) {
    if (input.getPointerButtonUp()) {
        isDragging = false;
    }
    if (isCanUseMouseWheel && isInArea && input.scrollDelta().y != 0.0f) {
        isDragging = true;
    } else if (!input.getPointerButton()) {
        isDragging = false;
    }
}

// The share of a movement let through beyond an end, meant for y outside 0 to max. With maxElastic
// 50, y = -25 gives 0.5, and from -50 on nothing passes.
float ScrollMechanic::resistance(float y, float max) const {
    if (y < 0.0f) {
        return clamp01(1.0f - std::abs(y) / maxElastic);
    }
    return clamp01(1.0f - std::abs(max - y) / maxElastic);
}

// The step goes into both position and inertia, so glide() carries on once the wheel stops.
bool ScrollMechanic::wheelMotion(float scroll) {
    const float step = scroll * mouseWheelSensibility;
    const float max = endPosition();
    float y = contentY();
    if (!isElastic) {
        inertia += step;
        setContentY(clamp(y + step, 0.0f, max));
        return true;
    }
    if (y < 0.0f || y > max) {
        inertia = 0.0f;
        y += step * resistance(y, max);
    } else {
        inertia += step;
        y += step;
    }
    setContentY(y);
    return true;
}

// Inertia becomes the distance still to cover this frame, so a release glides on at the pointer's
// pace. Hard mode measures from where the drag began; elastic mode moves the start values along
// each frame, so resistance applies only to the newest movement.
void ScrollMechanic::pointerDrag(float py) {
    const float delta = py - startPosMouse;
    const float max = endPosition();
    const float y = contentY();
    if (!isElastic) {
        inertia = startPosContent + delta - y;
        setContentY(clamp(startPosContent + delta, 0.0f, max));
        return;
    }
    float next = 0.0f;
    if (y < 0.0f || y > max) {
        inertia = 0.0f;
        next = startPosContent + delta * resistance(y, max);
    } else {
        inertia = startPosContent + delta - y;
        next = startPosContent + delta;
    }
    setContentY(next);
    startPosMouse = py;
    startPosContent = next;
}

// Beyond an elastic end, y = -10 with inertia -10 goes to -20 and, at maxElastic 50, inertia
// shrinks to -6. The way back is left to snap(), once inertia is below minVelocity.
void ScrollMechanic::glide() {
    const float max = endPosition();
    float y = contentY();
    if (y + inertia < 0.0f || y + inertia > max) {
        if (!isElastic) {
            setContentY(y + inertia < 0.0f ? 0.0f : max);
            inertia = 0.0f;
            return;
        }
        y += inertia;
        inertia *= resistance(y, max);
    } else {
        y += inertia;
        inertia *= 1.0f - clamp01(inertiaSense * world().time().deltaTime());
    }
    setContentY(y);
}

// Jumps by one full set of items, so the same texts stay in view. With 10 items, rows of 27 and
// middle 67.5, y = 60 becomes 330: rows 2 and 12 both carry item 9.
void ScrollMechanic::loop(float py) {
    const float length = 2.0f * heightText * static_cast<float>(countTotal);
    float y = contentY();
    if (y < middle) {
        y += length;
        hideFonts(0, countTotal);
    } else if (y > contentHeight() - 3.0f * middle) {
        y -= length;
        hideFonts(rowCount() - countTotal, rowCount());
    } else {
        return;
    }
    setContentY(y);
    // Without a new drag start, the next drag frame would undo the jump.
    startPosMouse = py;
    startPosContent = y;
}

// shapeRows() reaches only rows near the viewport, so rows left behind by a jump would keep their
// last size.
void ScrollMechanic::hideFonts(int from, int to) {
    for (int i = std::max(0, from); i < std::min(to, rowCount()); ++i) {
        if (const auto& text = rows_[static_cast<std::size_t>(i)].text) {
            text->fontSize = 0.0f;
        }
    }
}

void ScrollMechanic::shapeRows() {
    const float pitch = 2.0f * heightText;
    const float y = contentY();
    currentCenter = clamp(eng::math::roundToInt(y / pitch), 0, std::max(0, rowCount() - 1));
    // The first row not yet wholly above the viewport. At y 108, middle 67.5 and heightText 13.5
    // it is row 1, and countCheck 5 then shapes rows 1 to 6.
    const int first = eng::math::ceilToInt((y - (middle + heightText)) / pitch);
    const int from = std::max(0, first);
    const int to = std::min(rowCount(), first + countCheck + 1);
    const float range = middle - padding;
    for (int i = from; i < to; ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        if (!row.rect || !row.text) {
            continue;
        }
        // d is the distance from the centre line, positive above it; c is closeness, 1 at the
        // centre and 0 from range outwards. With range 67.5, d = 27 gives 0.6.
        const float d = middle + y + row.rect->anchoredPosition().y;
        const float c = range != 0.0f ? clamp01(1.0f - std::abs(d) / range) : 0.0f;
        if (row.textRect) {
            const float shift = curveShift.evaluate(1.0f - c);
            // Only the label moves: the row's own position is what d and snap() are measured from.
            glm::vec2 at = row.textRect->anchoredPosition();
            at.y = d > 0.0f ? -shift * shiftUp : shift * shiftDown;
            row.textRect->setAnchoredPosition(at);
        }
        row.text->fontSize = maxFontSize * curve.evaluate(c);
        row.text->setAlpha(colorPad < 1.0f ? clamp01((c - colorPad) / (1.0f - colorPad)) : 0.0f);
    }
}

void ScrollMechanic::snap(const eng::Input& input) {
    if (std::abs(inertia) >= minVelocity || input.getPointerButton() || rows_.empty()) {
        return;
    }
    const Row& centre = rows_[static_cast<std::size_t>(currentCenter)];
    if (!centre.rect) {
        return;
    }
    inertia = 0.0f;
    const float y = contentY();
    const float target = -centre.rect->anchoredPosition().y - middle;
    // The clamp stops a long frame from overshooting. At speedLerp 5, a frame of 0.02 s closes a
    // tenth of the gap.
    setContentY(y + (target - y) * clamp01(speedLerp * world().time().deltaTime()));
}

// --- pointer

float ScrollMechanic::pointerY() const {
    if (!camera || !targetCanvas || camera->pixelHeight <= 0) {
        return 0.0f;
    }
    const float pixels = world().system<eng::Input>().pointerPosition().y;
    // Pixels become canvas units to match content y: pixel 540 of 1080 on a canvas 800 high is
    // 400.
    return pixels / static_cast<float>(camera->pixelHeight) * targetCanvas->size().y;
}

void ScrollMechanic::onBeginDrag(const eng::PointerEventData& e) {
    (void)e;
    isDragging = true;
    startPosMouse = pointerY();
    startPosContent = contentY();
}

void ScrollMechanic::onDrop(const eng::PointerEventData& e) {
    (void)e;
    isDragging = false;
}

void ScrollMechanic::onPointerEnter(const eng::PointerEventData& e) {
    (void)e;
    isInArea = true;
}

void ScrollMechanic::onPointerExit(const eng::PointerEventData& e) {
    (void)e;
    isInArea = false;
}

void ScrollMechanic::onGUI() {
    const eng::GuiEvent& e = world().system<eng::Gui>().currentEvent();
    _padScroll = e.type == eng::GuiEventType::ScrollWheel ? touchpadSensibility * (e.delta.y / -10.0f) : 0.0f;
}

// --- content

float ScrollMechanic::contentY() const {
    return contentTarget ? contentTarget->anchoredPosition().y : 0.0f;
}

void ScrollMechanic::setContentY(float y) {
    if (!contentTarget) {
        return;
    }
    glm::vec2 at = contentTarget->anchoredPosition();
    at.y = y;
    contentTarget->setAnchoredPosition(at);
}

float ScrollMechanic::contentHeight() const {
    return contentTarget ? contentTarget->size().y : 0.0f;
}

// The y that centres the last row: 10 rows of 27 in a viewport of 135 make a content of 378 and an
// end of 243.
float ScrollMechanic::endPosition() const {
    return contentHeight() - 2.0f * middle;
}
