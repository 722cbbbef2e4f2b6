/*
 * Checks a key-value store of ints, floats and strings: typed reads with defaults, writes,
 * counters, the revision, reset and saving without a file. A key holds one value of one kind, and
 * a read as another kind gives the caller's default. Two helpers set and read a key by kind, so
 * one loop can cover the pairs of kinds, and a third turns the store's walk into lines that are
 * compared whole. The edges are pinned too: non-finite floats are refused with a warning and
 * counters stop at the ends of int. Each test builds its own store, so none relies on another's
 * keys.
 */
#include "platform/store/KeyValueStore.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

enum class Kind { Int, Float, String };

// The values differ from the markers in readsDefaultAs, so a marker coming back can only mean that
// the default was read.
void setAs(KeyValueStore& store, Kind kind, std::string_view key) {
    switch (kind) {
    case Kind::Int:
        store.setInt(key, 7);
        break;
    case Kind::Float:
        store.setFloat(key, 7.5f);
        break;
    case Kind::String:
        store.setString(key, "seven");
        break;
    }
}

// Reads the key as kind with a marker default; true when the marker came back.
bool readsDefaultAs(const KeyValueStore& store, Kind kind, std::string_view key) {
    switch (kind) {
    case Kind::Int:
        return store.getInt(key, -99) == -99;
    case Kind::Float:
        return store.getFloat(key, -99.f) == -99.f;
    case Kind::String:
        return store.getString(key, "marker") == "marker";
    }
    return false;
}

std::vector<std::string> dump(const KeyValueStore& store) {
    std::vector<std::string> lines;
    store.forEach([&](std::string_view key, std::string_view kind, std::string_view value) {
        // The views are copied into a string, so the lines do not depend on how long the store
        // keeps the text behind them.
        lines.push_back(std::string(key) + "|" + std::string(kind) + "|" + std::string(value));
    });
    return lines;
}

TEST(KeyValueStore, MissingKeysReadTheCallersDefault) {
    KeyValueStore store;
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getInt("Vibration", 1), 1);
    EXPECT_EQ(store.getFloat("SensitivitySlider"), 0.f);
    EXPECT_EQ(store.getFloat("SensitivitySlider", 4.f), 4.f);
    EXPECT_EQ(store.getString("Music"), "");
    EXPECT_EQ(store.getString("Music", "MusicOn"), "MusicOn");
    EXPECT_FALSE(store.hasKey("Coins"));
}

TEST(KeyValueStore, EveryKindReadsBackWhatWasSet) {
    KeyValueStore store;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    store.setInt("Coins", -2147483647 - 1);
    store.setFloat("SensitivitySlider", 0.1f);
    store.setString("Music", "MusicOff");
    EXPECT_EQ(store.getInt("Coins", 5), -2147483647 - 1);
    // Exact equality is meant: the store must hand back the same float, not one rounded on the
    // way.
    EXPECT_EQ(store.getFloat("SensitivitySlider", 5.f), 0.1f);
    EXPECT_EQ(store.getString("Music", "x"), "MusicOff");
    EXPECT_TRUE(store.hasKey("Coins"));
    EXPECT_EQ(store.size(), 3u);
}

// Every pair of different kinds: a read of the wrong kind gives the default, the key is still there.
TEST(KeyValueStore, AKeyOfAnotherKindReadsAsTheDefault) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (Kind stored : kinds) {
        for (Kind asked : kinds) {
            KeyValueStore store;
            setAs(store, stored, "k");
            // Of the nine pairs, the three with equal kinds must give the stored value and the
            // other six the marker.
            EXPECT_EQ(readsDefaultAs(store, asked, "k"), stored != asked)
                << "stored " << static_cast<int>(stored) << " read as " << static_cast<int>(asked);
            EXPECT_TRUE(store.hasKey("k"));
        }
    }
}

TEST(KeyValueStore, ASetOfAnotherKindReplacesTheKey) {
    KeyValueStore store;
    store.setInt("Level", 3);
    store.setFloat("Level", 2.5f);
    EXPECT_EQ(store.getFloat("Level"), 2.5f);
    // The int 3 is gone, and 2.5 is not cut to 2: the read gives the caller's -1.
    EXPECT_EQ(store.getInt("Level", -1), -1);
    store.setString("Level", "x");
    EXPECT_EQ(store.getFloat("Level", -1.f), -1.f);
    EXPECT_EQ(store.getString("Level"), "x");
    // Three writes under one name leave one entry, so the kind is not part of the key.
    EXPECT_EQ(store.size(), 1u);
}

TEST(KeyValueStore, KeysAreCaseSensitiveAndKeepSpaces) {
    KeyValueStore store;
    store.setInt("Game Type", 2);
    store.setInt("game type", 1);
    store.setInt("GameType", 3);
    EXPECT_EQ(store.getInt("Game Type"), 2);
    EXPECT_EQ(store.getInt("game type"), 1);
    EXPECT_EQ(store.getInt("GameType"), 3);
    // Two spaces make another key: runs of spaces are not folded into one.
    EXPECT_FALSE(store.hasKey("Game  Type"));
}

TEST(KeyValueStore, ForEachWalksInKeyOrderWithKindAndText) {
    KeyValueStore store;
    store.setString("b", "two words");
    store.setFloat("a", 0.1f);
    store.setInt("C", -4);
    store.setFloat("d", 1e10f);
    store.setString("e", "");
    // Keys sort by character code, so "C" comes before "a". Floats are written in short form, 0.1
    // and not 0.100000001, and without an exponent for 1e10. An empty string leaves nothing after
    // the last bar.
    std::vector<std::string> want = {"C|int|-4", "a|float|0.1", "b|string|two words", "d|float|10000000000",
                                     "e|string|"};
    EXPECT_EQ(dump(store), want);
}

// A value that is not finite would spread through every sum the game makes with it, and would not load back.
TEST(KeyValueStore, ANonFiniteFloatIsRefusedAndTheKeyKeepsItsValue) {
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        KeyValueStore store;
        store.setFloat("SensitivitySlider", 1.5f);
        // The capture starts after the good write, so it sees only what the two refused writes
        // log.
        LogCapture log;
        store.setFloat("SensitivitySlider", v);
        store.setFloat("Fresh", v);
        EXPECT_EQ(store.getFloat("SensitivitySlider"), 1.5f) << v;
        EXPECT_FALSE(store.hasKey("Fresh")) << v;
        EXPECT_TRUE(log.containsPart("'SensitivitySlider'")) << v;
        // One warning for each refused write, whether the key existed or not.
        EXPECT_EQ(log.countLevel(LogLevel::Warning), 2u) << v;
    }
}

// Readers that keep the revision read again only after something may have changed.
TEST(KeyValueStore, TheRevisionMovesWithEveryWriteAndNotWithReads) {
    KeyValueStore store;
    const auto start = store.revision();
    (void)store.getInt("Coins");
    (void)store.hasKey("Coins");
    EXPECT_EQ(store.revision(), start);
    store.setInt("Coins", 5);
    const auto written = store.revision();
    EXPECT_GT(written, start);
    store.setInt("Coins", 5);
    EXPECT_GT(store.revision(), written) << "a write of the same value counts too";
    const auto before = store.revision();
    store.increment("Coins");
    store.setString("Name", "A");
    store.setFloat("Volume", 0.5f);
    // Three writes of different sorts, each moving the revision by exactly one.
    EXPECT_EQ(store.revision(), before + 3);
    store.reset();
    // Reset drops three keys but counts as a single change. The revision goes on from where it
    // was; starting again from the beginning could match a number some reader still holds.
    EXPECT_EQ(store.revision(), before + 4);
}

// Counters stop at the largest int instead of wrapping to a negative count.
TEST(KeyValueStore, IncrementCountsFromTheDefaultAndStopsAtTheLargestInt) {
    KeyValueStore store;
    EXPECT_EQ(store.increment("Fresh"), 1);
    EXPECT_EQ(store.increment("FromFive", 5), 6);
    store.setString("Text", "x");
    EXPECT_EQ(store.increment("Text"), 1) << "another kind counts from the default";
    // One below the top: the first increment reaches the largest int and the second has to stay
    // there.
    store.setInt("Top", std::numeric_limits<int>::max() - 1);
    EXPECT_EQ(store.increment("Top"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.increment("Top"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.getInt("Top"), std::numeric_limits<int>::max());
}

// A saved counter may already hold an extreme a hand-edited save put there: the sum stops at the int's ends.
TEST(KeyValueStore, AddCountsFromTheDefaultAndStopsAtTheIntsEnds) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        // No value means the key is never written, which is not the same as a saved 0: only a
        // missing key counts from the default.
        std::optional<int> saved;
        int delta;
        int def;
        int expected;
    };
    // From kMax - 5, adding 10 would pass the end by 5. Signed overflow is undefined in C++, so
    // the limit has to be applied without first computing that sum in an int.
    const Case cases[] = {
        {"a missing key counts from the default", std::nullopt, 25, 0, 25},
        {"from a given default", std::nullopt, -1, 10, 9},
        {"a saved value", 40, 10, 0, 50},
        {"below zero", 0, -1, 0, -1},
        {"stops at the largest int", kMax - 5, 10, 0, kMax},
        {"stays at the largest int", kMax, kMax, 0, kMax},
        {"stops at the smallest int", kMin + 5, -10, 0, kMin},
        {"a zero adds nothing", 7, 0, 0, 7},
    };
    for (const Case& c : cases) {
        KeyValueStore store;
        if (c.saved) {
            store.setInt("Coins", *c.saved);
        }
        EXPECT_EQ(store.add("Coins", c.delta, c.def), c.expected) << c.what;
        // The stored value must match the returned one, so a sum that was stopped is also what
        // later reads see.
        EXPECT_EQ(store.getInt("Coins"), c.expected) << c.what;
    }
    KeyValueStore store;
    store.setString("Coins", "many");
    EXPECT_EQ(store.add("Coins", 3), 3) << "another kind counts from the default";
}

TEST(KeyValueStore, ANeverOpenedStoreSavesNowhereAndSaysYes) {
    KeyValueStore store;
    store.setInt("Coins", 1);
    LogCapture log;
    // Saving without a path counts as success and logs nothing, so code that never opens a file
    // needs no special case.
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST(KeyValueStore, ResetForgetsValuesAndFile) {
    KeyValueStore store;
    // The folder is not expected to exist, so a store that kept this path would have trouble
    // saving. The successful save after the reset shows that the path was dropped along with the
    // values.
    store.open("/nonexistent-quellary-folder/prefs.db");
    store.setInt("Coins", 1);
    store.reset();
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(store.path().empty());
    EXPECT_TRUE(store.save());
}

} // namespace
} // namespace eng
