#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// One stored value; the alternative is the kind ("int", "float", "string").
using StoreValue = std::variant<int, float, std::string>;
// Keys in byte order, which is also the order of the state dump.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;

enum class StoreLoad {
    Loaded,     // the file held a store (bad rows were skipped and logged)
    Fresh,      // no file, or a file with no saved data: start from defaults
    MovedAside, // the file was not a store; it now sits under a .corrupt name
    Stuck,      // the file was not a store and could not be moved, or cannot be opened: never write over it
    Locked,     // another program holds the file locked: it is left as it is and never written over
};

// The SQLite side of the key-value store: one file, one table `prefs`.
namespace storefile {

// The table a new file gets, after "CREATE TABLE ": kept readable with the sqlite3 shell. A hand-made table
// `prefs(key, kind, value)` is read and written too, as long as its value column keeps what is written as
// written (no type, ANY or BLOB).
inline constexpr const char* kPrefsTable = "prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                           "('int','float','string')), value ANY) STRICT";

StoreLoad load(const std::filesystem::path& file, StoreEntries& out);

// One key to write: its new value.
using StoreChange = std::pair<const std::string*, const StoreValue*>;

// The file's write side, open from the first write to close(): the file is kept in WAL mode with normal sync,
// so a save costs no flush to disk while play goes on and a killed process still leaves the last committed
// save whole (SQLite rolls an unfinished write back on the next open).
class Writer {
public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Writes the given keys in one transaction and leaves every other row as it is, so what another process
    // saved meanwhile survives. On failure the file keeps its previous content and `why` says what went
    // wrong.
    bool write(const std::filesystem::path& file, const std::vector<StoreChange>& changes, std::string& why);
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Test-only: called after each row a save writes, with the count written so far (crash tests kill there).
extern void (*testOnlyAfterRowWrite)(std::size_t rowsWritten);

} // namespace storefile

} // namespace eng
