#pragma once

#include <filesystem>
#include <string>

namespace eng {
class World;
}

namespace app {

// Writes the end-of-run state as JSON (described in the README) to a temporary file beside `file`, then
// renames it over `file`: a write that fails part-way leaves the previous file as it was. Returns why it
// failed, or "" when the file was written.
std::string writeStateFile(const std::filesystem::path& file, eng::World& world);

} // namespace app
