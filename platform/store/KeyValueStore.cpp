/*
 * Keeps typed values in a map in memory and hands loading and saving to storefile. The typed
 * getters and setters go through read and write, and changes raise the revision. open() decides
 * whether later saves may touch the file.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/log/Log.h"

#include <cmath>
#include <limits>
#include <utility>

namespace eng {

template <class T> T KeyValueStore::read(std::string_view key, T def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return def;
    }
    // The kind must match exactly, with no conversion: after setInt(k, 3), getFloat(k, 1.f)
    // returns 1.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

template <class T> void KeyValueStore::write(std::string_view key, T v) {
    // Counts every write, even one that stores the value already there.
    ++revision_;
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(v));
        return;
    }
    it->second = std::move(v);
}

int KeyValueStore::getInt(std::string_view key, int def) const {
    return read<int>(key, def);
}

void KeyValueStore::setInt(std::string_view key, int v) {
    write<int>(key, v);
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
    return read<float>(key, def);
}

// SQLite turns NaN into NULL and a load refuses infinities: keep the last value that can be saved and read.
void KeyValueStore::setFloat(std::string_view key, float v) {
    if (!std::isfinite(v)) {
        logWarningF("KeyValueStore: refused {} for key '{}'; it keeps its previous value", v, key);
        return;
    }
    write<float>(key, v);
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
    return read<std::string>(key, std::string(def));
}

void KeyValueStore::setString(std::string_view key, std::string_view v) {
    write<std::string>(key, std::string(v));
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

// A key holding the text "5" becomes the int 1 with the default `def`, as a value of another kind
// is not counted from. At the largest int the value stays, but the revision still grows.
int KeyValueStore::increment(std::string_view key, int def) {
    int v = getInt(key, def);
    if (v < std::numeric_limits<int>::max()) {
        ++v;
    }
    setInt(key, v);
    return v;
}

bool KeyValueStore::open(std::filesystem::path file) {
    ++revision_;
    entries_.clear();
    path_ = std::move(file);
    StoreLoad result = storefile::load(path_, entries_);
    // Only a file that is still in the way blocks saving. After a move aside open() returns false,
    // yet the path is free and save() may write a new file.
    saveRefused_ = result == StoreLoad::Stuck;
    return result == StoreLoad::Loaded || result == StoreLoad::Fresh;
}

bool KeyValueStore::save() {
    saveError_.clear();
    if (path_.empty()) {
        return true;
    }
    if (saveRefused_) {
        saveError_ = "the unreadable file there was kept";
    } else if (storefile::write(path_, entries_, saveError_)) {
        return true;
    }
    logErrorF("KeyValueStore: cannot save to {}: {}; the values stay in memory", path_.string(), saveError_);
    return false;
}

void KeyValueStore::forEach(const Visitor& visit) const {
    for (const auto& [key, value] : entries_) {
        visit(key, kindName(value), valueText(value));
    }
}

void KeyValueStore::reset() {
    ++revision_;
    entries_.clear();
    path_.clear();
    saveRefused_ = false;
    saveError_.clear();
}

std::string_view kindName(const StoreValue& value) {
    // Indexed by the variant's alternative, so the order must stay that of StoreValue.
    static constexpr std::string_view kNames[] = {"int", "float", "string"};
    return kNames[value.index()];
}

std::string valueText(const StoreValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) {
        return *s;
    }
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}

} // namespace eng
