/*
 * Keeps one record per component class, linked to its base class, and answers method look-ups and
 * base-class tests by walking that chain from the derived end. Hooks are copied from the parent at
 * construction, so the parent's record must be complete before a child's is made.
 */
#include "platform/core/ClassInfo.h"

namespace eng {

namespace {
std::uint32_t g_classCount = 0;
}

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent)
    : name_(std::move(name)), parent_(parent), id_(g_classCount++) {
    if (parent_) {
        hooks_ = parent_->hooks_;
    }
    for (const ClassInfo* c = this; c; c = c->parent_) {
        lineage_.push_back(c);
    }
}

std::uint32_t ClassInfo::classCount() { return g_classCount; }

const MethodInfo* ClassInfo::findMethod(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_) {
        auto it = c->methods_.find(name);
        if (it != c->methods_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent_) {
        if (c == &other) {
            return true;
        }
    }
    return false;
}

void ClassInfo::addMethod(MethodInfo m) {
    // The key is copied before m is moved away. Binding a name twice in one class keeps the later
    // entry.
    std::string key = m.name;
    methods_.insert_or_assign(std::move(key), std::move(m));
}

} // namespace eng
