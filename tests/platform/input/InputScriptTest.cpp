/*
 * Checks how input script text becomes a list of timed actions, and how bad text is refused.
 * Tables of single lines pin down each form of action and each error message, while separate tests
 * cover line numbers, ordering, the byte-order mark and reading from disk. A parse either succeeds
 * and fills actions(), or fails, sets error() and leaves no actions. Tests that index into the
 * actions assert the count first, so a failed parse does not lead to a read past the end.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using Kind = eng::InputAction::Kind;

// One script line and the action it must give. Fields that a kind does not use are expected to be
// zero or empty, so leftovers from parsing show up as failures.
struct Form {
    std::string line;
    Kind kind;
    double at;
    std::string name;
    float value;
    double seconds;
};

TEST(InputScriptParse, EveryFormOfAction) {
    // Names may hold spaces, and runs of spaces inside them shrink to one. A name may even contain
    // 'for': in 'hold Wait for it for 1' the last 'for' starts the duration. In an axis line the
    // number before 'for' is the value and the words before it are the name.
    const Form forms[] = {
        {"at 0 press Fire", Kind::Press, 0.0, "Fire", 0.f, 0.0},
        {"at 1.5 press Select Weapon 3", Kind::Press, 1.5, "Select Weapon 3", 0.f, 0.0},
        {"at 2 hold Jump for 0.5", Kind::Hold, 2.0, "Jump", 0.f, 0.5},
        {"at 2 hold   Lean  Left   for 3", Kind::Hold, 2.0, "Lean Left", 0.f, 3.0},
        {"at 2 hold Wait for it for 1", Kind::Hold, 2.0, "Wait for it", 0.f, 1.0},
        {"at 3 axis Joystick Move X -0.5 for 2", Kind::Axis, 3.0, "Joystick Move X", -0.5f, 2.0},
        {"at 3 axis Mouse Y 1 for 0.25", Kind::Axis, 3.0, "Mouse Y", 1.f, 0.25},
        {"at 4 click Canvas/Panel/Play Button", Kind::Click, 4.0, "Canvas/Panel/Play Button", 0.f, 0.0},
        {"at 5 key K", Kind::Key, 5.0, "K", 0.f, 0.0},
        {"at 6.25 quit", Kind::Quit, 6.25, "", 0.f, 0.0},
        {"\tat 7 press Fire   # trailing comment", Kind::Press, 7.0, "Fire", 0.f, 0.0},
    };
    for (const Form& f : forms) {
        eng::InputScript s;
        ASSERT_TRUE(s.parse(f.line, "t.txt")) << f.line << ": " << s.error();
        ASSERT_EQ(s.actions().size(), 1u) << f.line;
        const eng::InputAction& a = s.actions()[0];
        EXPECT_EQ(a.kind, f.kind) << f.line;
        // The times, values and durations in the table are all exact in binary, so plain equality
        // is enough here and below.
        EXPECT_EQ(a.at, f.at) << f.line;
        EXPECT_EQ(a.name, f.name) << f.line;
        EXPECT_EQ(a.value, f.value) << f.line;
        EXPECT_EQ(a.seconds, f.seconds) << f.line;
        EXPECT_EQ(a.line, 1) << f.line;
    }
}

TEST(InputScriptParse, CommentsAndBlankLinesAreSkippedAndLineNumbersKept) {
    eng::InputScript s;
    ASSERT_TRUE(s.parse(
        "# a road\n\n   \nat 1 press Fire\r\n# at 2 press Reload\n\tat 3 key K # the kill key\n", "road.txt"))
        << s.error();
    ASSERT_EQ(s.actions().size(), 2u);
    EXPECT_EQ(s.actions()[0].line, 4);
    EXPECT_EQ(s.actions()[0].name, "Fire");
    EXPECT_EQ(s.actions()[1].line, 6);
    EXPECT_EQ(s.actions()[1].name, "K");

    // The same script object is parsed again: empty text is valid and replaces the two earlier
    // actions with none.
    EXPECT_TRUE(s.parse("", "empty.txt"));
    EXPECT_TRUE(s.actions().empty());
}

// Editors that write a byte-order mark first: it is no part of line 1. Only at the very start.
TEST(InputScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
    eng::InputScript s;
    // The literal is split after the mark because a hex escape takes in as many hex digits as
    // follow, and the 'a' of 'at' is one.
    ASSERT_TRUE(s.parse("\xEF\xBB\xBF"
                        "at 1 press Fire\n",
                        "bom.txt"))
        << s.error();
    ASSERT_EQ(s.actions().size(), 1u);
    EXPECT_EQ(s.actions()[0].line, 1);
    // A file holding nothing but the mark counts as empty, not as malformed.
    EXPECT_TRUE(s.parse("\xEF\xBB\xBF", "only-bom.txt")) << s.error();
    EXPECT_FALSE(s.parse("at 1 press Fire\n\xEF\xBB\xBF"
                         "at 2 press Fire\n",
                         "late.txt"));
    EXPECT_NE(s.error().find("late.txt:2:"), std::string::npos) << s.error();
}

TEST(InputScriptParse, ActionsAreOrderedByTimeAndKeepLineOrderWithinATime) {
    eng::InputScript s;
    ASSERT_TRUE(s.parse("at 2 press B\nat 1 press A\nat 2 press C\nat 0.5 quit\n", "t.txt")) << s.error();
    std::vector<int> lines;
    for (const auto& a : s.actions()) {
        lines.push_back(a.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{4, 2, 1, 3}));
}

// A bad line and its message, without the file name and line number that the test puts in front.
struct Malformed {
    std::string line;
    std::string error;
};

TEST(InputScriptParse, MalformedLinesAreRejectedWithTheirLineNumber) {
    // Numbers must use up their whole word, so '1s' fails, and 'nan' is refused too. Action words
    // are matched with their case. Messages follow what was found so far: 'axis Mouse X' has no
    // number and is told about the missing 'for', while 'axis 0.5 for 2' has a number but no name
    // before it.
    const Malformed cases[] = {
        {"press Fire", "expected 'at TIME ACTION', got 'press'"},
        {"at", "expected a time in seconds after 'at'"},
        {"at soon press Fire", "expected a time of 0 or more seconds after 'at', got 'soon'"},
        {"at -1 press Fire", "expected a time of 0 or more seconds after 'at', got '-1'"},
        {"at 1s press Fire", "expected a time of 0 or more seconds after 'at', got '1s'"},
        {"at nan press Fire", "expected a time of 0 or more seconds after 'at', got 'nan'"},
        {"at 1", "expected an action after the time (press, hold, axis, click, key or quit)"},
        {"at 1 jump", "unknown action 'jump' (expected press, hold, axis, click, key or quit)"},
        {"at 1 Press Fire", "unknown action 'Press' (expected press, hold, axis, click, key or quit)"},
        {"at 1 press", "expected a button name after press"},
        {"at 1 hold", "expected a button name after hold"},
        {"at 1 hold for 2", "expected a button name after hold"},
        {"at 1 hold Jump", "expected 'for' after hold BUTTON"},
        {"at 1 hold Jump 2", "expected 'for' after hold BUTTON"},
        {"at 1 hold Jump for", "expected seconds after 'for'"},
        {"at 1 hold Jump for 0", "expected a duration of more than 0 seconds after 'for', got '0'"},
        {"at 1 hold Jump for ever", "expected a duration of more than 0 seconds after 'for', got 'ever'"},
        {"at 1 hold Jump for 2 more", "unexpected 'more' after hold BUTTON for SECONDS"},
        {"at 1 axis", "expected an axis name and a value after axis"},
        {"at 1 axis Mouse X", "expected 'for' after axis NAME VALUE"},
        {"at 1 axis 0.5 for 2", "expected an axis name and a value after axis"},
        {"at 1 axis Mouse X 1.5 for 2", "expected an axis value from -1 to 1, got '1.5'"},
        {"at 1 axis Mouse X left for 2", "expected an axis value from -1 to 1, got 'left'"},
        {"at 1 axis Mouse X 0.5 for -1", "expected a duration of more than 0 seconds after 'for', got '-1'"},
        {"at 1 axis Mouse X 0.5 for 1 2", "unexpected '2' after axis NAME VALUE for SECONDS"},
        {"at 1 click", "expected an object path after click"},
        {"at 1 key", "expected a key name after key"},
        {"at 1 key Left Shift", "expected one key name after key, got 'Left Shift'"},
        {"at 1 quit now", "unexpected 'now' after quit"},
    };
    for (const Malformed& m : cases) {
        eng::InputScript s;
        // The bad line comes third, after a comment and a good line.
        EXPECT_FALSE(s.parse("# road\nat 0 press Fire\n" + m.line + "\nat 9 quit\n", "input.txt")) << m.line;
        EXPECT_EQ(s.error(), "input.txt:3: " + m.error) << m.line;
        // The good line before the bad one is dropped as well, so a caller cannot play half a
        // script.
        EXPECT_TRUE(s.actions().empty()) << "a rejected script plays nothing: " << m.line;
    }
}

// Both lines are bad. Parsing stops at the first, so its message is not overwritten by the second.
TEST(InputScriptParse, OnlyTheFirstMalformedLineIsReported) {
    eng::InputScript s;
    EXPECT_FALSE(s.parse("at 1 hold Jump\nat x press Fire\n", "r.txt"));
    EXPECT_EQ(s.error(), "r.txt:1: expected 'for' after hold BUTTON");
}

// Gives each test a directory of its own and removes it with its contents afterwards.
class InputScriptLoad : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run side by side out of each other's files.
    // The test name is available here because the fixture is built while its test is already
    // current.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("quellary-script-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    InputScriptLoad() { std::filesystem::create_directories(dir); }
    ~InputScriptLoad() override { std::filesystem::remove_all(dir); }
};

TEST_F(InputScriptLoad, ReadsAFileAndNamesItInErrors) {
    std::filesystem::path file = dir / "road.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load() opens the file.
    std::ofstream(file) << "at 1 press Fire\nat 2 hold Jump\n";
    eng::InputScript s;
    EXPECT_FALSE(s.load(file));
    // Errors from a file carry its full path where parse() would put the name it was given.
    EXPECT_EQ(s.error(), file.string() + ":2: expected 'for' after hold BUTTON");

    // Opening for output truncates, so the bad second line is gone. The same script object must
    // recover from its failed load.
    std::ofstream(file) << "at 1 press Fire\n";
    ASSERT_TRUE(s.load(file)) << s.error();
    EXPECT_EQ(s.actions().size(), 1u);
}

TEST_F(InputScriptLoad, AnUnreadableFileIsAnErrorNamingTheFile) {
    eng::InputScript s;
    // The end of the message is the system's own text for a missing file, so the comparison
    // depends on the platform's wording.
    EXPECT_FALSE(s.load(dir / "missing.txt"));
    EXPECT_EQ(s.error(),
              "cannot read input file '" + (dir / "missing.txt").string() + "': No such file or directory");
    // A directory exists and would not give the missing-file error, so it has a message of its
    // own.
    EXPECT_FALSE(s.load(dir));
    EXPECT_EQ(s.error(), "cannot read input file '" + dir.string() + "': it is a directory");
}

} // namespace
