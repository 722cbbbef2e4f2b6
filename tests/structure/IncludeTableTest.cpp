// The include table of docs/ARCHITECTURE.md against the code: every project include in a folder's files is
// one its folder may make, or one the table names for that file, and every include it names is still made.
// Read from the source, so a file no test builds is held too.
#include "GameSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every folder of code the table must have a row for (tests, benchmarks and fuzz targets are not held).
const char* const kCodeFolders[] = {"platform", "flow", "player", "shooter", "props",
                                    "hideseek", "ui",   "ads",    "scenes",  "app"};

// The two kinds of permission the document grants, as parseTable fills them and breaches reads
// them. Names are kept without backticks or a trailing slash, so the small table below gives
// mayInclude["player"] = {"platform", "flow"} and named["player/Flame.cpp"] = {"shooter/AI.h"}. A
// key in mayInclude means the folder has a row, even if its set is empty.
struct IncludeTable {
    std::map<std::string, std::set<std::string>> mayInclude; // folder -> folders
    std::map<std::string, std::set<std::string>> named;      // file -> headers of other folders
};

// One include line of a file: "player/WeaponBehavior.cpp" includes "shooter/AI.h".
struct Include {
    // Path from the source root with forward slashes, and the header just as it stands between the
    // quotes. Both are compared with the table as plain text, so the spelling has to match
    // exactly.
    std::string file;
    std::string header;
};

// The names in backticks of one cell, a trailing "/" dropped ("`flow/`" -> "flow").
std::vector<std::string> backticked(const std::string& cell) {
    static const std::regex quoted("`([^`]+)`");
    std::vector<std::string> out;
    for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) {
        std::string name = (*it)[1];
        // Only folder names end in a slash; a file or header such as "player/Flame.cpp" passes
        // through unchanged.
        if (!name.empty() && name.back() == '/') {
            name.pop_back();
        }
        out.push_back(name);
    }
    return out;
}

// The rows of the markdown table whose header line is `header`, each as its cells.
std::vector<std::vector<std::string>> tableRows(const std::string& doc, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(doc);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            // The header must match the whole line, so a changed column title or a trailing space
            // or carriage return means no table is found and no rows come back. The header line
            // itself is not kept as a row.
            inside = line == header;
            continue;
        }
        // The first line that does not start with a pipe ends the table, so only the first table
        // under this header is read.
        if (line.empty() || line[0] != '|') {
            break;
        }
        if (line.rfind("|---", 0) == 0) {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading pipe makes cell 0 the first column, and the closing pipe adds no
        // empty cell: "| `a/` | `b/` | why |" gives three cells. Their padding spaces stay, which
        // backticked() ignores.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

IncludeTable parseTable(const std::string& doc) {
    IncludeTable t;
    for (const auto& cells : tableRows(doc, "| folder | may include | why |")) {
        // A line holding nothing but one pipe yields no cells, so cells[0] may only be read after
        // this check.
        const std::vector<std::string> folder =
            cells.empty() ? std::vector<std::string>{} : backticked(cells[0]);
        // A row counts only when its first cell names exactly one folder. Any other row is passed
        // over, and the folder then shows up as having no row.
        if (folder.size() == 1 && cells.size() >= 2) {
            // The entry is created before the second cell is read, so a folder allowed to include
            // nothing still has a row and gets the "may not include" message, not "has no row".
            std::set<std::string>& allowed = t.mayInclude[folder[0]];
            for (const std::string& to : backticked(cells[1])) {
                allowed.insert(to);
            }
        }
    }
    for (const auto& cells : tableRows(doc, "| file | includes | why |")) {
        const std::vector<std::string> file =
            cells.empty() ? std::vector<std::string>{} : backticked(cells[0]);
        if (file.size() == 1 && cells.size() >= 2) {
            for (const std::string& header : backticked(cells[1])) {
                // Several rows for one file add up, and a row that names no header leaves no
                // entry.
                t.named[file[0]].insert(header);
            }
        }
    }
    return t;
}

// The top folder of a path: "platform/core/World.h" gives "platform", and a bare "A.h" gives an
// empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// What breaks the table: an include its folder may not make and the table does not name for its file, and a
// named include the file no longer makes.
std::vector<std::string> breaches(const IncludeTable& t, const std::vector<Include>& includes) {
    std::vector<std::string> out;
    std::set<std::pair<std::string, std::string>> made;
    for (const Include& inc : includes) {
        const std::string from = folderOf(inc.file);
        const std::string to = folderOf(inc.header);
        // Recorded before any of the exits below, since the second pass must also see includes
        // that are allowed by folder; otherwise a named include of that kind would be reported as
        // gone.
        made.insert({inc.file, inc.header});
        if (to == from) {
            continue;
        }
        const auto row = t.mayInclude.find(from);
        // A bare header name has no folder, so a folder row can never allow it; it is reported
        // under its own name.
        if (row != t.mayInclude.end() && !to.empty() && row->second.count(to)) {
            continue;
        }
        const auto named = t.named.find(inc.file);
        // The exception covers one exact header, not its folder: player/Flame.cpp may include
        // shooter/AI.h, but shooter/NPCAttack.h is still a breach.
        if (named != t.named.end() && named->second.count(inc.header)) {
            continue;
        }
        out.push_back(inc.file + " includes \"" + inc.header + "\": " +
                      (row == t.mayInclude.end()
                           ? "its folder has no row"
                           : from + "/ may not include " + (to.empty() ? inc.header : to + "/")));
    }
    // The reverse check keeps stale exceptions out of the table. Its messages follow those of the
    // first pass, sorted by file and header, an order the rule cases rely on when they compare
    // whole lists.
    for (const auto& [file, headers] : t.named) {
        for (const std::string& header : headers) {
            if (!made.count({file, header})) {
                out.push_back(file + " is named for \"" + header + "\", which it no longer includes");
            }
        }
    }
    return out;
}

// Every quoted include of the .cpp and .h files under `folders`.
std::vector<Include> includesIn(const fs::path& root, const std::vector<std::string>& folders) {
    // Spaces around the hash are accepted, while angle-bracket includes and lines starting with
    // "//" do not match. The "re" delimiter is needed because the pattern itself contains a
    // parenthesis followed by a quote, which would end a plain raw string.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const std::string& folder : folders) {
        // A folder that does not exist makes the iterator throw, which fails the test instead of
        // passing over the folder.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            // Relative to the root and with forward slashes on every platform, as the table writes
            // its files.
            const std::string file = entry.path().lexically_relative(root).generic_string();
            std::istringstream in(structure::readText(entry.path()));
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (std::regex_search(line, m, includeLine)) {
                    out.push_back({file, m[1]});
                }
            }
        }
    }
    return out;
}

// Each line brings its own line break in front, so the list starts below the failure message and
// an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += "\n  " + l;
    }
    return out;
}

// ---------------------------------------------------------------- the rule

const char* const kSmallDoc = R"(Some text.

| folder | may include | why |
|---|---|---|
| `player/` | `platform/`, `flow/` | the rig |
| `shooter/` | `platform/`, `player/` | the enemies |

| file | includes | why |
|---|---|---|
| `player/Flame.cpp` | `shooter/AI.h` | the burn |
)";

struct RuleCase {
    const char* name;
    std::vector<Include> includes;
    std::vector<std::string> expected;
    bool namedMade = true; // the file named in the small table makes its named include
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class IncludeRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IncludeRule, ReportsWhatBreaksTheTable) {
    const RuleCase& c = GetParam();
    std::vector<Include> includes = c.includes;
    if (c.namedMade) {
        // The small table names this include, so without it every case would also report the
        // exception as no longer used. NamedIncludeGone turns it off to get just that message.
        includes.push_back({"player/Flame.cpp", "shooter/AI.h"});
    }
    EXPECT_EQ(breaches(parseTable(kSmallDoc), includes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRule,
    ::testing::Values(
        RuleCase{"OwnFolder", {{"player/A.cpp", "player/A.h"}}, {}},
        RuleCase{"AllowedFolder",
                 {{"shooter/B.cpp", "player/A.h"}, {"player/A.cpp", "platform/core/World.h"}},
                 {}},
        RuleCase{"ForbiddenFolder",
                 {{"player/A.cpp", "shooter/AI.h"}},
                 {"player/A.cpp includes \"shooter/AI.h\": player/ may not include shooter/"}},
        RuleCase{"NamedFileOtherHeader",
                 {{"player/Flame.cpp", "shooter/NPCAttack.h"}},
                 {"player/Flame.cpp includes \"shooter/NPCAttack.h\": player/ may not include shooter/"}},
        RuleCase{"FolderWithoutRow",
                 {{"ui/Hud.cpp", "player/A.h"}},
                 {"ui/Hud.cpp includes \"player/A.h\": its folder has no row"}},
        RuleCase{"TestHeader",
                 {{"player/A.cpp", "tests/support/TestWorld.h"}},
                 {"player/A.cpp includes \"tests/support/TestWorld.h\": player/ may not include tests/"}},
        RuleCase{"BareName",
                 {{"player/A.cpp", "A.h"}},
                 {"player/A.cpp includes \"A.h\": player/ may not include A.h"}},
        RuleCase{"NamedIncludeGone",
                 {},
                 {"player/Flame.cpp is named for \"shooter/AI.h\", which it no longer includes"},
                 false}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- the code

TEST(IncludeTable, EveryIncludeOfTheCodeFoldersIsOneTheTableAllows) {
    const fs::path root = structure::sourceRoot();
    ASSERT_FALSE(root.empty());
    const IncludeTable table = parseTable(structure::readText(root / "docs" / "ARCHITECTURE.md"));

    std::vector<std::string> folders;
    for (const char* folder : kCodeFolders) {
        // EXPECT rather than ASSERT, so one run lists every folder that lacks a row.
        EXPECT_TRUE(table.mayInclude.count(folder)) << folder << "/ has no row in the include table";
        folders.push_back(folder);
    }
    // The other direction: a row or a permission left behind by a renamed or removed folder fails
    // here, though no include would ever break it.
    for (const auto& [folder, allowed] : table.mayInclude) {
        EXPECT_TRUE(fs::is_directory(root / folder))
            << "the include table has a row for " << folder << "/, which is no folder";
        for (const std::string& to : allowed) {
            EXPECT_TRUE(fs::is_directory(root / to))
                << folder << "/ may include " << to << "/, which is no folder";
        }
    }
    const std::vector<Include> includes = includesIn(root, folders);
    // With nothing read, the first pass of breaches would find no fault and the second would call
    // every named include gone, so the test stops here with the real cause.
    ASSERT_GT(includes.size(), 1000u) << "the code folders were not read";
    const std::vector<std::string> found = breaches(table, includes);
    EXPECT_TRUE(found.empty()) << "docs/ARCHITECTURE.md, the include table:" << joined(found);
}

} // namespace
