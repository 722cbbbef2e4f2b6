#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

namespace eng {

class Object;

// Shared between an object and every handle to it. The object clears `target` when it dies, so a handle reads
// empty from then on; the anchor itself lives until the last handle lets go.
struct Anchor {
    Object* target = nullptr;
    std::uint32_t refs = 0;

    static Anchor* acquire(Anchor* a) {
        if (a) {
            ++a->refs;
        }
        return a;
    }
    static void release(Anchor* a) {
        if (a && --a->refs == 0) {
            delete a;
        }
    }
};

// Weak handle to an object or component. Empty once the target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(Anchor::acquire(target ? target->anchor() : nullptr)) {}
    Ref(const Ref& o) : anchor_(Anchor::acquire(o.anchor_)) {}
    Ref(Ref&& o) noexcept : anchor_(std::exchange(o.anchor_, nullptr)) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : anchor_(Anchor::acquire(o.anchor())) {}
    ~Ref() { Anchor::release(anchor_); }

    Ref& operator=(const Ref& o) {
        Anchor* a = Anchor::acquire(o.anchor_);
        Anchor::release(anchor_);
        anchor_ = a;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Anchor::release(anchor_);
            anchor_ = std::exchange(o.anchor_, nullptr);
        }
        return *this;
    }

    T* get() const { return anchor_ ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { *this = Ref(); }

    // Same target (two empty handles are equal; a handle to a destroyed target equals an empty one).
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Down-cast; empty when the target is not a U.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    Anchor* anchor() const { return anchor_; }

private:
    Anchor* anchor_ = nullptr;
};

} // namespace eng
