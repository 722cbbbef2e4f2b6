#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

// An event wired in the scene (a button's click, a slider's change, a component's result hook).
// Scene-bound listeners name a target component and one of its methods by text, with an optional fixed
// argument (otherwise the event's own argument, if any, is passed). Run-time listeners are callables.
// removeAllListeners() drops the run-time ones only, as scene wiring is not the code's to remove.
template <class... A> class SceneEvent {
    static_assert(sizeof...(A) <= 1, "scene events carry at most one argument");

public:
    struct Binding {
        Ref<Component> target;
        std::string method;
        Arg fixed;
    };

    void bind(Component& target, std::string method, Arg fixed = {}) {
        bindings_.push_back({Ref<Component>(&target), std::move(method), std::move(fixed)});
    }
    std::size_t addListener(std::function<void(A...)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void removeListener(std::size_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    const std::vector<Binding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Scene-bound listeners first, in wiring order, then run-time listeners; a gone target is skipped.
    void invoke(A... args) {
        std::vector<Binding> bound = bindings_;
        for (auto& b : bound) {
            Component* c = b.target.get();
            if (!c) {
                continue;
            }
            c->callMethod(b.method, argFor(b.fixed, args...));
        }
        auto runtime = listeners_;
        for (auto& l : runtime) {
            l.second(args...);
        }
    }

private:
    static Arg argFor(const Arg& fixed, A... args) {
        if constexpr (sizeof...(A) == 1) {
            if (std::holds_alternative<std::monostate>(fixed)) {
                return Arg(args...);
            }
        }
        return fixed;
    }

    std::vector<Binding> bindings_;
    std::vector<std::pair<std::size_t, std::function<void(A...)>>> listeners_;
    std::size_t nextId_ = 1;
};

} // namespace eng
