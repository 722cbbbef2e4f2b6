#include "platform/store/KeyValueStore.h"

#include "platform/log/Log.h"

#include <cmath>
#include <utility>

namespace eng {

template <class T> T KeyValueStore::read(std::string_view key, T def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return def;
    }
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

template <class T> void KeyValueStore::write(std::string_view key, T v) {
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

// SQLite turns NaN into NULL, which would come back as a bad row: keep the last value that can be saved.
void KeyValueStore::setFloat(std::string_view key, float v) {
    if (std::isnan(v)) {
        logWarningF("KeyValueStore: refused NaN for key '{}'; it keeps its previous value", key);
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

bool KeyValueStore::open(std::filesystem::path file) {
    entries_.clear();
    path_ = std::move(file);
    StoreLoad result = storefile::load(path_, entries_);
    saveRefused_ = result == StoreLoad::Stuck;
    return result == StoreLoad::Loaded || result == StoreLoad::Fresh;
}

bool KeyValueStore::save() {
    if (path_.empty()) {
        return true;
    }
    ENG_FAIL_IF_V(
        saveRefused_, false,
        "KeyValueStore: not saving to {}: the unreadable file there was kept; the values "
                    "stay in memory",
                    path_.string());
    return storefile::write(path_, entries_);
}

void KeyValueStore::forEach(const Visitor& visit) const {
    for (const auto& [key, value] : entries_) {
        visit(key, kindName(value), valueText(value));
    }
}

void KeyValueStore::reset() {
    entries_.clear();
    path_.clear();
    saveRefused_ = false;
}

std::string_view kindName(const StoreValue& value) {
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
