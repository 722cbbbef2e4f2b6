#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <variant>

namespace eng {

class GameObject;

// The one argument a method called by name may take: a message argument, a listener's fixed argument.
using Arg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

namespace detail {

// Converts an argument to a parameter type; numbers convert into each other, anything missing is the default.
template <class P> P fromArg(const Arg& a) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&a)) {
            return *b;
        }
        if (auto* i = std::get_if<int>(&a)) {
            return *i != 0;
        }
        return false;
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* i = std::get_if<int>(&a)) {
            return *i;
        }
        if (auto* f = std::get_if<float>(&a)) {
            return static_cast<int>(*f);
        }
        if (auto* b = std::get_if<bool>(&a)) {
            return *b ? 1 : 0;
        }
        return 0;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&a)) {
            return *f;
        }
        if (auto* i = std::get_if<int>(&a)) {
            return static_cast<float>(*i);
        }
        return 0.f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) {
            return *s;
        }
        return {};
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        if (auto* r = std::get_if<Ref<GameObject>>(&a)) {
            return r->get();
        }
        return nullptr;
    } else {
        static_assert(sizeof(T) == 0, "unsupported parameter type for a method called by name");
    }
}

} // namespace detail
} // namespace eng
