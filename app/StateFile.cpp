/*
 * Turns the world into one JSON document and puts it on disk. Small helpers each build one part
 * (store, player, objects, audio, service tallies), stateJson joins them, and writeStateFile dumps
 * the result to text before it touches the disk. Systems that are absent are reported with
 * defaults, so the top-level keys are the same for every run. The helpers keep no state between
 * calls; what they report is the world at the moment of the call.
 */
#include "app/StateFile.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateWriter.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace app {

namespace {

using nlohmann::json;

json vec3Json(const glm::vec3& v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// The store hands over each value as text with its kind. Ints and floats become JSON numbers and
// other kinds stay strings: an int "50" is written as kind "int", value 50.
json storeJson(const eng::KeyValueStore& store) {
    json out = json::object();
    store.forEach([&](std::string_view key, std::string_view kind, std::string_view value) {
        json v = std::string(value);
        if (kind == "int") {
            // Stays 0 when the text does not start with a number or does not fit, since from_chars
            // leaves its target alone on failure.
            long long n = 0;
            std::from_chars(value.data(), value.data() + value.size(), n);
            v = n;
        } else if (kind == "float") {
            // strtod reads up to a terminating zero, which a string_view does not promise, hence
            // the copy.
            v = std::strtod(std::string(value).c_str(), nullptr);
        }
        out[std::string(key)] = {{"kind", kind}, {"value", v}};
    });
    return out;
}

// Where the active object tagged "Player" stands at the end; null when the scene has none.
json playerJson(const eng::World& world) {
    const eng::GameObject* player = world.findWithTag("Player");
    if (!player) {
        return nullptr;
    }
    return {{"name", player->name()}, {"position", vec3Json(player->transform().position())}};
}

// Climbs from the object to its root, then joins the names in reverse: C under B under A gives
// "A/B/C". Siblings of the same name share a path, so it is not a unique key.
std::string pathOf(const eng::GameObject& o) {
    std::vector<const eng::GameObject*> chain;
    for (const eng::GameObject* p = &o; p; p = p->parent()) {
        chain.push_back(p);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name();
    }
    return path;
}

json valueJson(const eng::StateWriter::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            // The branch is chosen at compile time because a glm::vec3 has no JSON conversion of
            // its own; the other alternatives convert directly.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, glm::vec3>) {
                return vec3Json(v);
            } else {
                return v;
            }
        },
        value);
}

// What the components of one object report, under their class names (a second of a class gets " 2").
json componentsJson(const eng::GameObject& o) {
    json out = json::object();
    eng::StateWriter writer;
    for (const auto& c : o.components()) {
        // One writer serves all components, so without this the values of the previous one would
        // show up under the next.
        writer.clear();
        c->writeState(writer);
        // A component that reports nothing gets no entry and uses up no number.
        if (writer.empty()) {
            continue;
        }
        json values = json::object();
        for (const auto& [name, value] : writer.entries()) {
            values[name] = valueJson(value);
        }
        std::string key = c->getClass().name();
        // Tries "Name", "Name 2", "Name 3" until a key is free, so no component overwrites
        // another's values.
        for (int n = 2; out.contains(key); ++n) {
            key = c->getClass().name() + " " + std::to_string(n);
        }
        out[key] = std::move(values);
    }
    return out;
}

// Every active object, in creation order.
json objectsJson(const eng::World& world) {
    // Starts as an array so that a world without active objects gives [] and not null.
    json out = json::array();
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->destroying()) {
            continue;
        }
        out.push_back({{"path", pathOf(*o)},
                       {"tag", o->tag()},
                       {"layer", o->layer()},
                       {"position", vec3Json(o->transform().position())},
                       {"components", componentsJson(*o)}});
    }
    return out;
}

// The world's UTC clock as ISO 8601 with milliseconds.
std::string utcText(std::chrono::system_clock::time_point t) {
    // Floor rounds towards the past, so the rest stays within 0 to 999 ms even before 1970. A rest
    // of 7 ms is padded to ".007".
    const auto seconds = std::chrono::floor<std::chrono::seconds>(t);
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(t - seconds).count();
    return fmt::format("{:%FT%T}.{:03}Z", seconds, ms);
}

json audioJson(const eng::World& world) {
    const auto* audio = world.findSystem<eng::AudioSystem>();
    // Without an audio system the report reads full volume, not paused.
    return {{"listenerVolume", audio ? audio->listenerVolume() : 1.f},
            {"listenerPaused", audio ? audio->listenerPaused() : false}};
}

// What a service stand-in was sent: the count, and the count by name.
json tallyJson(const eng::sdk::NameTally* tally, const char* byName) {
    json names = json::object();
    if (tally) {
        for (const auto& [name, n] : tally->counts()) {
            names[name] = n;
        }
    }
    // A null tally, from a service the world does not have, gives a count of 0 and an empty
    // object. byName is the key under which the names are listed.
    return {{"count", tally ? tally->total() : 0}, {byName, std::move(names)}};
}

json stateJson(eng::World& world) {
    const eng::Time& t = world.time();
    const eng::Log& log = eng::Log::get();
    const auto* analytics = world.findSystem<eng::sdk::Analytics>();
    const auto* attribution = world.findSystem<eng::sdk::Attribution>();
    return {
        {"frames", t.frameCount()},
        {"gameTime", t.time()},
        {"realTime", t.unscaledTime()},
        {"timeScale", t.timeScale()},
        {"utcTime", utcText(t.utcNow())},
        {"activeScene", world.activeSceneName()},
        {"loadedScenes", world.loadedScenes()},
        {"activeObjects", world.activeObjectCount()},
        {"objects", objectsJson(world)},
        {"player", playerJson(world)},
        {"store", storeJson(world.store())},
        {"audio", audioJson(world)},
        {"analytics", tallyJson(analytics ? &analytics->sent() : nullptr, "events")},
        {"attribution", tallyJson(attribution ? &attribution->sent() : nullptr, "networks")},
        {"log",
         {{"info", log.count(eng::LogLevel::Info)},
          {"warning", log.count(eng::LogLevel::Warning)},
          {"error", log.count(eng::LogLevel::Error)}}},
    };
}

} // namespace

// Text that is not valid UTF-8 (a hand-edited store, a name) is written with U+FFFD in place of the bad
// bytes.
std::string writeStateFile(const std::filesystem::path& file, eng::World& world) {
    // The whole text exists before any file is opened, so an error while building it leaves
    // nothing on disk.
    const std::string text = stateJson(world).dump(2, ' ', false, json::error_handler_t::replace) + '\n';
    std::filesystem::path temp = file;
    // The process id keeps two runs writing the same target from sharing a temporary file.
    temp += fmt::format(".tmp-{}", ::getpid());
    // O_EXCL: never write through a name someone else put there.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Nothing to remove on this path: the open failed, so a file of that name belongs to someone
    // else.
    if (fd < 0) {
        return std::strerror(errno);
    }
    std::size_t done = 0;
    // write may take only part of the text: if it accepts 4096 of 10000 bytes, the next round
    // starts at 4096 with 5904 left. An interrupted call is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The reason is copied first, because close and unlink may overwrite errno.
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(temp.c_str());
            return why;
        }
        done += static_cast<std::size_t>(n);
    }
    // close can report a write error late, so it is checked too, and the rename runs only if it
    // succeeded. Until the rename, the old file is untouched.
    if (::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return why;
    }
    return {};
}

} // namespace app
