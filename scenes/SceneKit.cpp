/*
 * Creates named objects in a world, adds at most one component to each and returns a reference for
 * the caller to finish setting up. Hidden objects, boxes and cameras go through place, which sets
 * the local position; canvases and UI parts are created directly, so their position is left as the
 * world made it.
 */
#include "scenes/SceneKit.h"

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace scenes {

eng::GameObject& place(eng::World& w, eng::GameObject* parent, const std::string& name, glm::vec3 local) {
    eng::GameObject& obj = w.createObject(name, parent);
    obj.transform().setLocalPosition(local);
    return obj;
}

eng::GameObject& placeHidden(eng::World& w, eng::GameObject* parent, const std::string& name,
                             glm::vec3 local) {
    eng::GameObject& obj = place(w, parent, name, local);
    // Switched off before it is returned, so components the caller adds land on an object that is
    // already inactive.
    obj.setActive(false);
    return obj;
}

eng::BoxCollider& solidBox(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 local,
                           glm::vec3 size, eng::NavArea area) {
    auto& box = place(w, &parent, name, local).addComponent<eng::BoxCollider>();
    box.size = size;
    box.navArea = area;
    return box;
}

eng::BoxCollider& triggerBox(eng::World& w, eng::GameObject& parent, const std::string& name, glm::vec3 local,
                             glm::vec3 size, const std::string& tag) {
    eng::GameObject& obj = place(w, &parent, name, local);
    obj.setTag(tag);
    auto& box = obj.addComponent<eng::BoxCollider>();
    box.size = size;
    // Unlike solidBox, this sets no navigation area, so the collider keeps its default one.
    box.isTrigger = true;
    return box;
}

eng::Camera& camera(eng::World& w, eng::GameObject* parent, const std::string& name, glm::vec3 local) {
    return place(w, parent, name, local).addComponent<eng::Camera>();
}

// Takes no parent, so each canvas is a root object; UI parts are then hung under its game object.
eng::Canvas& canvas(eng::World& w, const std::string& name, int sortOrder) {
    auto& c = w.createObject(name).addComponent<eng::Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

eng::Text& label(eng::World& w, eng::GameObject& parent, const std::string& name, const std::string& text) {
    auto& t = w.createObject(name, &parent).addComponent<eng::Text>();
    t.text = text;
    return t;
}

eng::Image& image(eng::World& w, eng::GameObject& parent, const std::string& name,
                  const std::string& sprite) {
    auto& i = w.createObject(name, &parent).addComponent<eng::Image>();
    i.sprite = sprite;
    return i;
}

// Comes back with no click handler; the caller binds onClick.
eng::Button& button(eng::World& w, eng::GameObject& parent, const std::string& name) {
    return w.createObject(name, &parent).addComponent<eng::Button>();
}

} // namespace scenes
