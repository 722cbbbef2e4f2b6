#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/StoreTestDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::StoreTestDir;
using test::writeBytes;

const std::string kCreate = std::string("CREATE TABLE ") + storefile::kPrefsTable;

// Runs SQL on a file with the C API, as a user with the sqlite3 shell would.
void sql(const fs::path& file, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The first column of the first row of a query, as text ("" when there is none).
std::string queryText(const fs::path& file, const char* query) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// stdout of a shell command, or nullopt when it could not run.
std::optional<std::string> run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return std::nullopt;
    }
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe.get())) {
        out += buf;
    }
    return out;
}

// The store saves at p, and a fresh open of p reads the value back.
void expectSaveRoundTrip(KeyValueStore& store, const fs::path& p, int coins) {
    store.setInt("Coins", coins);
    ASSERT_TRUE(store.save());
    KeyValueStore back;
    ASSERT_TRUE(back.open(p));
    EXPECT_EQ(back.getInt("Coins"), coins);
}

// Built in two steps: g++ 12 at -O3 warns falsely on "text" + std::string.
std::string keyOf(const char* prefix, std::size_t i) {
    std::string key(prefix);
    key += std::to_string(i);
    return key;
}

using StoreFile = StoreTestDir;

TEST_F(StoreFile, EveryKindRoundTripsExactly) {
    const float floats[] = {0.1f,
                            1.f / 3.f,
                            -0.f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            16777217.f};
    const int ints[] = {0, -1, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const std::string strings[] = {"",
                                   "MusicOn",
                                   "it's \"quoted\"",
                                   "snow ❄ map",
                                   std::string("nul\0inside", 10),
                                   std::string(10000, 'x')};
    KeyValueStore store;
    ASSERT_TRUE(store.open(file("prefs.db")));
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        store.setFloat(keyOf("f", i), floats[i]);
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        store.setInt(keyOf("i ", i), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        store.setString(keyOf("S", i), strings[i]);
    }
    ASSERT_TRUE(store.save());

    KeyValueStore back;
    ASSERT_TRUE(back.open(file("prefs.db")));
    EXPECT_EQ(back.size(), store.size());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        float got = back.getFloat(keyOf("f", i), 42.f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(back.getInt(keyOf("i ", i), 42), ints[i]) << "int " << i;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(back.getString(keyOf("S", i), "?"), strings[i]) << "string " << i;
    }
}

// Each save writes the keys this store changed: what another store (another runner) saved meanwhile survives,
// a key set back to the value the file held is not written, and a kind change is saved.
TEST_F(StoreFile, ASaveWritesOnlyWhatChangedSoAnotherStoresKeysSurvive) {
    const fs::path p = file("prefs.db");
    sql(p, kCreate + ";INSERT INTO prefs VALUES('Level','int',0), ('Coins','int',10)");
    KeyValueStore menu;
    KeyValueStore level;
    ASSERT_TRUE(menu.open(p));
    ASSERT_TRUE(level.open(p));
    level.setInt("Level", 1);
    level.setInt("Score_Coins", 150);
    ASSERT_TRUE(level.save());
    menu.setString("Music", "MusicOn");
    menu.setInt("Coins", 11);
    menu.setInt("Coins", 10);
    menu.setInt("Level", 0);
    ASSERT_TRUE(menu.save());

    KeyValueStore back;
    ASSERT_TRUE(back.open(p));
    EXPECT_EQ(back.getInt("Level"), 1);
    EXPECT_EQ(back.getInt("Score_Coins"), 150);
    EXPECT_EQ(back.getString("Music"), "MusicOn");
    EXPECT_EQ(back.getInt("Coins"), 10);

    level.setFloat("Level", 0.5f);
    ASSERT_TRUE(level.save());
    ASSERT_TRUE(back.open(p));
    EXPECT_EQ(back.getFloat("Level"), 0.5f);
    EXPECT_EQ(back.getInt("Level", -1), -1);
}

// A save with nothing changed does not touch the file.
TEST_F(StoreFile, ASaveWithNothingChangedWritesNothing) {
    const fs::path p = file("prefs.db");
    KeyValueStore store;
    ASSERT_TRUE(store.open(p));
    store.setInt("Coins", 3);
    ASSERT_TRUE(store.save());
    store.close();
    const std::string bytes = readBytes(p);
    ASSERT_TRUE(store.open(p));
    store.setInt("Coins", 3);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readBytes(p), bytes);
    EXPECT_FALSE(fs::exists(p.string() + "-wal")) << "no write was started";
}

// Tables made by hand with the three columns, with or without types and keys, are read and saved into.
TEST_F(StoreFile, AHandMadePrefsTableIsReadAndSavedInto) {
    const char* tables[] = {"prefs(key, kind, value)", "prefs(key TEXT PRIMARY KEY, kind TEXT, value)",
                            "prefs(key TEXT, kind TEXT, value ANY)"};
    int n = 0;
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const fs::path p = file("hand" + std::to_string(n++) + ".db");
        sql(p, std::string("CREATE TABLE ") + table +
                   ";INSERT INTO prefs VALUES('Coins','int',5), ('Music','string','MusicOff'), "
                   "('Slider','float',1.5)");
        KeyValueStore store;
        ASSERT_TRUE(store.open(p));
        EXPECT_EQ(store.getInt("Coins"), 5);
        EXPECT_EQ(store.getString("Music"), "MusicOff");
        EXPECT_EQ(store.getFloat("Slider"), 1.5f);
        store.setInt("Coins", 6);
        store.setInt("Level", 2);
        ASSERT_TRUE(store.save());
        store.close();

        KeyValueStore back;
        ASSERT_TRUE(back.open(p));
        EXPECT_EQ(back.size(), 4u);
        EXPECT_EQ(back.getInt("Coins"), 6);
        EXPECT_EQ(back.getInt("Level"), 2);
        EXPECT_EQ(back.getString("Music"), "MusicOff");
        EXPECT_FALSE(fs::exists(p.string() + ".corrupt"));
    }
}

TEST_F(StoreFile, TheSqliteShellReadsASave) {
    if (!run("command -v sqlite3 >/dev/null 2>&1 && echo yes").value_or("").starts_with("yes")) {
        GTEST_SKIP() << "no sqlite3 shell";
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(file("prefs.db")));
    store.setInt("Game Type", 2);
    store.setFloat("SensitivitySlider", 0.5f);
    store.setString("Music", "MusicOff");
    ASSERT_TRUE(store.save());

    std::optional<std::string> out = run("sqlite3 '" + file("prefs.db").string() +
                                         "' \"select key, kind, typeof(value), value from prefs order by "
                                         "key; select sql from sqlite_schema where name = 'prefs'\"");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "Game Type|int|integer|2\n"
                    "Music|string|text|MusicOff\n"
                    "SensitivitySlider|float|real|0.5\n" +
                        kCreate + "\n");
}

TEST_F(StoreFile, AMissingFileStartsFreshAndTheFirstSaveMakesItsFolders) {
    fs::path p = file("a/b/prefs.db");
    KeyValueStore store;
    LogCapture log;
    EXPECT_TRUE(store.open(p));
    EXPECT_EQ(store.path(), p);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(log.containsPart(p.string()));
    EXPECT_EQ(log.countLevel(LogLevel::Info), 1u);
    EXPECT_FALSE(fs::exists(p));

    expectSaveRoundTrip(store, p, 100);
}

// What a first save killed before its commit leaves: an empty database. Nothing was lost, nothing moves.
TEST_F(StoreFile, AnEmptyFileStartsFreshInPlace) {
    writeBytes(file("prefs.db"), "");
    KeyValueStore store;
    EXPECT_TRUE(store.open(file("prefs.db")));
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
    expectSaveRoundTrip(store, file("prefs.db"), 1);
}

struct BadFile {
    const char* name;
    void (*make)(const fs::path& file);
};

void writeGarbage(const fs::path& p) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        bytes += static_cast<char>((i * 7919 + 13) & 0xff);
    }
    writeBytes(p, bytes);
}
void writeText(const fs::path& p) {
    writeBytes(p, "Coins=100\nLevel=3\n");
}
// A real store whose pages were overwritten past the header.
void writeDamagedStore(const fs::path& p) {
    sql(p, kCreate + "; INSERT INTO prefs VALUES('Coins','int',5)");
    std::string bytes = readBytes(p);
    for (std::size_t i = 100; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0xA5);
    }
    writeBytes(p, bytes);
}
void writeOtherTables(const fs::path& p) {
    sql(p, "CREATE TABLE scores(name TEXT, points INT)");
}
// A typed value column would turn a saved int into text, which the next load skips.
void writeConvertingPrefs(const fs::path& p) {
    sql(p, "CREATE TABLE prefs(key, kind, value TEXT)");
}
void writeTwoColumnPrefs(const fs::path& p) {
    sql(p,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT; INSERT INTO prefs VALUES('Coins', 5)");
}
void writePrefsView(const fs::path& p) {
    sql(p, "CREATE VIEW prefs AS SELECT 'Coins' AS key, 'int', 5");
}

const BadFile kBadFiles[] = {
    {"garbage bytes", writeGarbage},
    {"a text file", writeText},
    {"a store with damaged pages", writeDamagedStore},
    {"a database with no prefs table", writeOtherTables},
    {"a prefs table whose value column converts", writeConvertingPrefs},
    {"a prefs table with other columns", writeTwoColumnPrefs},
    {"a prefs view", writePrefsView},
};

TEST_F(StoreFile, AFileThatIsNotAStoreIsMovedAsideAndTheGameStartsFresh) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        fs::path p = file(std::string(bad.name) + ".db");
        fs::path aside = p;
        aside += ".corrupt";
        bad.make(p);
        std::string bytes = readBytes(p);

        KeyValueStore store;
        LogCapture log;
        EXPECT_FALSE(store.open(p));
        EXPECT_EQ(store.size(), 0u);
        EXPECT_EQ(store.path(), p);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(p.string()), std::string::npos);
        EXPECT_NE(log.lines()[0].text.find(aside.string()), std::string::npos);
        EXPECT_EQ(readBytes(aside), bytes);
        EXPECT_FALSE(fs::exists(p));

        expectSaveRoundTrip(store, p, 3);
    }
}

TEST_F(StoreFile, ALaterBadFileNeverOverwritesAnEarlierOne) {
    fs::path p = file("prefs.db");
    const std::string names[] = {"prefs.db.corrupt", "prefs.db.corrupt.1", "prefs.db.corrupt.2"};
    for (int round = 0; round < 3; ++round) {
        writeBytes(p, "not a store, round " + std::to_string(round));
        KeyValueStore store;
        LogCapture log;
        EXPECT_FALSE(store.open(p));
        EXPECT_TRUE(log.containsPart(file(names[round]).string())) << "round " << round;
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(readBytes(file(names[round])), "not a store, round " + std::to_string(round));
    }
}

struct Row {
    const char* key;
    const char* kind;
    const char* value; // an SQL literal
};

// Rows the CHECK lets through but whose value does not fit the kind.
const Row kBadRows[] = {
    {"Level", "int", "'3'"},       {"Coins", "int", "2.5"},
    {"Huge", "int", "5000000000"}, {"Tiny", "int", "-2147483649"},
    {"NoValue", "int", "NULL"},    {"Sens", "float", "'fast'"},
    {"Far", "float", "1e300"},     {"Blob", "float", "x'0000'"},
    {"Music", "string", "1"},      {"SFX", "string", "x'536f756e644f6e'"},
    {"Inf", "float", "9e999"},     {"SensitivitySlider", "float", "-9e999"},
};

const Row kGoodRows[] = {
    {"Diamond", "int", "-2147483648"}, {"Key", "int", "2147483647"},     {"Slider", "float", "0.5"},
    {"Whole", "float", "2"},           {"Game Type", "string", "'x y'"},
};

std::string insertRows(const Row* begin, const Row* end) {
    std::string text;
    for (const Row* r = begin; r != end; ++r) {
        text += std::string("INSERT INTO prefs VALUES('") + r->key + "','" + r->kind + "'," + r->value + ");";
    }
    return text;
}

TEST_F(StoreFile, ARowThatDoesNotFitItsKindIsSkippedByName) {
    sql(file("prefs.db"), kCreate + ";" + insertRows(std::begin(kBadRows), std::end(kBadRows)) +
                              insertRows(std::begin(kGoodRows), std::end(kGoodRows)));
    KeyValueStore store;
    LogCapture log;
    ASSERT_TRUE(store.open(file("prefs.db")));
    for (const Row& bad : kBadRows) {
        EXPECT_FALSE(store.hasKey(bad.key)) << bad.key;
        EXPECT_TRUE(log.containsPart(std::string("'") + bad.key + "'")) << bad.key;
    }
    EXPECT_EQ(log.countLevel(LogLevel::Warning), std::size(kBadRows));
    EXPECT_EQ(store.size(), std::size(kGoodRows));
    EXPECT_EQ(store.getInt("Diamond"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.getInt("Key"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getFloat("Slider"), 0.5f);
    EXPECT_EQ(store.getFloat("Whole"), 2.f);
    EXPECT_EQ(store.getString("Game Type"), "x y");
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
}

// The run never read a skipped row: a save leaves it as it was, unless the game writes its key.
TEST_F(StoreFile, ARowSkippedAtLoadIsKeptBySavesUntilTheGameWritesTheKey) {
    const fs::path p = file("prefs.db");
    sql(p, kCreate + ";INSERT INTO prefs VALUES('Level','int','three'), ('Diamond','float','x')");
    KeyValueStore store;
    ASSERT_TRUE(store.open(p));
    store.setInt("Coins", 1);
    store.setInt("Diamond", 4);
    ASSERT_TRUE(store.save());
    store.close();
    EXPECT_EQ(queryText(p, "SELECT kind || '|' || value FROM prefs WHERE key = 'Level'"), "int|three");
    KeyValueStore back;
    ASSERT_TRUE(back.open(p));
    EXPECT_EQ(back.getInt("Diamond"), 4);
    EXPECT_FALSE(back.hasKey("Level"));
}

// A table made without the CHECK still loads; a kind we do not know is a bad row like the others.
TEST_F(StoreFile, AnUnknownKindIsABadRow) {
    sql(file("prefs.db"), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value ANY) STRICT;"
                          "INSERT INTO prefs VALUES('Vibration','bool',1), ('Coins','int',4)");
    KeyValueStore store;
    LogCapture log;
    ASSERT_TRUE(store.open(file("prefs.db")));
    EXPECT_FALSE(store.hasKey("Vibration"));
    EXPECT_EQ(store.getInt("Coins"), 4);
    EXPECT_TRUE(log.containsPart("'Vibration'"));
}

TEST_F(StoreFile, ASaveToAnUnwritablePlaceFailsAndKeepsTheValues) {
    writeBytes(file("plain-file"), "x");
    fs::path p = file("plain-file/sub/prefs.db");
    KeyValueStore store;
    ASSERT_TRUE(store.open(p));
    store.setInt("Coins", 9);
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1u);
    EXPECT_TRUE(log.containsPart(p.string()));
    EXPECT_EQ(store.getInt("Coins"), 9);
}

// The file changed under the store after it was opened: the save refuses to touch what is there now.
TEST_F(StoreFile, ASaveOverAFileThatIsNotAStoreFailsAndLeavesItAlone) {
    struct Case {
        const char* name;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {{"garbage", writeGarbage}, {"foreign prefs table", writeTwoColumnPrefs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path p = file(std::string(c.name) + ".db");
        KeyValueStore store;
        ASSERT_TRUE(store.open(p));
        c.make(p);
        std::string bytes = readBytes(p);
        store.setInt("Coins", 9);
        LogCapture log;
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(log.containsPart(p.string()));
        EXPECT_EQ(readBytes(p), bytes);
        EXPECT_EQ(store.getInt("Coins"), 9);
    }
}

// Neither is a store file; a FIFO would also block the open for ever.
TEST_F(StoreFile, AFolderOrAFifoAtThePathIsNeitherOpenedMovedNorWritten) {
    struct Case {
        const char* name;
        bool (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { return fs::create_directories(p); }},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = file(std::string(c.name) + ".db");
        ASSERT_TRUE(c.make(p));
        const fs::file_type type = fs::status(p).type();
        KeyValueStore store;
        LogCapture log;
        EXPECT_FALSE(store.open(p));
        store.setInt("Coins", 1);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.saveError().empty());
        EXPECT_EQ(log.countLevel(LogLevel::Error), 2u);
        EXPECT_EQ(fs::status(p).type(), type);
        EXPECT_FALSE(fs::exists(p.string() + ".corrupt"));
    }
}

// Another program (a sqlite3 shell in a write) holds the file past the busy time-out: that is no damage. The
// file stays where it is, untouched, and the store does not save over it.
TEST_F(StoreFile, AFileLockedByAnotherProgramIsNeitherMovedNorWritten) {
    const fs::path p = file("prefs.db");
    sql(p, kCreate + ";INSERT INTO prefs VALUES('Coins','int',5)");
    const std::string bytes = readBytes(p);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    KeyValueStore store;
    LogCapture log;
    EXPECT_FALSE(store.open(p));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(log.containsPart("locked")) << "the reason is logged";
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
    store.setInt("Coins", 1);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(p), bytes);
}

// Damage that reading the rows would not find: the table's key index (the rows still read, every later save
// would fail), a row's key changed under its index (a save of that key would write into the changed row), or
// the first page of a file with no table yet (a save into it would be moved aside by the next open). Each is
// found on open and moved aside like any corrupt store; the next save starts a good file.
TEST_F(StoreFile, ADamagedPageIsFoundOnOpenAndTheFileIsMovedAside) {
    const std::size_t pageSize = 4096;
    struct Case {
        const char* name;
        std::string setUp; // SQL
        std::size_t at;    // the damaged byte range's offset
        std::size_t length;
        char value;
        const char* word = nullptr; // the damage starts at this word's first place after `at`
    };
    const Case cases[] = {
        // Page 3 is the key's index, after the schema page and the table.
        {"index", kCreate + ";INSERT INTO prefs VALUES('Coins','int',5),('Level','int',3)", 2 * pageSize, 16,
         '\xff'},
        // "Level" in the table's page (page 2) becomes "LLLLL"; the index still names "Level".
        {"key", kCreate + ";INSERT INTO prefs VALUES('Coins','int',5),('Level','int',3)", pageSize, 5, 'L',
         "Level"},
        // The first page's count of fragmented free bytes (a file header of 100 bytes, then the page header).
        {"empty", "PRAGMA user_version = 1", 100 + 7, 1, '\x28'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = file(std::string(c.name) + ".db");
        sql(p, c.setUp);
        std::string bytes = readBytes(p);
        const std::size_t at = c.word ? bytes.find(c.word, c.at) : c.at;
        ASSERT_LT(at, c.at + pageSize);
        ASSERT_GE(bytes.size(), at + c.length);
        bytes.replace(at, c.length, std::string(c.length, c.value));
        writeBytes(p, bytes);

        KeyValueStore store;
        LogCapture log;
        EXPECT_FALSE(store.open(p));
        EXPECT_EQ(store.size(), 0u);
        EXPECT_TRUE(log.containsPart("damaged")) << "the integrity check's finding is logged";
        EXPECT_EQ(readBytes(p.string() + ".corrupt"), bytes);
        expectSaveRoundTrip(store, p, 7);
    }
}

} // namespace
} // namespace eng
