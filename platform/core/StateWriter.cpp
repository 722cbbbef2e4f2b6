/*
 * Appends named values to a list in call order, widening int to long long and float to double so
 * five stored kinds cover every overload.
 */
#include "platform/core/StateWriter.h"

namespace eng {

void StateWriter::write(std::string_view name, bool v) {
    add(name, v);
}

void StateWriter::write(std::string_view name, int v) {
    add(name, static_cast<long long>(v));
}

void StateWriter::write(std::string_view name, float v) {
    add(name, static_cast<double>(v));
}

void StateWriter::write(std::string_view name, std::string_view v) {
    add(name, std::string(v));
}

void StateWriter::write(std::string_view name, const glm::vec3& v) {
    add(name, v);
}

// A repeated name is appended as a second entry; nothing is merged or replaced.
void StateWriter::add(std::string_view name, Value v) {
    entries_.emplace_back(std::string(name), std::move(v));
}

} // namespace eng
