#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/StoreTestDir.h"

#include <gtest/gtest.h>

#include <csignal>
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

    // The kill hit inside the transaction, after rows had reached the file itself.
    fs::path journal = p;
    journal += "-journal";
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_GT(fs::file_size(p), sizeBefore);

    KeyValueStore after;
    ASSERT_TRUE(after.open(p));
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.getInt("Coins"), 250);
    EXPECT_EQ(after.getFloat("SensitivitySlider"), 1.25f);
    EXPECT_EQ(after.getString("Music"), "MusicOff");
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt")));
}

} // namespace
} // namespace eng
