#include "platform/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 50;

// A temporary folder for one benchmark's file, removed with it.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quellary-bench-XXXXXX").string();
        ok = mkdtemp(pattern.data()) != nullptr;
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
    bool ok = false;
};

// About the size of a real save: ints, a float and strings in a third each.
void fill(eng::KeyValueStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        std::string key = "Key_" + std::to_string(i);
        switch (i % 3) {
        case 0:
            store.setInt(key, i * 37);
            break;
        case 1:
            store.setFloat(key, static_cast<float>(i) * 0.25f);
            break;
        default:
            store.setString(key, "MusicOn");
            break;
        }
    }
}

// A store of 50 keys already saved once; each pass changes `changed` ints (0: none) and saves, as a coin
// pick-up does.
void BM_StoreSaveChangedKeys(benchmark::State& state) {
    TempDir dir;
    if (!dir.ok) {
        state.SkipWithError("no temp folder");
        return;
    }
    eng::KeyValueStore store;
    store.open(dir.path / "prefs.db");
    fill(store);
    store.save();
    const int changed = static_cast<int>(state.range(0));
    int coins = 0;
    for (auto _ : state) {
        ++coins;
        for (int i = 0; i < changed; ++i) {
            store.setInt("Key_" + std::to_string(i * 3), coins);
        }
        if (changed == 0) {
            store.setInt("Key_0", 0); // written, but to the value the file holds
        }
        if (!store.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreSaveChangedKeys)->Arg(0)->Arg(1)->Arg(17)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: straight SQLite doing the same job on a connection kept open (the same table, WAL with normal
// sync, one transaction of `changed` updates a pass).
void BM_StoreSaveChangedKeysSqlite(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    if (!dir.ok || sqlite3_open((dir.path / "prefs.db").c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("no database");
        return;
    }
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value ANY) STRICT;"
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL",
                 nullptr, nullptr, nullptr);
    for (int i = 0; i < kKeys; ++i) {
        std::string sql = "INSERT INTO prefs VALUES('Key_" + std::to_string(i) + "', 'int', 0)";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1", -1, &update, nullptr);
    const int changed = static_cast<int>(state.range(0));
    int coins = 0;
    for (auto _ : state) {
        ++coins;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < changed; ++i) {
            std::string key = "Key_" + std::to_string(i * 3);
            sqlite3_reset(update);
            sqlite3_bind_text(update, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(update, 3, coins);
            sqlite3_step(update);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}
BENCHMARK(BM_StoreSaveChangedKeysSqlite)->Arg(1)->Arg(17)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
