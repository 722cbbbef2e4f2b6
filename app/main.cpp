// The runner: boots the build's first scene (or --scene), plays an input script and runs frames of 1/60 s.
#include "app/ServicesFile.h"
#include "app/StateFile.h"
#include "platform/core/World.h"
#include "platform/input/InputPlayer.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"
#include "platform/math/Random.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/store/KeyValueStore.h"
#include "player/ControlNames.h"
#include "scenes/Scenes.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr float kFrameDelta = 1.f / 60.f;
// Exit codes (listed in the README).
constexpr int kStateNotWritten = 1;
constexpr int kBadArguments = 2;
constexpr int kStoreNotSaved = 3;
// About 414 days of frames: far beyond any road, small enough for every count the engine keeps.
constexpr long long kMaxFrames = std::numeric_limits<std::int32_t>::max();
constexpr long long kMaxSeconds = kMaxFrames / 60;
constexpr std::string_view kDefaultSeconds = "10";

// The command line as given; the numbers are read by the runner itself (decimal only, range checked).
struct Options {
    std::string seed;
    std::string store;
    std::string services;
    std::string input;
    std::string scene;
    std::string stateOut;
    std::string seconds;
    std::string frames;
    bool realtime = false;
    bool quiet = false;
};

// What the numbers of the command line say.
struct RunPlan {
    std::optional<std::uint32_t> seed;
    long long frames = 0;
};

// A runner error is one line on stderr, whatever --quiet says.
int fail(const std::string& line, int code = kBadArguments) {
    fmt::print(stderr, "quellary: {}\n", eng::printable(line));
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

// A whole number in decimal digits only (no sign, no base prefix, no octal reading of a leading 0).
std::optional<unsigned long long> parseWhole(std::string_view text, unsigned long long max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    unsigned long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (ec != std::errc() || ptr != text.data() + text.size() || v > max) {
        return std::nullopt;
    }
    return v;
}

// Seconds in plain decimal notation ("10", "0.5"), turned into frames of 1/60 s.
std::optional<long long> secondsToFrames(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
        return std::nullopt;
    }
    double s = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), s, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!(s <= static_cast<double>(kMaxSeconds))) {
        return std::nullopt;
    }
    const double frames = std::ceil(s / static_cast<double>(kFrameDelta) - 1e-6);
    return std::max(0LL, static_cast<long long>(frames));
}

// The stand-ins' own defaults, or the settings of the file checked before the world was made.
void applyServices(eng::World& world, const Options& o) {
    eng::sdk::ServiceSettings settings;
    if (!o.services.empty()) {
        app::readServicesFile(o.services, settings);
    }
    eng::sdk::applyServiceSettings(world, settings);
}

std::string readNumbers(const Options& o, RunPlan& plan) {
    if (!o.seed.empty()) {
        auto seed = parseWhole(o.seed, std::numeric_limits<std::uint32_t>::max());
        if (!seed) {
            return fmt::format("--seed must be a decimal whole number from 0 to {}, got '{}'",
                               std::numeric_limits<std::uint32_t>::max(), o.seed);
        }
        plan.seed = static_cast<std::uint32_t>(*seed);
    }
    if (!o.frames.empty()) {
        auto frames = parseWhole(o.frames, static_cast<unsigned long long>(kMaxFrames));
        if (!frames) {
            return fmt::format("--frames must be a decimal whole number from 0 to {}, got '{}'", kMaxFrames,
                               o.frames);
        }
        plan.frames = static_cast<long long>(*frames);
        return {};
    }
    auto frames = secondsToFrames(o.seconds.empty() ? kDefaultSeconds : std::string_view(o.seconds));
    if (!frames) {
        return fmt::format("--seconds must be a decimal number from 0 to {}, got '{}'", kMaxSeconds,
                           o.seconds);
    }
    plan.frames = *frames;
    return {};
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
std::string checkOptions(const Options& o, RunPlan& plan) {
    if (std::string why = readNumbers(o, plan); !why.empty()) {
        return why;
    }
    eng::sdk::ServiceSettings settings;
    return o.services.empty() ? std::string() : app::readServicesFile(o.services, settings);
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
    // Only a regular file (or none yet): a FIFO would block the open for ever, a folder cannot hold a save.
    fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        return fmt::format("cannot reach the store '{}': {}", path.string(), ec.message());
    }
    if (status.type() != fs::file_type::not_found && !fs::is_regular_file(status)) {
        return fmt::format("the store '{}' is not a regular file", path.string());
    }
    // A corrupt file is moved aside and logged by the store; the run starts from defaults then.
    world.store().open(path);
    return {};
}

// The end of a run: quit (saves the store), the state file, the summary. A save that failed is never a
// success: this run's progress is lost, and the caller must know. Each failure has its own line.
int finish(eng::World& world, const Options& o, const fs::path& storePath) {
    world.quit();
    const std::string saveError = world.store().saveError();
    const std::string stateError =
        o.stateOut.empty() ? std::string() : app::writeStateFile(o.stateOut, world);
    if (!stateError.empty()) {
        fail(fmt::format("cannot write the state to '{}': {}", o.stateOut, stateError));
    }
    if (!saveError.empty()) {
        return fail(fmt::format("cannot save the store to '{}': {}", storePath.string(), saveError),
                    kStoreNotSaved);
    }
    if (!stateError.empty()) {
        return kStateNotWritten;
    }
    if (!o.quiet) {
        fmt::print("quellary: {} frames, game time {:.3f} s, active scene '{}', {} store keys in '{}'\n",
                   world.time().frameCount(), world.time().time(), world.activeSceneName(),
                   world.store().size(), storePath.string());
    }
    return 0;
}

// Two names for one file, also through a link or "./": by identity when both exist, else by path.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        return fs::equivalent(a, b, ec);
    }
    return fs::weakly_canonical(fs::absolute(a, ec), ec) == fs::weakly_canonical(fs::absolute(b, ec), ec);
}

// The state file is written over: it may not be a file the run reads.
std::string checkOutput(const Options& o, const fs::path& storePath) {
    if (o.stateOut.empty()) {
        return {};
    }
    const std::pair<const char*, fs::path> inputs[] = {
        {"--store", storePath}, {"--input", o.input}, {"--services", o.services}};
    for (const auto& [option, path] : inputs) {
        if (!path.empty() && sameFile(o.stateOut, path)) {
            return fmt::format("--state-out '{}' names the same file as {} '{}'", o.stateOut, option,
                               path.string());
        }
    }
    return {};
}

int run(const Options& o) {
    RunPlan plan;
    if (std::string why = checkOptions(o, plan); !why.empty()) {
        return fail(why);
    }
    const std::optional<fs::path> chosenStore = o.store.empty() ? defaultStorePath() : fs::path(o.store);
    if (std::string why = checkOutput(o, chosenStore.value_or(fs::path())); !why.empty()) {
        return fail(why);
    }
    eng::InputScript script;
    if (!o.input.empty() && !script.load(o.input, &controls::names())) {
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
    if (plan.seed) {
        world.random().seed(*plan.seed);
    }

    world.loadSceneNow(scene);
    eng::InputPlayer player(world, std::move(script));
    runFrames(world, player, plan.frames, o.realtime);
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
    // An empty value would silently mean "not given" (for --store: the user's real save); a value that is one
    // of our own options is a value left out ("--store --quiet"). A path starting with "-" is still possible
    // as "--store=./-x".
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->count() == 0 || opt->get_expected_min() == 0) {
            continue;
        }
        const std::string value = opt->as<std::string>();
        if (value.empty()) {
            return fail(fmt::format("{} needs a value, got ''", opt->get_name()));
        }
        for (const CLI::Option* other : app.get_options()) {
            if (other->check_name(value) ||
                (value.starts_with("--") && other->check_lname(value.substr(2)))) {
                return fail(fmt::format("{} needs a value", opt->get_name()));
            }
        }
    }
    eng::Log::get().setStderr(!o.quiet);
    return run(o);
}
