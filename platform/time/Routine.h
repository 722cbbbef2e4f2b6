#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

// What a routine waits for at its current suspension.
struct WaitRequest {
    enum class Kind : std::uint8_t { NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> until;
};

// Return type of a routine (a C++20 coroutine). Start it with Component::startRoutine; it runs synchronously
// up to its first wait, then the world resumes it.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a pool of kept blocks, so starting a routine in play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    void destroy() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await nextFrame();  co_await waitSeconds(2.f);  co_await waitRealSeconds(1.f);  co_await
// waitUntil(pred);
inline detail::WaitAwaiter nextFrame() {
    return {{WaitRequest::Kind::NextFrame, 0.0, {}}};
}
inline detail::WaitAwaiter waitSeconds(double s) {
    return {{WaitRequest::Kind::ScaledSeconds, s, {}}};
}
inline detail::WaitAwaiter waitRealSeconds(double s) {
    return {{WaitRequest::Kind::RealSeconds, s, {}}};
}
// g++ 12 destroys a temporary written inside a co_await operand twice. A condition that owns anything (a
// handle, a string) must therefore be named in a local variable first; a temporary condition may only hold
// references or plain values.
template <class F> void checkConditionOperand() {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name a wait condition that owns data in a local variable before co_await");
}

template <class F> detail::WaitAwaiter waitUntil(F&& pred) {
    checkConditionOperand<F>();
    return {{WaitRequest::Kind::Until, 0.0, std::function<bool()>(std::forward<F>(pred))}};
}

// Names a started routine; 0 is "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace eng
