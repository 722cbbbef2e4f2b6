#pragma once

#include <filesystem>

namespace eng {
class World;
}

namespace app {

// Writes the end-of-run state as JSON (described in the README); false when the file cannot be written.
bool writeStateFile(const std::filesystem::path& file, eng::World& world);

} // namespace app
