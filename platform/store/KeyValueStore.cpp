/*
 * Typed getters and setters funnel into two templates over one map in memory, and each accepted
 * write raises a revision counter. Opening fills that map from a file and keeps a second copy of
 * what was read. Saving compares the two, hands the differing entries to the writer, and updates
 * the copy once the commit has succeeded. The load result decides whether a save may touch the
 * file, so a store must be opened before its values can reach disk.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace eng {

template <class T> T KeyValueStore::read(std::string_view key, T def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return def;
    }
    // No conversion between kinds: a key holding the float 2.0 and read as an int gives `def`, not
    // 2.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

template <class T> void KeyValueStore::write(std::string_view key, T v) {
    // Counts a write of an equal value too; save() then compares the values themselves and finds
    // nothing to write.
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

int KeyValueStore::increment(std::string_view key, int def) {
    return add(key, 1, def);
}

int KeyValueStore::add(std::string_view key, int delta, int def) {
    // Summed in 64 bits, as an int sum could overflow before the clamp: 2147483647 + 1 gives
    // 2147483648 here and is stored as 2147483647.
    const long long sum = static_cast<long long>(getInt(key, def)) + delta;
    const int v = static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    setInt(key, v);
    return v;
}

bool KeyValueStore::open(std::filesystem::path file) {
    ++revision_;
    // The writer reuses its connection while the path is the same, and the load below may rename
    // that file aside, so the old connection must end first.
    writer_.close();
    entries_.clear();
    path_ = std::move(file);
    load_ = storefile::load(path_, entries_);
    saved_ = entries_;
    savedRevision_ = revision_;
    // After a false the store still works in memory from defaults; only the moved-aside case can
    // save again.
    return load_ == StoreLoad::Loaded || load_ == StoreLoad::Fresh;
}

namespace {

// Exact, so that -0 and 0 are not taken for one value.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    // Must come first: std::get<float>(b) below throws when b holds another kind.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

} // namespace

// The keys whose value differs from what the file holds of them; a key set back to its saved value is none.
std::vector<storefile::StoreChange> KeyValueStore::changes() {
    // Holds pointers into entries_, so the list is valid only until the next open or reset. Keys
    // are never removed singly, so there are no deletions to report.
    std::vector<storefile::StoreChange> out;
    for (const auto& [key, value] : entries_) {
        auto it = saved_.find(key);
        if (it == saved_.end() || !sameValue(it->second, value)) {
            out.emplace_back(&key, &value);
        }
    }
    return out;
}

bool KeyValueStore::save() {
    saveError_.clear();
    if (path_.empty()) {
        return true;
    }
    // A store with no file yet makes it at its first save, changed or not: that is where the user looks for
    // it.
    const bool makeFile = load_ == StoreLoad::Fresh || load_ == StoreLoad::MovedAside;
    if (revision_ == savedRevision_ && !makeFile) {
        return true;
    }
    // Reached only after a write; load_ stays as it is, so such saves keep failing until another
    // open or reset.
    if (load_ == StoreLoad::Stuck) {
        saveError_ = "the unreadable file there was kept";
    } else if (load_ == StoreLoad::Locked) {
        saveError_ = "another program held the file locked when it was read; it was kept as it was";
    } else {
        const std::vector<storefile::StoreChange> changed = changes();
        // A value set from 5 to 6 and back to 5 succeeds here without touching the disk. A store
        // with no file passes even an empty list, which creates the table.
        if ((changed.empty() && !makeFile) || writer_.write(path_, changed, saveError_)) {
            for (const auto& [key, value] : changed) {
                // Done only after success, so a failed save leaves the same changes for the next
                // one to retry.
                saved_.insert_or_assign(*key, *value);
            }
            savedRevision_ = revision_;
            load_ = StoreLoad::Loaded;
            return true;
        }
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
    // Raised, not zeroed, so a reader holding an older revision notices the reset.
    ++revision_;
    writer_.close();
    entries_.clear();
    saved_.clear();
    path_.clear();
    load_ = StoreLoad::Fresh;
    savedRevision_ = revision_;
    saveError_.clear();
}

std::string_view kindName(const StoreValue& value) {
    // Indexed by the variant's active alternative: the names must follow the order of the kinds in
    // StoreValue.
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
