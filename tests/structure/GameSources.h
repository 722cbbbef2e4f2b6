#pragma once
// What the structure tests read: the source tree and the game's own source files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace structure {

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source tree, which the test build hands over; empty (with a failure) when it is not set.
inline std::filesystem::path sourceRoot() {
    const char* root = std::getenv("QUELLARY_SOURCE_DIR");
    if (!root || !*root) {
        ADD_FAILURE() << "QUELLARY_SOURCE_DIR is set by the test build";
        return {};
    }
    return root;
}

// Every .cpp and .h of the game: each top folder but the engine, the build and the tooling, so a new game
// folder is read without being listed.
inline std::vector<std::filesystem::path> gameSources(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const std::set<std::string> notGame = {"platform", "tests", "bench",   "fuzz",
                                           "build",    "docs",  "scripts", "cmake"};
    std::vector<fs::path> files;
    for (const auto& top : fs::directory_iterator(root)) {
        const std::string folder = top.path().filename().string();
        if (!top.is_directory() || folder.starts_with('.') || notGame.count(folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h") {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

} // namespace structure
