#include "platform/store/StoreFile.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace eng::storefile {

// When set, it is called after each inserted row with the count so far (1, 2, 3...), while the
// transaction is still open.
void (*testOnlyAfterRowWrite)(std::size_t rowsWritten) = nullptr;

namespace {

namespace fs = std::filesystem;

// sqlite3_close refuses to close while statements are open, so each Stmt must be destroyed before
// its Db. Declaring the Db first in a scope ensures that.
struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Another process (a user's sqlite3 shell) may hold the file briefly.
constexpr int kBusyTimeoutMs = 1000;
// Bounds the search in corruptName, which gives up after the suffix .corrupt.10000.
constexpr int kMaxCorruptNames = 10000;

// SQLite gives no handle at all only when it could not allocate one. The message is copied at
// once, as later calls on the handle may overwrite it.
std::string errorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

Db openDb(const fs::path& file, int flags, std::string& why) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and it must be closed too, so it
    // gets its owner before the result is checked.
    Db db(raw);
    if (rc != SQLITE_OK) {
        why = errorOf(raw);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return db;
}

// Returns null when the SQL does not compile; the reason stays on the connection, where errorOf
// can read it.
Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Stmt(raw);
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The view points into SQLite's own memory and ends with the next step, reset or finalize, so copy
// what must last. Ask for the text before the byte count, so that the count is that of the UTF-8
// form. Using the count keeps zero bytes inside a text.
std::string_view textOf(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    if (!text) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))};
}

// A failed prepare or step reads as "no such table".
bool isTable(sqlite3* db) {
    Stmt stmt = prepare(db, "SELECT type FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs'");
    return stmt && sqlite3_step(stmt.get()) == SQLITE_ROW && textOf(stmt.get(), 0) == "table";
}

// A value column with a type would turn what a save writes into its own kind (an int into text, say), and the
// next load would skip the row: only a column that keeps values as written can hold a store.
bool keepsValuesAsWritten(std::string_view declared) {
    return declared.empty() || sqlite3_stricmp(std::string(declared).c_str(), "ANY") == 0 ||
           sqlite3_stricmp(std::string(declared).c_str(), "BLOB") == 0;
}

// The table this store makes, or one made by hand with the same three columns.
bool hasPrefsShape(sqlite3* db) {
    if (!isTable(db)) {
        return false;
    }
    Stmt stmt = prepare(db, "SELECT name, type FROM pragma_table_info('prefs') ORDER BY cid");
    if (!stmt) {
        return false;
    }
    for (std::string_view want : {"key", "kind", "value"}) {
        if (sqlite3_step(stmt.get()) != SQLITE_ROW || textOf(stmt.get(), 0) != want) {
            return false;
        }
        if (want == "value" && !keepsValuesAsWritten(textOf(stmt.get(), 1))) {
            return false;
        }
    }
    return sqlite3_step(stmt.get()) == SQLITE_DONE;
}

// For the log line of a skipped row: what the value column really holds.
std::string describe(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return fmt::format("integer {}", sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return fmt::format("real {}", sqlite3_column_double(stmt, col));
    case SQLITE_TEXT:
        return fmt::format("text '{}'", textOf(stmt, col));
    case SQLITE_BLOB:
        return fmt::format("a blob of {} bytes", sqlite3_column_bytes(stmt, col));
    default:
        return "null";
    }
}

std::optional<StoreValue> intValue(sqlite3_stmt* stmt, int col) {
    if (sqlite3_column_type(stmt, col) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    sqlite3_int64 v = sqlite3_column_int64(stmt, col);
    // Checked before narrowing: 2147483648 is one too many for an int, and the row is skipped
    // rather than wrapped to a negative number.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// A hand-edited float row may hold an integer; a double beyond the float range, or one that is not finite
// (it would spread through every sum the game makes with it), does not fit.
std::optional<StoreValue> floatValue(sqlite3_stmt* stmt, int col) {
    int type = sqlite3_column_type(stmt, col);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        return std::nullopt;
    }
    double v = sqlite3_column_double(stmt, col);
    // Compared as double before the cast, since casting a double outside the float range is
    // undefined. For example 1e39 is refused.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

std::optional<StoreValue> stringValue(sqlite3_stmt* stmt, int col) {
    if (sqlite3_column_type(stmt, col) != SQLITE_TEXT) {
        return std::nullopt;
    }
    return std::string(textOf(stmt, col));
}

// The names must match those that bindValue writes. An unknown kind fits nothing, so its row is
// skipped with a warning.
std::optional<StoreValue> fitValue(std::string_view kind, sqlite3_stmt* stmt, int col) {
    if (kind == "int") {
        return intValue(stmt, col);
    }
    if (kind == "float") {
        return floatValue(stmt, col);
    }
    if (kind == "string") {
        return stringValue(stmt, col);
    }
    return std::nullopt;
}

// A row that does not fit is logged and left out, and the load goes on. The next save rewrites the
// table from memory, so such a row is then gone from the file.
void readRow(sqlite3_stmt* stmt, const fs::path& file, StoreEntries& out) {
    std::string_view key = textOf(stmt, 0);
    std::string_view kind = textOf(stmt, 1);
    std::optional<StoreValue> value = fitValue(kind, stmt, 2);
    if (!value) {
        logWarningF("KeyValueStore: skipped key '{}' in {}: a '{}' row cannot hold {}", key, file.string(),
                    kind, describe(stmt, 2));
        return;
    }
    out.insert_or_assign(std::string(key), std::move(*value));
}

bool readRows(sqlite3* db, const fs::path& file, StoreEntries& out, std::string& why) {
    Stmt stmt = prepare(db, "SELECT key, kind, value FROM prefs");
    if (!stmt) {
        why = errorOf(db);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        readRow(stmt.get(), file, out);
    }
    // The loop also ends on an error, and only SQLITE_DONE means that all rows were seen. On
    // failure `out` may hold some of the rows; loadExisting therefore passes in a map of its own.
    if (rc != SQLITE_DONE) {
        why = errorOf(db);
        return false;
    }
    return true;
}

// Read-write so that SQLite can roll back the journal a killed save left behind.
Db openForRead(const fs::path& file, std::string& why) {
    // Neither attempt asks SQLite to create the file, so loading never makes one.
    Db db = openDb(file, SQLITE_OPEN_READWRITE, why);
    if (!db) {
        db = openDb(file, SQLITE_OPEN_READONLY, why);
    }
    return db;
}

// A damaged page can leave every row readable while each later save fails, and a key index that no longer
// matches its rows sends a save of one key into another's row: check the whole file first (a store is small).
bool passesIntegrityCheck(sqlite3* db, std::string& why) {
    Stmt check = prepare(db, "PRAGMA integrity_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
        why = errorOf(db);
        return false;
    }
    std::string_view result = textOf(check.get(), 0);
    if (result != "ok") {
        why = fmt::format("damaged: {}", result);
        return false;
    }
    return true;
}

// The verdict of readStore: Ok has rows to use, Empty is a database without any schema, Bad gets
// moved aside and Busy is left where it is.
enum class Read { Ok, Empty, Bad, Busy };

// Another program holding the file past the busy time-out is no sign of damage.
bool isBusy(sqlite3* db) {
    // The low byte is the primary code, so extended forms count too: SQLITE_BUSY_RECOVERY is 261,
    // and 261 & 0xff is 5, SQLITE_BUSY. Call this before anything else on the connection replaces
    // the code.
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

Read readStore(const fs::path& file, StoreEntries& out, std::string& why) {
    Db db = openForRead(file, why);
    if (!db) {
        return Read::Bad;
    }
    // The first read is where SQLite finds out that the bytes are not a database.
    Stmt count = prepare(db.get(), "SELECT count(*) FROM sqlite_schema");
    // It also takes the read lock that the rest of the load holds.
    if (!count || sqlite3_step(count.get()) != SQLITE_ROW) {
        why = errorOf(db.get());
        return isBusy(db.get()) ? Read::Busy : Read::Bad;
    }
    // Before the empty case too: a save into a damaged empty file would be lost on the next open.
    if (!passesIntegrityCheck(db.get(), why)) {
        return Read::Bad;
    }
    // A first save killed before its commit rolls back to an empty file: nothing was ever saved.
    if (sqlite3_column_int(count.get(), 0) == 0) {
        return Read::Empty;
    }
    if (!hasPrefsShape(db.get())) {
        why = "no prefs table of the expected shape";
        return Read::Bad;
    }
    return readRows(db.get(), file, out, why) ? Read::Ok : Read::Bad;
}

bool taken(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as taken. So does a path
    // that cannot be examined: a rename could replace whatever is there.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// For prefs.db this tries prefs.db.corrupt, then prefs.db.corrupt.1 and so on, and returns an
// empty path when every name is taken. The suffix is added with +=, as / would make it a child
// path.
fs::path corruptName(const fs::path& file) {
    fs::path base = file;
    base += ".corrupt";
    if (!taken(base)) {
        return base;
    }
    for (int n = 1; n <= kMaxCorruptNames; ++n) {
        fs::path p = base;
        p += ".";
        p += std::to_string(n);
        if (!taken(p)) {
            return p;
        }
    }
    return {};
}

bool moveAside(const fs::path& file, const std::string& why) {
    fs::path target = corruptName(file);
    std::error_code ec;
    if (!target.empty()) {
        // By now readStore has returned and closed its connection, so the file is not renamed
        // under an open database of our own.
        fs::rename(file, target, ec);
    }
    if (target.empty() || ec) {
        logErrorF(
            "KeyValueStore: {} is not a readable store ({}) and could not be moved aside{}; starting from "
            "defaults and not saving over it",
            file.string(), why, ec ? ": " + ec.message() : std::string());
        return false;
    }
    logWarningF("KeyValueStore: {} is not a readable store ({}); moved it to {} and starting from defaults",
                file.string(), why, target.string());
    return true;
}

StoreLoad loadExisting(const fs::path& file, StoreEntries& out) {
    std::string why;
    StoreEntries rows;
    switch (readStore(file, rows, why)) {
    case Read::Ok:
        out = std::move(rows);
        return StoreLoad::Loaded;
    case Read::Empty:
        logInfoF("KeyValueStore: {} holds no saved data; starting from defaults", file.string());
        return StoreLoad::Fresh;
    case Read::Busy:
        logErrorF("KeyValueStore: cannot load {}: another program holds it locked ({}); starting from "
                  "defaults and not saving over it",
                  file.string(), why);
        return StoreLoad::Locked;
    case Read::Bad:
        break;
    }
    return moveAside(file, why) ? StoreLoad::MovedAside : StoreLoad::Stuck;
}

bool makeParent(const fs::path& file, std::string& why) {
    fs::path parent = file.parent_path();
    // A bare file name has no parent and belongs to the current folder.
    if (parent.empty()) {
        return true;
    }
    std::error_code ec;
    fs::create_directories(parent, ec);
    // Test the error code and not the return value, which is also false when the folder already
    // exists.
    if (ec) {
        why = fmt::format("cannot create {}: {}", parent.string(), ec.message());
        return false;
    }
    return true;
}

// SQLITE_STATIC means SQLite keeps only the pointer, so the value must stay unchanged until the
// step is done; the entries map outlives it here.
bool bindValue(sqlite3_stmt* stmt, const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        return sqlite3_bind_int(stmt, 3, *i) == SQLITE_OK;
    }
    if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        // Every float is exact as a double, so a load gets the same float back.
        return sqlite3_bind_double(stmt, 3, static_cast<double>(*f)) == SQLITE_OK;
    }
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
    return sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

// Inside the open transaction: make the table if the file is new, refuse a table that cannot hold a store.
bool prepareTable(sqlite3* db, std::string& why) {
    std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kPrefsTable;
    if (!exec(db, create.c_str())) {
        why = errorOf(db);
        return false;
    }
    // IF NOT EXISTS is content with any table of that name, so the shape has to be checked even
    // after it succeeds.
    if (!hasPrefsShape(db)) {
        why = "its prefs table has another shape";
        return false;
    }
    return true;
}

// A hand-made table may have no key constraint to upsert on: update the key's rows, insert when there is
// none.
bool writeRow(sqlite3_stmt* update, sqlite3_stmt* insert, const std::string& key, const StoreValue& value) {
    sqlite3_reset(update);
    if (sqlite3_bind_text64(update, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK ||
        !bindValue(update, value) || sqlite3_step(update) != SQLITE_DONE) {
        return false;
    }
    if (sqlite3_changes(sqlite3_db_handle(update)) > 0) {
        return true;
    }
    sqlite3_reset(insert);
    return sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK &&
           bindValue(insert, value) && sqlite3_step(insert) == SQLITE_DONE;
}

// The table is checked (and made in a new file) before the file is switched to WAL with normal sync: a file
// that is not a store is left byte for byte as it was. Then a commit appends to the log without a flush, and
// a killed process loses nothing committed.
Db openForWrite(const fs::path& file, std::string& why) {
    if (!makeParent(file, why)) {
        return nullptr;
    }
    Db db = openDb(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (!db) {
        return nullptr;
    }
    if (!exec(db.get(), "BEGIN IMMEDIATE")) {
        why = errorOf(db.get());
        return nullptr;
    }
    if (!prepareTable(db.get(), why)) {
        exec(db.get(), "ROLLBACK");
        return nullptr;
    }
    if (!exec(db.get(), "COMMIT") || !exec(db.get(), "PRAGMA journal_mode = WAL") ||
        !exec(db.get(), "PRAGMA synchronous = NORMAL")) {
        why = errorOf(db.get());
        exec(db.get(), "ROLLBACK");
        return nullptr;
    }
    return db;
}

bool writeChanges(sqlite3_stmt* update, sqlite3_stmt* insert, const std::vector<StoreChange>& changes) {
    std::size_t written = 0;
    for (const auto& [key, value] : changes) {
        if (!writeRow(update, insert, *key, *value)) {
            return false;
        }
        if (testOnlyAfterRowWrite) {
            testOnlyAfterRowWrite(++written);
        }
    }
    return true;
}

} // namespace

struct Writer::Impl {
    fs::path file;
    Db db;
    Stmt update;
    Stmt insert;
};

Writer::Writer() = default;
Writer::~Writer() = default;

void Writer::close() {
    impl_.reset();
}

bool Writer::write(const fs::path& file, const std::vector<StoreChange>& changes, std::string& why) {
    if (impl_ && impl_->file != file) {
        close();
    }
    if (!impl_) {
        Db db = openForWrite(file, why);
        if (!db) {
            return false;
        }
        Stmt update = prepare(db.get(), "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1");
        Stmt insert = prepare(db.get(), "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
        if (!update || !insert) {
            why = errorOf(db.get());
            return false;
        }
        impl_ = std::make_unique<Impl>(Impl{file, std::move(db), std::move(update), std::move(insert)});
    }
    sqlite3* db = impl_->db.get();
    if (!exec(db, "BEGIN IMMEDIATE")) {
        why = errorOf(db);
        close();
        return false;
    }
    if (!writeChanges(impl_->update.get(), impl_->insert.get(), changes) || !exec(db, "COMMIT")) {
        why = errorOf(db);
        exec(db, "ROLLBACK");
        close();
        return false;
    }
    return true;
}

// `out` is filled only when the result is Loaded; in every other case it is left as the caller
// passed it.
StoreLoad load(const fs::path& file, StoreEntries& out) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    // Comes before the test of ec, which may also be set for a missing file. A missing file is a
    // normal first start and not an error.
    if (status.type() == fs::file_type::not_found) {
        logInfoF("KeyValueStore: no store at {}; starting from defaults", file.string());
        return StoreLoad::Fresh;
    }
    // Only a regular file is opened: a FIFO or a device would block or be read as something else.
    if (ec || !fs::is_regular_file(status)) {
        logErrorF("KeyValueStore: cannot load {}: {}; starting from defaults and not saving over it",
                  file.string(),
                  ec                         ? ec.message()
                  : fs::is_directory(status) ? "it is a folder"
                                             : "it is not a regular file");
        return StoreLoad::Stuck;
    }
    return loadExisting(file, out);
}

} // namespace eng::storefile
