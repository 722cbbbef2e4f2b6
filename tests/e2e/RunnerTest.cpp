/*
 * Checks the runner from the outside, through its command line, exit code, printed lines, saved
 * store and state file. A test writes its input files into the scratch folder, starts the process
 * there and then reads the results back. The exit codes expected here are 0 for a finished run, 2
 * for input refused before anything is played, with one line saying why, and 3 for a run whose
 * store could not be saved. Several tests make more than one run on the same store, or edit it
 * with SQL between runs, so the order of their steps matters.
 */
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using e2e::EnvChange;
using e2e::RunResult;
using nlohmann::json;

namespace {

// Two ways to start the runner: run passes the arguments as they are, so without a --store among
// them the run uses the user's data folder, while runWithState keeps both files in the scratch
// folder.
class Runner : public e2e::RunnerScratch {
protected:
    RunResult run(std::vector<std::string> args, const std::vector<EnvChange>& env = {}) {
        return e2e::runRunner(args, dir, env);
    }
    // A run that keeps its store and state in the scratch folder.
    RunResult runWithState(std::vector<std::string> args) {
        // Added after the test's own arguments; tests that name a different store or state file go
        // through run instead.
        args.insert(args.end(), {"--store", store.string(), "--state-out", state.string()});
        return run(args);
    }
    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // run is given the path. An existing file of that name is replaced.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // Shows the latest run that wrote the file, so read it before starting the next one.
    json readState() { return json::parse(e2e::readText(state)); }
};

// Runs SQL on a store file, as a user with the sqlite3 shell would.
void sql(const fs::path& file, const std::string& text) {
    // SQLite makes the file when it is missing, which lets a test build a store by hand.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    // Closed before the result is checked, so a failed statement leaves no open connection on a
    // store the runner is about to use.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The form a saved int has in the state file. Comparing the whole object checks the kind along
// with the value, so a 3 saved as text would not pass.
json storeInt(int v) {
    return {{"kind", "int"}, {"value", v}};
}

TEST_F(Runner, DemoRoadRunsTenSecondsAndTheStateShowsTheStoreAfterTheRun) {
    const fs::path road = e2e::sourceRoot() / "scenes" / "roads" / "demo.txt";
    // No length is given, so this also covers the default run of ten seconds.
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // With --quiet even the engine's log lines stay off stderr.
    EXPECT_EQ(r.err, "");

    json s = readState();
    // Ten seconds at 60 frames a second make 600.
    EXPECT_EQ(s["frames"], 600);
    EXPECT_NEAR(s["gameTime"].get<double>(), 10.0, 1e-3);
    // Without --realtime the run is not held to the host's clock, yet the reported real time still
    // has to match the ten seconds of frames.
    EXPECT_NEAR(s["realTime"].get<double>(), 10.0, 1e-3);
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_EQ(s["activeScene"], "Demo");
    EXPECT_EQ(s["loadedScenes"], json::array({"Demo"}));
    EXPECT_EQ(s["activeObjects"], 4);
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(3)) << s["store"].dump();
    EXPECT_EQ(s["store"]["demo.clicks"], storeInt(1));
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(600)) << "written on quit, before the state";
    EXPECT_EQ(s["log"]["warning"], 0);
    EXPECT_EQ(s["log"]["error"], 0);
}

TEST_F(Runner, TheStoreIsSavedAtTheEndAndReadByTheNextRun) {
    // Both clicks fall inside the ten frames played: 0.1 s is six frames in.
    const fs::path road = write("road.txt", "at 0 click Canvas/PlayButton\nat 0.1 click Canvas/PlayButton\n");
    ASSERT_EQ(runWithState({"--scene", "Demo", "--input", road.string(), "--frames", "10"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(store));

    // A run of no frames handles no clicks, so the two found afterwards can come from the saved
    // store alone.
    RunResult r = runWithState({"--scene", "Demo", "--frames", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    EXPECT_EQ(s["frames"], 0);
    EXPECT_EQ(s["store"]["demo.clicks"], storeInt(2)) << "kept on disk from the first run";
    // The first run left 10 here; quitting overwrites it even when nothing was played.
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(0)) << "this run's quit wrote its own count";
}

TEST_F(Runner, PrintsASummaryUnlessQuiet) {
    RunResult loud = runWithState({"--scene", "Demo", "--frames", "3"});
    ASSERT_EQ(loud.exitCode, 0) << loud.err;
    // Three frames of 1/60 s make 0.050 s. The whole line is compared, so a change in its wording
    // or number format shows up here.
    EXPECT_EQ(loud.out, "quellary: 3 frames, game time 0.050 s, active scene 'Demo', 1 store keys in '" +
                            store.string() + "'\n");
    EXPECT_NE(loud.err.find("[info]"), std::string::npos) << "the engine log goes to stderr";

    // The same run on the same store, so the missing output comes from --quiet and nothing else.
    RunResult quiet = runWithState({"--scene", "Demo", "--frames", "3", "--quiet"});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Runner, RunLengthComesFromSecondsOrFrames) {
    struct Case {
        std::vector<std::string> args;
        int frames;
    };
    // Seconds turn into frames at 60 a second, and a part of a frame is played as a whole one:
    // 0.51 s is 30.6 frames and gives 31. Leading zeros do not mean octal: "010" is ten frames,
    // not eight, and "010.5" is 10.5 s, or 630 frames.
    const Case cases[] = {
        {{}, 600},
        {{"--seconds", "0.5"}, 30},
        {{"--seconds", "0.51"}, 31},
        {{"--frames", "7"}, 7},
        {{"--frames", "010"}, 10},
        {{"--seconds", "0"}, 0},
        {{"--seconds", "010.5"}, 630},
    };
    for (const Case& c : cases) {
        RunResult r = runWithState(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readState()["frames"], c.frames) << testing::PrintToString(c.args);
    }
}

TEST_F(Runner, AScriptedQuitEndsTheRunWithExitZero) {
    // The last press lies after the quit and must not be counted.
    const fs::path road = write("road.txt", "at 0.5 press Fire\nat 1 quit\nat 2 press Fire\n");
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    // One second of frames: the quit ends the run well before the default 600.
    EXPECT_EQ(s["frames"], 60);
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(1));
    EXPECT_EQ(s["store"]["demo.frames"], storeInt(60));
}

TEST_F(Runner, AClickOnAPathWithNoButtonWarnsAndTheRunGoesOn) {
    const fs::path road = write("road.txt", "at 0 click Canvas/Nothing\nat 0.5 press Fire\n");
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--seconds", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("no active button at 'Canvas/Nothing'"), std::string::npos) << r.err;
    json s = readState();
    // Exactly one warning: the failed click is reported once and not tried again on later frames.
    EXPECT_EQ(s["log"]["warning"], 1);
    // The press after the failed click still arrives, so the rest of the script is played.
    EXPECT_EQ(s["store"]["demo.presses"], storeInt(1));
}

TEST_F(Runner, SceneOptionStartsInTheNamedScene) {
    RunResult r = runWithState({"--scene", "Demo", "--frames", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readState()["activeScene"], "Demo");
}

// Every way the file can be wrong is one line and exit 2, never an abort.
TEST_F(Runner, ServicesFileMustBeOneReadableJsonObject) {
    // An accepted file comes first, to show that the refusals below are about the contents and not
    // about the option.
    const fs::path good = write("services.json", "{\"ads\": {\"default\": {\"fill\": \"fail\"}}}");
    RunResult r = runWithState({"--services", good.string(), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    // Opening a FIFO for reading blocks until something writes to it, so the runner has to look at
    // the file type first; otherwise this test would wait without end, as runRunner has no time
    // limit.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // Made here because an empty text in the table means that nothing is written for the case.
    write("empty.json", "");
    struct Case {
        std::string text; // empty: the path is already there
        std::string name;
        std::string says;
    };
    // 1e999 is well-formed JSON but too large for a double, hence its own message; a lone 0xff
    // byte is not valid UTF-8, so that text does not count as JSON at all.
    const Case cases[] = {
        {"{\"ads\": ", "cut.json", "is not JSON"},
        {"{\"a\":1e999}", "huge.json", "holds a number out of range"},
        {"{\"a\":\"\xff\"}", "bytes.json", "is not JSON"},
        {" ", "blank.json", "is not JSON"},
        {"[1, 2]", "array.json", "must hold one JSON object, not array"},
        {"null", "null.json", "must hold one JSON object, not null"},
        {"", "fifo.json", "it is not a regular file"},
        {"", "empty.json", "is empty: it must hold one JSON object"},
    };
    for (const Case& c : cases) {
        const fs::path file = c.text.empty() ? dir / c.name : write(c.name, c.text);
        RunResult bad = run({"--services", file.string(), "--store", store.string(), "--frames", "1"});
        EXPECT_EQ(bad.exitCode, 2) << c.name << ": " << bad.err;
        EXPECT_EQ(e2e::lines(bad.err).size(), 1u) << c.name << ": " << bad.err;
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << c.name << ": " << bad.err;
        for (char ch : bad.err) {
            // Bytes quoted from the file must not reach the terminal raw. 0xff fails this check
            // whether char is signed, where it is negative, or unsigned, where it is above 0x7e.
            EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7f)) << c.name << ": raw byte in " << bad.err;
        }
    }
}

TEST_F(Runner, BadArgumentsExitTwoWithOneLineAndRunNothing) {
    write("bad.json", "{\"ads\": ");
    write("file", "not a folder");
    // One byte over the limit of 1048576, so the check is made right at its edge.
    write("big.txt", std::string(1024 * 1024 + 1, '#'));
    ASSERT_EQ(::mkfifo((dir / "fifo.db").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    // Two links that point at each other: resolving either one gives an error, which must be told
    // apart from a store that simply does not exist yet.
    fs::create_symlink(dir / "loop-b.db", dir / "loop-a.db");
    fs::create_symlink(dir / "loop-a.db", dir / "loop-b.db");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The upper bounds follow from the integer types. Frames are held to the largest int,
    // 2147483647. For seconds, 35791394 times 60 is 2147483640, which still fits, while 35791395
    // gives 2147483700 and does not. The seed's limit, 4294967295, is the largest unsigned 32-bit
    // number. In the last row the state path and the services file are the same, and the broken
    // JSON is what gets reported.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--frames", "3", "--seconds", "2"}, "excludes"},
        {{"--frames", "-1"}, "--frames must be a decimal whole number from 0 to 2147483647, got '-1'"},
        {{"--frames", "99999999999999999999"}, "--frames must be a decimal whole number"},
        {{"--frames", "2147483648"}, "--frames must be a decimal whole number"},
        {{"--frames", "0x10"}, "--frames must be a decimal whole number"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--seconds", "-2"}, "--seconds must be a decimal number from 0 to 35791394, got '-2'"},
        {{"--seconds", "1e308"}, "--seconds must be a decimal number"},
        {{"--seconds", "35791395"}, "--seconds must be a decimal number"},
        {{"--seconds", "inf"}, "--seconds must be a decimal number"},
        {{"--seconds", "soon"}, "--seconds"},
        {{"--seed", "x"}, "--seed"},
        {{"--seed", "0x10"}, "--seed must be a decimal whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed must be a decimal whole number"},
        {{"--seed", "-1"}, "--seed must be a decimal whole number"},
        {{"--store", ""}, "--store needs a value"},
        {{"--state-out", ""}, "--state-out needs a value"},
        {{"--input", (dir / "missing.txt").string()}, "cannot read input file"},
        {{"--input", dir.string()}, "it is a directory"},
        {{"--services", (dir / "missing.json").string()}, "cannot read services file"},
        {{"--services", (dir / "bad.json").string()}, "is not JSON"},
        {{"--scene", "Nowhere"}, "unknown scene 'Nowhere' (the build has: Splash, MainMenu, Gameplay, Demo"},
        {{"--store", (dir / "file" / "sub" / "store.db").string()}, "cannot make the store folder"},
        {{"--store", (dir / "fifo.db").string()}, "is not a regular file"},
        {{"--store", dir.string()}, "is not a regular file"},
        {{"--store", (dir / "loop-a.db").string()}, "cannot reach the store"},
        // A value left out: the next option is not taken for it.
        {{"--store", "--quiet"}, "--store needs a value"},
        {{"--state-out", "--realtime", "--frames", "1"}, "--state-out needs a value"},
        {{"--input", "--quiet"}, "--input needs a value"},
        {{"--input", (dir / "fifo.txt").string()}, "it is not a regular file"},
        {{"--input", "/dev/zero"}, "it is not a regular file"},
        {{"--input", (dir / "big.txt").string()}, "it is larger than 1048576 bytes"},
        // The state file may not be written over a file the run reads.
        {{"--state-out", (dir / "store.db").string()}, "names the same file as --store"},
        {{"--state-out", (dir / "." / "bad.json").string(), "--services", (dir / "bad.json").string()},
         "is not JSON"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Keeps the runs away from the user's own store. The row with --state-out on store.db
        // depends on this addition, as it is what makes the two options clash.
        if (c.args[0] != "--store") {
            args.insert(args.end(), {"--store", store.string()});
        }
        RunResult r = run(args);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(r.exitCode, 2) << what << ": " << r.err;
        ASSERT_EQ(e2e::lines(r.err).size(), 1u) << what << ": " << r.err;
        // rfind with position 0 matches at the start or nowhere, so this is a test for the prefix.
        EXPECT_EQ(r.err.rfind("quellary: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(r.out, "") << what;
        // Nothing earlier in this test makes the store, so its presence would mean that a run got
        // past its arguments.
        EXPECT_FALSE(fs::exists(store)) << what << ": nothing ran";
        // The FIFO must still be one: a save that moved a regular file into its place would show
        // here.
        EXPECT_EQ(fs::status(dir / "fifo.db").type(), fs::file_type::fifo) << what;
    }
    // Two rows pass this file as --services, one of them as the state file too; its text has to
    // survive both.
    EXPECT_EQ(e2e::readText(dir / "bad.json"), "{\"ads\": ");
}

// --state-out naming a file the run reads, also through "./" or a link, is refused and leaves it as it was.
TEST_F(Runner, TheStateFileIsNeverWrittenOverAFileTheRunReads) {
    const fs::path road = write("road.txt", "at 0.5 press Fire\n");
    const fs::path services = write("services.json", "{}");
    // A real table with a row in it, so that an overwrite would lose something the byte comparison
    // below can see.
    sql(store, "CREATE TABLE prefs(key, kind, value); INSERT INTO prefs VALUES('Coins','int',7)");
    fs::create_symlink(store, dir / "link.db");
    // Comparing the path texts would not be enough: "./" spells the same file differently, and the
    // link is tried both as the state file and as the store.
    const std::vector<std::string> cases[] = {
        {"--store", store.string(), "--state-out", (dir / "." / "store.db").string()},
        {"--store", store.string(), "--state-out", (dir / "link.db").string()},
        {"--store", (dir / "link.db").string(), "--state-out", store.string()},
        {"--store", store.string(), "--input", road.string(), "--state-out", road.string()},
        {"--store", store.string(), "--services", services.string(), "--state-out", services.string()},
    };
    // Taken before the runs, so that even a rewrite with the same rows but other bytes is noticed.
    const std::string storeBytes = e2e::readText(store);
    for (const auto& args : cases) {
        RunResult r = run(args);
        const std::string what = testing::PrintToString(args);
        EXPECT_EQ(r.exitCode, 2) << what << ": " << r.err;
        EXPECT_NE(r.err.find("names the same file as"), std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
    }
    EXPECT_EQ(e2e::readText(store), storeBytes);
    EXPECT_EQ(e2e::readText(road), "at 0.5 press Fire\n");
    EXPECT_EQ(e2e::readText(services), "{}");
    // The link itself must remain; putting a new file in its place would leave the store intact
    // but cut the connection.
    EXPECT_TRUE(fs::is_symlink(dir / "link.db"));

    // A path that starts with "-" is still a path when given with "=".
    RunResult dash = run({"--scene", "Demo", "--frames", "1", "--quiet", "--store=./-x"});
    EXPECT_EQ(dash.exitCode, 0) << dash.err;
    // The relative path counts from the scratch folder, which is the child's working folder.
    EXPECT_TRUE(fs::exists(dir / "-x"));
}

// The state file is replaced whole or not at all; when the save fails too, both are said.
TEST_F(Runner, AStateFileThatCannotBeWrittenKeepsThePreviousOneAndBothFailuresAreSaid) {
    RunResult first = runWithState({"--scene", "Demo", "--frames", "1", "--quiet"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string good = e2e::readText(state);
    if (::geteuid() != 0) { // permissions do not hold for root
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        RunResult ro = run({"--scene", "Demo", "--frames", "2", "--quiet", "--state-out", state.string(),
                            "--store", (dir / "elsewhere" / "s.db").string()});
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_NE(ro.exitCode, 0);
        EXPECT_EQ(e2e::readText(state), good) << "the previous state file stands";
    }
    // A folder sits where SQLite needs to create its journal file.
    fs::create_directories(dir / "store.db-journal"); // every save fails
    fs::remove(store);
    // The parent folder does not exist, and the runner is expected to report that rather than make
    // it.
    const fs::path nowhere = dir / "missing" / "state.json";
    RunResult both = run({"--scene", "Demo", "--frames", "2", "--quiet", "--store", store.string(),
                          "--state-out", nowhere.string()});
    EXPECT_EQ(both.exitCode, 3);
    // One line for each failure: the first one must not hide the second, and the exit code is the
    // one for a lost save.
    ASSERT_EQ(e2e::lines(both.err).size(), 2u) << both.err;
    EXPECT_NE(both.err.find("cannot write the state to '" + nowhere.string() + "'"), std::string::npos)
        << both.err;
    EXPECT_NE(both.err.find("cannot save the store to"), std::string::npos) << both.err;
    // Looks through the scratch folder for leftovers of a state that was begun under a temporary
    // name.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << "no temporary file is left";
    }
}

// A name the game never reads is a malformed line, like any other; a long bad token is cut in the line.
TEST_F(Runner, AScriptNamingAControlTheGameDoesNotReadIsRefused) {
    struct Case {
        std::string line;
        std::string says;
    };
    // The bad line is the second of the script, hence ":2:" in the messages. In the last case a
    // token of a million characters must come out as its first 40 followed by "...".
    const Case cases[] = {
        {"at 1 press Fier", ":2: unknown button 'Fier'"},
        {"at 1 hold Jupm for 1", ":2: unknown button 'Jupm'"},
        {"at 1 axis Joystick Move Z 1 for 1", ":2: unknown axis 'Joystick Move Z'"},
        {"at 1 key Q", ":2: unknown key 'Q'"},
        {"at 1 " + std::string(1000000, 'v') + " Fire", "unknown action '" + std::string(40, 'v') + "...'"},
    };
    for (const Case& c : cases) {
        const fs::path road = write("road.txt", "at 0.5 press Fire\n" + c.line + "\nat 2 key k\n");
        RunResult r = runWithState({"--input", road.string()});
        EXPECT_EQ(r.exitCode, 2) << c.says;
        ASSERT_EQ(e2e::lines(r.err).size(), 1u) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 200);
        // Leaves room for the path and the message but not for the long token, so a missing cut
        // fails here too.
        EXPECT_LT(r.err.size(), 300u);
        // The whole script is read before play begins: the valid first line must not have started
        // a run.
        EXPECT_FALSE(fs::exists(state));
    }
}

TEST_F(Runner, AMalformedScriptIsRejectedWithItsLineNumber) {
    const fs::path road = write("input.txt", "# road\nat 0.5 press Fire\nat 1 hold Jump\n");
    RunResult r = runWithState({"--input", road.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "quellary: " + road.string() + ":3: expected 'for' after hold BUTTON\n");
    EXPECT_FALSE(fs::exists(state)) << "rejected before the run";
}

TEST_F(Runner, TheStoreDefaultsToTheUsersDataFolder) {
    const fs::path home = dir / "home";
    const fs::path xdg = dir / "xdg";
    struct Case {
        std::vector<EnvChange> env;
        fs::path expected;
    };
    // XDG_DATA_HOME wins when it is an absolute path. Unset, empty or relative, it is passed over
    // and the store goes below HOME in .local/share.
    const Case cases[] = {
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", xdg.string()}}, xdg / "quellary" / "store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", std::nullopt}}, home / ".local/share/quellary/store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", ""}}, home / ".local/share/quellary/store.db"},
        {{{"HOME", home.string()}, {"XDG_DATA_HOME", "relative/data"}},
         home / ".local/share/quellary/store.db"},
    };
    for (const Case& c : cases) {
        // Both folders are cleared, so a store left by the previous case cannot satisfy the check,
        // and the runner has to make the folders itself.
        fs::remove_all(home);
        fs::remove_all(xdg);
        RunResult r = run({"--frames", "1", "--quiet"}, c.env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    }

    // With neither variable there is no place to choose, so the run is refused and the line names
    // the option that helps.
    RunResult none = run({"--frames", "1"}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(e2e::lines(none.err).size(), 1u) << none.err;
    EXPECT_NE(none.err.find("pass --store FILE"), std::string::npos) << none.err;
}

TEST_F(Runner, RealtimeRunsFramesAtTheirPace) {
    // A steady clock does not jump when the system time is set, which could otherwise spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runWithState({"--realtime", "--frames", "15", "--quiet"});
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The 15 frames should take 250 ms; the bound allows 10 ms less. There is no upper bound,
    // because a busy host may take longer.
    EXPECT_GE(elapsed, std::chrono::milliseconds(240)) << "15 frames of 1/60 s";
    EXPECT_EQ(readState()["frames"], 15);
}

// A hand-edited store may hold text that is not UTF-8: the state file still is JSON, the bytes replaced.
TEST_F(Runner, StoreTextThatIsNotUtf8IsWrittenReplacedInTheState) {
    // A run without frames is enough to create the store with its prefs table, which the INSERT
    // below needs.
    ASSERT_EQ(runWithState({"--scene", "Demo", "--frames", "0", "--quiet"}).exitCode, 0);
    // The cast stores the bytes as text unchecked: ff41 is an invalid byte followed by "A", and
    // 4bfe is "K" followed by an invalid byte, so one row tests a value and the other a key.
    sql(store,
        "INSERT INTO prefs VALUES('Music','string',CAST(x'ff41' AS TEXT)),(CAST(x'4bfe' AS TEXT),'int',1)");
    RunResult r = runWithState({"--scene", "Demo", "--frames", "1", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    // EF BF BD is U+FFFD, the replacement character. The literal is split because "A" is a hex
    // digit and would otherwise be read as part of the escape before it.
    EXPECT_EQ(s["store"]["Music"]["value"], "\xEF\xBF\xBD"
                                            "A");
    EXPECT_EQ(s["store"]["K\xEF\xBF\xBD"]["value"], 1);
}

// A save that fails loses this run's progress: never an exit 0. The state file is still written.
TEST_F(Runner, AStoreThatCannotBeSavedEndsWithExitThreeAndOneLine) {
    fs::create_directories(dir / "store.db-journal"); // SQLite cannot make its journal: every save fails
    RunResult r = runWithState({"--scene", "Demo", "--frames", "2", "--quiet"});
    EXPECT_EQ(r.exitCode, 3);
    ASSERT_EQ(e2e::lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("quellary: cannot save the store to '" + store.string() + "': ", 0), 0u) << r.err;
    // The state tells of the two frames played although their store was lost.
    EXPECT_EQ(readState()["frames"], 2);

    // A folder the runner may not write to (only where permissions hold: not for root).
    if (::geteuid() != 0) {
        // A folder of its own is locked rather than the scratch folder, where the child still has
        // to create its output files.
        const fs::path locked = dir / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        RunResult ro =
            run({"--scene", "Demo", "--frames", "1", "--quiet", "--store", (locked / "s.db").string()});
        // Given back before the checks, so the fixture can clear the folder whatever they find.
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_EQ(ro.exitCode, 3) << ro.err;
        EXPECT_NE(ro.err.find("cannot save the store"), std::string::npos) << ro.err;
    }
}

// A saved counter at the largest int stays there: no wrap to a negative count.
TEST_F(Runner, ACounterAtTheLargestIntStaysThere) {
    ASSERT_EQ(runWithState({"--scene", "Demo", "--frames", "0", "--quiet"}).exitCode, 0);
    // The largest int, put in by hand: a single click more would already overflow it.
    sql(store, "INSERT INTO prefs VALUES('demo.clicks','int',2147483647)");
    // Two clicks, so the count has to hold on a repeated attempt as well.
    const fs::path road = write("road.txt", "at 0 click Canvas/PlayButton\nat 0.1 click Canvas/PlayButton\n");
    RunResult r = runWithState({"--scene", "Demo", "--input", road.string(), "--frames", "10", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readState()["store"]["demo.clicks"], storeInt(2147483647));
}

// Every page is checked on open: a store with a damaged index, whose rows still read, is moved aside and the
// run saves a good file in its place.
TEST_F(Runner, AStoreWithADamagedPageIsMovedAsideAndTheRunSavesAFreshOne) {
    ASSERT_EQ(runWithState({"--scene", "Demo", "--frames", "3", "--quiet"}).exitCode, 0);
    std::string bytes = e2e::readText(store);
    // Guards the edit below, which needs three pages of 4096 bytes in the file.
    ASSERT_GE(bytes.size(), 3u * 4096u);
    // Pages are numbered from 1, so page 3 begins at byte 8192. Overwriting its first 16 bytes
    // ruins the page header and leaves the pages before it as they were.
    bytes.replace(2 * 4096, 16, std::string(16, '\xff')); // page 3: the key's index
    std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;

    RunResult r = runWithState({"--scene", "Demo", "--frames", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The damaged file is kept beside the new one and not deleted, so its rows can still be looked
    // at.
    EXPECT_TRUE(fs::exists(store.string() + ".corrupt"));
    // Five frames against the three of the first run: the number shows which run the saved store
    // belongs to.
    EXPECT_EQ(readState()["store"]["demo.frames"], storeInt(5));
    // Opening the file again checks its pages once more; a store that was still damaged would be
    // moved aside a second time.
    RunResult again = runWithState({"--scene", "Demo", "--frames", "0", "--quiet"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "") << "the fresh file reads cleanly";
}

TEST_F(Runner, AScriptMayStartWithAByteOrderMarkAndErrorLinesShowRawBytesEscaped) {
    // Split after the mark because the "a" of "at" is a hex digit and would be taken into the last
    // escape.
    const fs::path bom = write("bom.txt", "\xEF\xBB\xBF"
                                          "at 0 press Fire\n");
    RunResult ok = runWithState({"--scene", "Demo", "--input", bom.string(), "--frames", "5", "--quiet"});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(readState()["store"]["demo.presses"], storeInt(1));

    // The bytes form a terminal command that clears the screen, followed by a byte that is not
    // UTF-8. Printed raw they would act on the user's terminal, so the message has to spell them
    // out.
    const fs::path raw = write("raw.txt", "at 0 \x1b[2Jpress\xff Fire\n");
    RunResult bad = runWithState({"--input", raw.string()});
    EXPECT_EQ(bad.exitCode, 2);
    // The doubled backslashes stand for the printed characters: the line shows \x1b and \xff as
    // plain text.
    EXPECT_EQ(
        bad.err,
        "quellary: " + raw.string() +
            ":1: unknown action '\\x1b[2Jpress\\xff' (expected press, hold, axis, click, key or quit)\n");
}

// Many roads write the state file; the objects and what their components report are there for checks.
TEST_F(Runner, TheStateListsEveryActiveObjectWithWhatItsComponentsReport) {
    RunResult r = runWithState({"--scene", "Gameplay", "--frames", "30", "--quiet"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json s = readState();
    ASSERT_TRUE(s["objects"].is_array());
    // The list and the counter must agree, so an active object left out of the list is noticed.
    EXPECT_EQ(s["objects"].size(), s["activeObjects"].get<std::size_t>());
    // Points into s, as the weapons pointer below does, so s must not be changed while either is
    // in use.
    const json* player = nullptr;
    for (const json& o : s["objects"]) {
        for (const char* key : {"path", "tag", "layer", "position", "components"}) {
            EXPECT_TRUE(o.contains(key)) << key << " in " << o.dump();
        }
        if (o["components"].contains("FPSPlayer")) {
            player = &o;
        }
    }
    ASSERT_NE(player, nullptr) << "the level has a player body";
    const json& body = (*player)["components"]["FPSPlayer"];
    // Full health after half a second of play, before anything has struck the player.
    EXPECT_EQ(body["hitPoints"], 100.0);
    EXPECT_EQ(body["dead"], false);
    const json* weapons = nullptr;
    for (const json& o : s["objects"]) {
        if (o["components"].contains("PlayerWeapons")) {
            weapons = &o["components"]["PlayerWeapons"];
        }
    }
    ASSERT_NE(weapons, nullptr);
    // The types are checked and not the values, so a change of the starting weapon or its
    // ammunition does not break this test.
    EXPECT_TRUE((*weapons)["weapon"].is_string()) << weapons->dump();
    EXPECT_TRUE((*weapons)["bulletsLeft"].is_number_integer()) << weapons->dump();
    EXPECT_TRUE((*weapons)["ammo"].is_number_integer()) << weapons->dump();

    // The same run writes the same file, byte for byte: tests may compare whole states.
    const std::string first = e2e::readText(state);
    // The first run saved its store, and the state file repeats what the store holds; without this
    // removal the second run would start from other data and the files could differ.
    fs::remove(store);
    ASSERT_EQ(runWithState({"--scene", "Gameplay", "--frames", "30", "--quiet"}).exitCode, 0);
    EXPECT_EQ(e2e::readText(state), first);
}

} // namespace
