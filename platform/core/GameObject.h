#pragma once

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class World;

namespace detail {
// A component as T, or null. Classes with their own ENG_CLASS are told by their class record, a walk of a few
// pointers; dynamic_cast (a string compare per level across libraries) is left for classes without one.
template <class T> T* componentAs(Component* c) {
    if constexpr (requires { typename T::SelfClass; }) {
        if constexpr (std::is_same_v<typename T::SelfClass, T>) {
            return c->getClass().isA(T::staticClass()) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

// Options of the own-object and hierarchy component look-ups.
enum class Include { ActiveOnly, Inactive };

// A scene object: name, tag, layer, own active flag, parent and ordered children, transform, ordered
// components.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides; runs the enable/disable steps of the subtree inside the call.
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    const std::string& sceneName() const;
    bool survivesLoads() const { return survivesLoads_; }
    bool destroying() const { return dying_; }
    std::uint64_t creationIndex() const { return seq_; }

    // Adds a component; on an active object its created and enabled steps run inside the call.
    template <class T, class... A> T& addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (auto& c : components_) {
            if (auto* t = detail::componentAs<T>(c.get()); t && !c->dying_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        forEachComponent<T>([&out](T& t) { out.push_back(&t); });
        return out;
    }
    // Calls fn on each live component that is a T, in component order, without making a list.
    template <class T, class F> void forEachComponent(F&& fn) const {
        for (auto& c : components_) {
            if (auto* t = detail::componentAs<T>(c.get()); t && !c->dying_) {
                fn(*t);
            }
        }
    }
    // Self first, then children depth first.
    template <class T> T* getComponentInChildren(Include inc = Include::ActiveOnly) const {
        T* found = nullptr;
        visit(inc, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(Include inc = Include::ActiveOnly) const {
        std::vector<T*> out;
        visit(inc, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }
    // Self first, then each parent.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    // Calls the named method on every component that has it, synchronously, in component order.
    void sendMessage(std::string_view method, const Arg& arg = {}, bool requireReceiver = true);

    // Engine internals.
    struct Internal;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend struct Internal;

    void attach(std::unique_ptr<Component> c);
    int deliverMessage(std::string_view method, const Arg& arg);
    // Pre-order walk; fn returns false to stop. Inactive subtrees are skipped with Include::ActiveOnly.
    template <class F> bool visit(Include inc, F&& fn) const {
        if (inc == Include::ActiveOnly && !activeInHierarchy_) {
            return true;
        }
        if (!fn(*this)) {
            return false;
        }
        for (GameObject* c : children_) {
            if (!c->visit(inc, fn)) {
                return false;
            }
        }
        return true;
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool survivesLoads_ = false;
    bool dying_ = false;         // it or an ancestor is to be destroyed at the end of the frame
    bool destroyQueued_ = false; // destroy asked for this object itself
    bool gone_ = false;          // its destroy steps ran; freed at the end of the flush
    bool watched_ = false;       // a subsystem wants to hear of transform changes
    bool inDirtyList_ = false;
    std::uint64_t markedPass_ = 0; // the moved-object pass that last walked this subtree
    std::uint32_t scene_ = 0;
    std::uint64_t seq_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T> T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

} // namespace eng
