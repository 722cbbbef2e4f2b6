// The runner: boots the build's first scene (or --scene), plays an input script and runs frames of 1/60 s.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr float kFrameDelta = 1.f / 60.f;
constexpr int kBadArguments = 2;

struct Options {
    std::optional<std::uint32_t> seed;
    std::string store;
    std::string services;
    std::string input;
    std::string scene;
    std::string stateOut;
    double seconds = 10.0;
    std::optional<long long> frames;
    bool realtime = false;
    bool quiet = false;
};

// A runner error is one line on stderr, whatever --quiet says.
int fail(const std::string& line, int code = kBadArguments) {
    fmt::print(stderr, "quellary: {}\n", line);
    return code;
}

// $XDG_DATA_HOME/quellary/store.db, else ~/.local/share/quellary/store.db (a relative XDG_DATA_HOME is
// ignored, as the XDG rules say).
std::optional<fs::path> defaultStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "quellary" / "store.db";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return fs::path(home) / ".local" / "share" / "quellary" / "store.db";
    }
    return std::nullopt;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The service stand-ins' settings: every fault of the file is one line (and exit 2) before a world exists.
std::string readServices(const fs::path& file, eng::sdk::ServiceSettings& settings) {
    std::optional<std::string> text = readFile(file);
    if (!text) {
        return fmt::format("cannot read services file '{}'", file.string());
    }
    std::string why = eng::sdk::parseServiceSettings(*text, settings);
    return why.empty() ? why : fmt::format("services file '{}' {}", file.string(), why);
}

std::string checkServices(const fs::path& file) {
    eng::sdk::ServiceSettings settings;
    return readServices(file, settings);
}

// The stand-ins' own defaults, or the checked file's settings.
void applyServices(eng::World& world, const Options& o) {
    eng::sdk::ServiceSettings settings;
    if (!o.services.empty()) {
        readServices(o.services, settings);
    }
    eng::sdk::applyServiceSettings(world, settings);
}

nlohmann::json storeJson(const eng::KeyValueStore& store) {
    nlohmann::json out = nlohmann::json::object();
    store.forEach([&](std::string_view key, std::string_view kind, std::string_view value) {
        nlohmann::json v = std::string(value);
        if (kind == "int") {
            long long n = 0;
            std::from_chars(value.data(), value.data() + value.size(), n);
            v = n;
        } else if (kind == "float") {
            v = std::strtod(std::string(value).c_str(), nullptr);
        }
        out[std::string(key)] = {{"kind", kind}, {"value", v}};
    });
    return out;
}

// Where the active object tagged "Player" stands at the end; null when the scene has none.
nlohmann::json playerJson(const eng::World& world) {
    const eng::GameObject* player = world.findWithTag("Player");
    if (!player) {
        return nullptr;
    }
    const glm::vec3 p = player->transform().position();
    return {{"name", player->name()}, {"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}}};
}

nlohmann::json stateJson(eng::World& world) {
    const eng::Time& t = world.time();
    const eng::Log& log = eng::Log::get();
    return {
        {"frames", t.frameCount()},
        {"gameTime", t.time()},
        {"realTime", t.unscaledTime()},
        {"timeScale", t.timeScale()},
        {"activeScene", world.activeSceneName()},
        {"loadedScenes", world.loadedScenes()},
        {"activeObjects", world.activeObjectCount()},
        {"player", playerJson(world)},
        {"store", storeJson(world.store())},
        {"log",
         {{"info", log.count(eng::LogLevel::Info)},
          {"warning", log.count(eng::LogLevel::Warning)},
          {"error", log.count(eng::LogLevel::Error)}}},
    };
}

bool writeState(const fs::path& file, eng::World& world) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << stateJson(world).dump(2) << '\n';
    return static_cast<bool>(out);
}

long long framesToRun(const Options& o) {
    if (o.frames) {
        return *o.frames;
    }
    return static_cast<long long>(std::ceil(o.seconds / static_cast<double>(kFrameDelta) - 1e-6));
}

// Runs frames until the count is reached or the game (or the script) quits.
void runFrames(eng::World& world, eng::InputPlayer& player, long long frames, bool realtime) {
    const auto start = std::chrono::steady_clock::now();
    const auto frameLength = std::chrono::duration<double>(kFrameDelta);
    for (long long n = 0; n < frames; ++n) {
        player.feed();
        if (world.quitRequested()) {
            return;
        }
        world.frame();
        if (realtime) {
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              frameLength * static_cast<double>(n + 1)));
        }
    }
}

// Everything that can be checked before a world exists.
std::string checkOptions(const Options& o) {
    if (o.frames && *o.frames < 0) {
        return fmt::format("--frames must be 0 or more, got {}", *o.frames);
    }
    if (!std::isfinite(o.seconds) || o.seconds < 0.0) {
        return fmt::format("--seconds must be 0 or more, got {}", o.seconds);
    }
    return o.services.empty() ? std::string() : checkServices(o.services);
}

std::string pickScene(const eng::World& world, const Options& o, std::string& scene) {
    const auto& build = world.buildScenes();
    if (o.scene.empty() && build.empty()) {
        return "the build has no scenes";
    }
    scene = o.scene.empty() ? build.front() : o.scene;
    if (!world.hasScene(scene)) {
        return fmt::format("unknown scene '{}' (the build has: {})", scene, fmt::join(build, ", "));
    }
    return {};
}

std::string openStore(eng::World& world, const Options& o, fs::path& path) {
    std::optional<fs::path> chosen = o.store.empty() ? defaultStorePath() : fs::path(o.store);
    if (!chosen) {
        return "no data folder for the store: set HOME or XDG_DATA_HOME, or pass --store FILE";
    }
    path = *chosen;
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    if (ec) {
        return fmt::format("cannot make the store folder '{}': {}", path.parent_path().string(),
                           ec.message());
    }
    // A corrupt file is moved aside and logged by the store; the run starts from defaults then.
    world.store().open(path);
    return {};
}

// The end of a run: quit (saves the store), the state file, the summary.
int finish(eng::World& world, const Options& o, const fs::path& storePath) {
    world.quit();
    if (!o.stateOut.empty() && !writeState(o.stateOut, world)) {
        return fail(fmt::format("cannot write the state to '{}'", o.stateOut), 1);
    }
    if (!o.quiet) {
        fmt::print("quellary: {} frames, game time {:.3f} s, active scene '{}', {} store keys in '{}'\n",
                   world.time().frameCount(), world.time().time(), world.activeSceneName(),
                   world.store().size(), storePath.string());
    }
    return 0;
}

int run(const Options& o) {
    if (std::string why = checkOptions(o); !why.empty()) {
        return fail(why);
    }
    eng::InputScript script;
    if (!o.input.empty() && !script.load(o.input)) {
        return fail(script.error());
    }
    eng::World world;
    world.setFrameDelta(kFrameDelta);
    scenes::registerBuildScenes(world);
    applyServices(world, o);
    std::string scene;
    fs::path storePath;
    if (std::string why = pickScene(world, o, scene); !why.empty()) {
        return fail(why);
    }
    if (std::string why = openStore(world, o, storePath); !why.empty()) {
        return fail(why);
    }
    if (o.seed) {
        world.random().seed(*o.seed);
    }

    world.loadSceneNow(scene);
    eng::InputPlayer player(world, std::move(script));
    runFrames(world, player, framesToRun(o), o.realtime);
    if (player.left() > 0) {
        eng::logInfoF("input: {} action(s) after the end of the run were not played", player.left());
    }
    return finish(world, o, storePath);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Runs the game headless: boots the first scene and plays frames of 1/60 s.", "quellary"};
    app.add_option("--seed", o.seed, "seed of the world's random source");
    app.add_option("--store", o.store, "key-value store file (default: $XDG_DATA_HOME/quellary/store.db)");
    app.add_option("--services", o.services, "settings of the service stand-ins (JSON)");
    app.add_option("--input", o.input, "input script played from the start");
    auto* seconds = app.add_option("--seconds", o.seconds, "seconds of real time to run (default 10)");
    app.add_option("--frames", o.frames, "frames to run instead of --seconds")->excludes(seconds);
    app.add_option("--scene", o.scene, "start in this registered scene instead of the first");
    app.add_option("--state-out", o.stateOut, "write the game state as JSON at the end");
    app.add_flag("--realtime", o.realtime, "run frames at real-time pace");
    app.add_flag("--quiet", o.quiet, "keep the engine log off stderr, print no summary");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests come through here too, with exit code 0.
        return e.get_exit_code() == 0 ? app.exit(e) : fail(e.what());
    }
    eng::Log::get().setStderr(!o.quiet);
    return run(o);
}
