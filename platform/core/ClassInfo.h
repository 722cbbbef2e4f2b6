#pragma once

#include "platform/core/Arg.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Routine;

// Which engine steps a class overrides; only those classes are put on the per-step dispatch lists.
struct HookSet {
    bool update = false;
    bool lateUpdate = false;
    bool fixedUpdate = false;
    bool onGUI = false;
};

// A method callable by its text: plain calls run it; a method returning a routine is started as one.
struct MethodInfo {
    std::string name;
    bool takesArg = false;
    bool isRoutine = false;
    std::function<void(Component&, const Arg&)> call;
    std::function<Routine(Component&, const Arg&)> routine;
    std::any member; // the bound member pointer, so a call by member pointer finds its registered name
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Per-class table, built once from the class's bindMethods, chained to its base class.
class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* parent);

    const std::string& name() const { return name_; }
    const ClassInfo* parent() const { return parent_; }
    std::uint32_t id() const { return id_; }
    const HookSet& hooks() const { return hooks_; }

    // Searches this class, then its bases.
    const MethodInfo* findMethod(std::string_view name) const;
    // Searches this class, then its bases, for the entry bound to this member pointer.
    template <class M>
    requires std::is_member_function_pointer_v<M>
    const MethodInfo* findMethod(M member) const;
    bool isA(const ClassInfo& other) const;
    // This class and every base, nearest first.
    const std::vector<const ClassInfo*>& lineage() const { return lineage_; }

    static std::uint32_t classCount();

    template <class Self, class Base> static const ClassInfo& make(const char* name);

    void addMethod(MethodInfo m);
    HookSet& mutableHooks() { return hooks_; }

private:
    std::string name_;
    const ClassInfo* parent_;
    std::uint32_t id_;
    HookSet hooks_;
    std::unordered_map<std::string, MethodInfo, StringHash, std::equal_to<>> methods_;
    std::vector<const ClassInfo*> lineage_;
};

template <class M>
requires std::is_member_function_pointer_v<M>
const MethodInfo* ClassInfo::findMethod(M member) const {
    for (const ClassInfo* c = this; c; c = c->parent_) {
        for (const auto& [name, m] : c->methods_) {
            const M* bound = std::any_cast<M>(&m.member);
            if (bound && *bound == member) {
                return &m;
            }
        }
    }
    return nullptr;
}

} // namespace eng
