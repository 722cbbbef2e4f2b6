#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// An environment change for the child: a value to set, or nullopt to unset.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

// The built runner: $QUELLARY_BIN_DIR/app/quellary.
std::filesystem::path runnerPath();
// The source tree (roads and other data the runner is pointed at).
std::filesystem::path sourceRoot();

// Runs the runner with these arguments in `workDir`, waits for it and returns its exit code and output.
RunResult runRunner(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                    const std::vector<EnvChange>& env = {});

std::string readText(const std::filesystem::path& file);
std::vector<std::string> lines(const std::string& text);

// What a road test asks of the runner: a scene (the first scene when empty), a road of scenes/roads (none
// when empty), a play time as the runner's --seconds takes it, and a services file below the source tree
// (none when empty).
struct RoadRun {
    std::string scene;
    std::string road;
    std::string seconds;
    bool warningsAllowed = false; // the run must log no error either way
    std::string services{};
};

// A state file's objects: the active object at `path` (null when it is not shown), whether it is shown, and
// what its component `cls` wrote (null when either is missing).
const nlohmann::json* findObject(const nlohmann::json& state, std::string_view path);
bool shown(const nlohmann::json& state, std::string_view path);
// The first active object whose path is `name` or ends in "/" + `name`: for objects below a holder whose
// path differs from level to level.
const nlohmann::json* findNamed(const nlohmann::json& state, std::string_view name);
nlohmann::json component(const nlohmann::json& state, std::string_view path, std::string_view cls);
// What the one active object with a component `cls` wrote; null when none or several have one.
nlohmann::json onlyComponent(const nlohmann::json& state, std::string_view cls);
// Every active object with a component `cls`, in the state file's order.
std::vector<const nlohmann::json*> objectsWith(const nlohmann::json& state, std::string_view cls);

// The seeds a road test plays its road with: a road holds whatever the level's random choices are.
inline auto roadSeeds(unsigned count = 20) {
    return ::testing::Range(0u, count);
}

// A scratch folder per test, where the runner runs and writes its store and state; the runner must be built.
class RunnerScratch : public ::testing::Test {
protected:
    RunnerScratch();
    ~RunnerScratch() override;
    void SetUp() override;
    // Writes these saved ints into the scratch store (made when missing) and saves it.
    void writeInts(std::initializer_list<std::pair<const char*, int>> values);
    // Plays the road with this seed on the scratch store and returns its state file, once the run ended with
    // exit code 0 and logged no error (nor a warning, unless the run allows them). `output`, when given,
    // receives the run's stderr followed by its stdout.
    nlohmann::json playRoad(const RoadRun& run, unsigned seed, std::string* output = nullptr);

    std::filesystem::path dir;
    std::filesystem::path store;
    std::filesystem::path state;
};

} // namespace e2e
