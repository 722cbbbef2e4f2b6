#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// Named values a component reports for the state file, in the order it writes them. The runner turns them
// into text; the engine keeps no format of its own.
class StateWriter {
public:
    using Value = std::variant<bool, long long, double, std::string, glm::vec3>;
    using Entry = std::pair<std::string, Value>;

    void write(std::string_view name, bool v);
    void write(std::string_view name, int v);
    void write(std::string_view name, float v);
    void write(std::string_view name, std::string_view v);
    void write(std::string_view name, const char* v) { write(name, std::string_view(v)); }
    void write(std::string_view name, const glm::vec3& v);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    void add(std::string_view name, Value v);

    std::vector<Entry> entries_;
};

} // namespace eng
