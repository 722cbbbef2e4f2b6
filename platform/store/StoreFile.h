#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

// One stored value; the alternative is the kind ("int", "float", "string").
using StoreValue = std::variant<int, float, std::string>;
// Keys in byte order, which is also the order of the state dump.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

enum class StoreLoad {
    Loaded,     // the file held a store (bad rows were skipped and logged)
    Fresh,      // no file, or a file with no saved data: start from defaults
    MovedAside, // the file was not a store; it now sits under a .corrupt name
    Stuck,      // the file was not a store and could not be moved: never write over it
};

// The SQLite side of the key-value store: one file, one table `prefs`.
namespace storefile {

// The table, after "CREATE TABLE ": kept readable with the sqlite3 shell.
inline constexpr const char* kPrefsTable = "prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                           "('int','float','string')), value ANY) STRICT";

StoreLoad load(const std::filesystem::path& file, StoreEntries& out);
// Replaces every row in one transaction; on failure the file keeps its previous content and `why` says
// what went wrong.
bool write(const std::filesystem::path& file, const StoreEntries& entries, std::string& why);

// Test-only: called after each row a save writes, with the count written so far (crash tests kill there).
extern void (*testOnlyAfterRowWrite)(std::size_t rowsWritten);

} // namespace storefile

} // namespace eng
