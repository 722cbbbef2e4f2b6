#pragma once

#include "platform/core/Component.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace eng {

// A code event: multicast callbacks with arguments. add() returns a token for remove(); a component-bound
// listener can also be removed by (component, method), and is skipped once its component is gone.
template <class... A> class Event {
public:
    using Token = std::uint64_t;
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;

    Token add(std::function<void(A...)> fn) {
        Token t = next_++;
        listeners_.push_back({t, std::move(fn), {}, Key{}, false});
        return t;
    }
    template <class T> Token add(T& target, void (T::*method)(A...)) {
        Token t = next_++;
        Ref<Component> ref(&target);
        listeners_.push_back({t, [&target, method](A... a) { (target.*method)(a...); }, ref,
                              methodKey(method), true});
        return t;
    }
    // Removing an absent listener does nothing.
    void remove(Token t) {
        std::erase_if(listeners_, [t](const Listener& l) { return l.token == t; });
    }
    template <class T> void remove(T& target, void (T::*method)(A...)) {
        const Key key = methodKey(method);
        // Only the first match goes, as one add is undone by one remove.
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->bound && it->target.get() == &target && it->key == key) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    // Listeners added while raising wait for the next raise; removed ones are not called.
    void raise(A... args) {
        std::vector<Listener> snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.bound && !l.target) {
                continue;
            }
            bool present = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&](const Listener& x) { return x.token == l.token; });
            if (present) {
                l.fn(args...);
            }
        }
    }

private:
    struct Listener {
        Token token;
        std::function<void(A...)> fn;
        Ref<Component> target;
        Key key;
        bool bound;
    };
    // Member function pointers of one signature compare by their bytes.
    template <class M> static Key methodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    std::vector<Listener> listeners_;
    Token next_ = 1;
};

} // namespace eng
