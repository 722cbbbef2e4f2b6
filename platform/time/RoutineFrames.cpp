#include "platform/time/Routine.h"

#include <array>
#include <new>

namespace eng {

namespace {

// Routine frames by size class of 64 bytes; a freed frame waits on its class's list for the next routine
// of that size. Larger frames than the classes hold go to the heap each time.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    std::array<FreeFrame*, kClasses> free{};
    ~FramePool() {
        for (FreeFrame*& head : free) {
            while (head) {
                ::operator delete(std::exchange(head, head->next));
            }
        }
    }
};

// Routines run on their world's thread: one pool a thread.
FramePool& pool() {
    thread_local FramePool p;
    return p;
}

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        return ::operator new(size);
    }
    FreeFrame*& head = pool().free[c];
    if (!head) {
        return ::operator new((c + 1) * kGrain);
    }
    return std::exchange(head, head->next);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = pool().free[c];
    head = new (frame) FreeFrame{head};
}

} // namespace eng
