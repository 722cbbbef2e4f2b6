// Any bytes as a store file: the store loads it, skips its bad rows or moves it aside, and a save of one changed
// key after that either writes a file that loads back with the same values or says why it failed.
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path scratch() {
    static const fs::path dir = [] {
        // In memory where there is such a folder: every save syncs its file.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("quellary-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(d);
        eng::Log::get().setStderr(false);
        return d;
    }();
    return dir;
}

std::string dump(const eng::KeyValueStore& store) {
    std::string out;
    store.forEach([&](std::string_view key, std::string_view kind, std::string_view value) {
        out.append(key).append("|").append(kind).append("|").append(value).append("\n");
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = scratch();
    const fs::path file = dir / "store.db";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        fs::remove_all(entry.path(), ec);
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    eng::KeyValueStore store;
    store.open(file);
    store.forEach([](std::string_view, std::string_view kind, std::string_view value) {
        if (kind == "float" && !std::isfinite(std::strtod(std::string(value).c_str(), nullptr))) {
            std::abort();
        }
    });
    // A save writes only the keys that changed: change one, so every input reaches the write.
    store.setInt("Level", static_cast<int>(size % 1000));
    if (!store.save()) {
        return 0;
    }
    eng::KeyValueStore back;
    if (!back.open(file) || dump(back) != dump(store)) {
        std::abort();
    }
    return 0;
}
