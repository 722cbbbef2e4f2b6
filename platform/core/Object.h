#pragma once

#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace eng {

// Base of everything a handle can point at: objects and components.
class Object {
public:
    Object() : anchor_(Anchor::acquire(new Anchor{this, 0})) {}
    Object(const Object& o) : Object() { (void)o; }
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { kill(); }

    Anchor* anchor() const { return anchor_; }
    bool destroyed() const { return anchor_ == nullptr || anchor_->target == nullptr; }

protected:
    // Every handle reads empty from here on.
    void kill() {
        if (!anchor_) {
            return;
        }
        anchor_->target = nullptr;
        Anchor::release(anchor_);
        anchor_ = nullptr;
    }

private:
    Anchor* anchor_;
};

} // namespace eng
