/*
 * Gives UI tests a ready canvas and a component that records pointer hooks. The fixture builds an
 * 800 x 600 canvas root in the world it inherits, and uiObject() hangs rectangles under it or
 * under another object. A test puts PointerProbe on such objects and reads back the order of
 * hooks, across several probes if they share one journal.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

// A canvas root with a rectangle, and helpers to hang UI objects under it.
class UiTest : public testing_support::WorldTest {
protected:
    UiTest() : canvasObj(world.createObject("Canvas")) {
        canvas = &canvasObj.addComponent<eng::Canvas>();
        auto& r = canvasObj.addComponent<eng::RectTransform>();
        r.setSizeDelta({800.0f, 600.0f});
    }

    // A null parent means the canvas. `size` is set as the size delta, so it equals the real size
    // only while the anchors coincide; stretched anchors add the parent's span.
    eng::GameObject& uiObject(const std::string& name, eng::GameObject* parent = nullptr,
                              glm::vec2 size = {100.0f, 100.0f}) {
        auto& o = world.createObject(name, parent ? parent : &canvasObj);
        o.addComponent<eng::RectTransform>().setSizeDelta(size);
        return o;
    }

    eng::GameObject& canvasObj;
    // Points at the component on canvasObj; the world owns both.
    eng::Canvas* canvas = nullptr;
};

// Records the pointer hooks it receives as "<tag>.<hook>".
class PointerProbe : public eng::Component, public eng::PointerHandler {
    ENG_CLASS(PointerProbe, eng::Component)

    std::vector<std::string>* journal = nullptr;
    std::string tag;
    std::vector<eng::PointerEventData> seen;

    void onPointerDown(const eng::PointerEventData& e) override { note("down", e); }
    void onPointerUp(const eng::PointerEventData& e) override { note("up", e); }
    void onPointerClick(const eng::PointerEventData& e) override { note("click", e); }
    void onPointerEnter(const eng::PointerEventData& e) override { note("enter", e); }
    void onPointerExit(const eng::PointerEventData& e) override { note("exit", e); }
    void onBeginDrag(const eng::PointerEventData& e) override { note("begin", e); }
    void onDrag(const eng::PointerEventData& e) override { note("drag", e); }
    void onEndDrag(const eng::PointerEventData& e) override { note("end", e); }
    void onDrop(const eng::PointerEventData& e) override { note("drop", e); }

private:
    // The event is copied, so a test can inspect it after dispatch. The journal is optional:
    // without one, `seen` still fills.
    void note(const char* what, const eng::PointerEventData& e) {
        seen.push_back(e);
        if (journal) {
            journal->push_back(tag + "." + what);
        }
    }
};
