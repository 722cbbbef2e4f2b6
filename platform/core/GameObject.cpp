/*
 * Changes an object's layer, active flag and components, and tells the world so that it can react.
 * Messages go the other way, from the object to its components by method name. A dying object
 * still records its active flag, but no refresh follows.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    // Layer 32 or -1 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        logErrorF("GameObject '{}': layer {} is outside 0..31; kept {}", name_, layer, layer_);
        return;
    }
    if (layer != layer_) {
        layer_ = layer;
        world_->markMoved(*this); // watchers (physics filters by layer) look at the object again
    }
}

const std::string& GameObject::sceneName() const {
    return world_->sceneNameOf(scene_);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || dying_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    world_->refreshSubtree(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& comp = *c;
    // The owner is set before the world sees the component, whose world() and name() depend on it.
    comp.owner_ = this;
    components_.push_back(std::move(c));
    world_->registerComponent(comp);
    // While buildDepth_ is above 0, the component is registered but not refreshed here.
    if (world_->buildDepth_ == 0) {
        world_->refreshComponent(comp);
    }
}

int GameObject::deliverMessage(std::string_view method, const Arg& arg) {
    int delivered = 0;
    // Receivers may add components while we deliver: walk by index over the ones present now.
    const std::size_t n = components_.size();
    // The second test covers a list that shrinks: with n = 3 and one component removed during
    // delivery, the walk ends at index 2.
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->dying_ || !c->hasMethod(method)) {
            continue;
        }
        c->callMethod(method, arg);
        // Counts components that have the method, even if a routine it names was refused, so
        // sendMessage reports only a missing receiver.
        ++delivered;
    }
    return delivered;
}

void GameObject::sendMessage(std::string_view method, const Arg& arg, bool requireReceiver) {
    if (deliverMessage(method, arg) == 0 && requireReceiver) {
        logErrorF("SendMessage {} has no receiver on '{}'", method, name_);
    }
}

} // namespace eng
