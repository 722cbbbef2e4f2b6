#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/StoreTestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Big enough that SQLite's page cache (2 MB by default) spills into the file before the kill.
constexpr int kChildRows = 20000;
constexpr std::size_t kKillAfterRow = 15000;

void killHere(std::size_t rowsWritten) {
    if (rowsWritten == kKillAfterRow) {
        std::raise(SIGKILL);
    }
}

[[noreturn]] void childSavesAndDies(const fs::path& p) {
    KeyValueStore store;
    store.open(p);
    for (int i = 0; i < kChildRows; ++i) {
        store.setString("child " + std::to_string(i), std::string(200, 'c'));
    }
    store.setInt("Coins", -1);
    storefile::testOnlyAfterRowWrite = killHere;
    store.save();
    _exit(0); // only reached when the hook did not fire
}

using StoreCrash = test::StoreTestDir;

TEST_F(StoreCrash, AProcessKilledMidSaveLeavesThePreviousSaveIntact) {
    fs::path p = file("prefs.db");
    KeyValueStore before;
    ASSERT_TRUE(before.open(p));
    before.setInt("Coins", 250);
    before.setFloat("SensitivitySlider", 1.25f);
    before.setString("Music", "MusicOff");
    ASSERT_TRUE(before.save());
    std::uintmax_t sizeBefore = fs::file_size(p);

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        childSavesAndDies(p);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-save";

    // The kill hit inside the transaction, after rows had reached the write-ahead log.
    fs::path log = p;
    log += "-wal";
    EXPECT_TRUE(fs::exists(log));
    EXPECT_GT(fs::file_size(log), sizeBefore);

    KeyValueStore after;
    ASSERT_TRUE(after.open(p));
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.getInt("Coins"), 250);
    EXPECT_EQ(after.getFloat("SensitivitySlider"), 1.25f);
    EXPECT_EQ(after.getString("Music"), "MusicOff");
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
}

// A child saves two keys together, over and over, and is killed at random moments: every open after a kill
// finds a whole save (both keys from one save), never one older than the last save the child finished.
[[noreturn]] void childSavesForEver(const fs::path& p, int done) {
    KeyValueStore store;
    store.open(p);
    for (int i = store.getInt("A") + 1;; ++i) {
        store.setInt("A", i);
        store.setString("B", std::string(static_cast<std::size_t>(i % 5000), 'b') + std::to_string(i));
        store.save();
        // Tell the parent how far the saves got (a pipe write is atomic at this size).
        if (write(done, &i, sizeof i) != sizeof i) {
            _exit(1);
        }
    }
}

TEST_F(StoreCrash, KillsAtAnyMomentLeaveTheLastFinishedSaveWhole) {
    const fs::path p = file("prefs.db");
    std::mt19937 rng(7);
    int lastFinished = 0;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(fds[0]);
            childSavesForEver(p, fds[1]);
        }
        close(fds[1]);
        usleep(std::uniform_int_distribution<useconds_t>(2000, 30000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        int i = 0;
        while (read(fds[0], &i, sizeof i) == sizeof i) {
            lastFinished = std::max(lastFinished, i);
        }
        close(fds[0]);

        KeyValueStore after;
        ASSERT_TRUE(after.open(p)) << "round " << round;
        EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
        if (!after.hasKey("A")) { // killed before its first save finished
            EXPECT_EQ(lastFinished, 0) << "round " << round;
            EXPECT_FALSE(after.hasKey("B"));
            continue;
        }
        const int a = after.getInt("A");
        EXPECT_GE(a, lastFinished) << "round " << round;
        EXPECT_EQ(after.getString("B"),
                  std::string(static_cast<std::size_t>(a % 5000), 'b') + std::to_string(a))
            << "round " << round;
    }
    EXPECT_GT(lastFinished, 25) << "the child saved between kills";
}

} // namespace
} // namespace eng
