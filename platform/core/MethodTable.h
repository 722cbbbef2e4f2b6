#pragma once

#include "platform/core/ClassInfo.h"
#include "platform/time/Routine.h"

#include <type_traits>

namespace eng {

// What a class's `static void bindMethods(MethodTable<Self>& t)` fills, a method under its own name:
//     ENG_BIND(t, CelebrationFunction);
// or, where the name differs from the method's, `t.bind("Name", &Self::method)`.
// Methods take no argument or one of: bool, int, float, std::string, GameObject*.
template <class Self> class MethodTable {
public:
    explicit MethodTable(ClassInfo& info) : info_(info) {}

    // C may be a base of Self, because the address of an inherited method has the base's type.
    template <class C, class R, class... P>
        requires std::is_base_of_v<C, Self> && (sizeof...(P) <= 1)
    void bind(std::string name, R (C::*method)(P...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.takesArg = sizeof...(P) == 1;
        // Stored with its exact type, which ClassInfo::findMethod needs: its any_cast matches only
        // the same pointer type.
        m.member = method;
        // Only one of routine and call is filled, so callers must test isRoutine before using
        // either.
        if constexpr (std::is_same_v<R, Routine>) {
            m.isRoutine = true;
            m.routine = [method](Component& c, const Arg& a) -> Routine {
                // The cast holds because an entry is found through the component's own class
                // chain, so the component is a Self or derives from it.
                return callWith(static_cast<Self&>(c), method, a);
            };
        } else {
            m.call = [method](Component& c, const Arg& a) { (void)callWith(static_cast<Self&>(c), method, a); };
        }
        info_.addMethod(std::move(m));
    }

    // One name for an overloaded pair: a call without an argument reaches `bare`, a call with one reaches
    // `withArg` (a scene's button that passes an index, a delayed call that passes none).
    template <class C1, class C2, class R1, class R2, class P>
        requires std::is_base_of_v<C1, Self> && std::is_base_of_v<C2, Self> &&
                 (!std::is_same_v<R1, Routine>) && (!std::is_same_v<R2, Routine>)
    void bindOverloads(std::string name, R1 (C1::*bare)(), R2 (C2::*withArg)(P)) {
        MethodInfo m;
        m.name = std::move(name);
        m.takesArg = true;
        m.call = [bare, withArg](Component& c, const Arg& a) {
            Self& self = static_cast<Self&>(c);
            // The kind of argument alone decides. With P = float, an Arg holding int 3 calls
            // withArg(3.f), while an empty Arg calls bare.
            if (std::holds_alternative<std::monostate>(a)) {
                (void)(self.*bare)();
            } else {
                (void)(self.*withArg)(detail::fromArg<P>(a));
            }
        };
        info_.addMethod(std::move(m));
    }

private:
    // An argument that does not fit never fails the call; fromArg converts or falls back to a
    // default. For an int parameter, 2.9f arrives as 2 and a string as 0.
    template <class C, class R, class... P> static R callWith(Self& self, R (C::*method)(P...), const Arg& a) {
        if constexpr (sizeof...(P) == 0) {
            (void)a;
            return (self.*method)();
        } else {
            // The pack holds exactly one type here, as bind allows at most one parameter.
            return (self.*method)(detail::fromArg<P...>(a));
        }
    }

    ClassInfo& info_;
};

template <class Self, class Base> const ClassInfo& ClassInfo::make(const char* name) {
    // Base::staticClass() is evaluated first, so the base's hooks and methods are in place before
    // this record copies its hooks.
    static ClassInfo info(name, &Base::staticClass());
    HookSet& h = info.mutableHooks();
    // The type of &Self::update names the class that declares it, and so stays a Component pointer
    // until some class in the chain overrides the hook. If A overrides update and B derives from
    // A, &B::update is of type void (A::*)(), and B counts as updating. The flag inherited from
    // the base is kept.
    h.update = h.update || !std::is_same_v<decltype(&Self::update), void (Component::*)()>;
    h.lateUpdate = h.lateUpdate || !std::is_same_v<decltype(&Self::lateUpdate), void (Component::*)()>;
    h.fixedUpdate = h.fixedUpdate || !std::is_same_v<decltype(&Self::fixedUpdate), void (Component::*)()>;
    h.onGUI = h.onGUI || !std::is_same_v<decltype(&Self::onGUI), void (Component::*)()>;
    // bindMethods is optional. One inherited from a base takes that base's table type and does not
    // match here; the base's methods are still found through the parent chain.
    if constexpr (requires(MethodTable<Self>& t) { Self::bindMethods(t); }) {
        MethodTable<Self> table(info);
        Self::bindMethods(table);
    }
    return info;
}

} // namespace eng

// Binds `method` of the class whose bindMethods this is under the method's own name, written once.
#define ENG_BIND(table, method) (table).bind(#method, &SelfClass::method)

// Put first in the body of every component class: registers the class, its hooks and its methods by name.
#define ENG_CLASS(Self, Base)                                                                                 \
public:                                                                                                       \
    using Super = Base;                                                                                       \
    using SelfClass = Self;                                                                                   \
    static const ::eng::ClassInfo& staticClass() {                                                            \
        static const ::eng::ClassInfo& info = ::eng::ClassInfo::make<Self, Base>(#Self);                      \
        return info;                                                                                          \
    }                                                                                                         \
    const ::eng::ClassInfo& getClass() const override { return staticClass(); }                               \
    std::unique_ptr<::eng::Component> cloneComponent() const override {                                       \
        return ::eng::detail::cloneOf<Self>(*this);                                                           \
    }                                                                                                         \
                                                                                                              \
public:
