// The README's component table against the code: every class that reports for the state file has its row,
// every value it writes is named there, and no row names a class that reports nothing. Read from the source
// so a class no road reaches is held too.
#include "tests/e2e/RunnerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders that ship code (tests and tools report nothing).
const char* const kCodeFolders[] = {"platform", "flow", "combat", "hideseek", "ui", "ads", "scenes", "app"};

// What one class's writeState names: exact keys, and prefixes a number is added to at run time.
struct Reported {
    std::set<std::string> keys;
    std::set<std::string> prefixes;
    std::string where;
};

// The body of each `Class::writeState` definition, up to the closing brace at the start of a line.
std::map<std::string, Reported> reportersInSource() {
    static const std::regex definition(R"(\b(\w+)::writeState\s*\()");
    static const std::regex write(R"re(\bwrite\("([^"]+)"\s*([,+]))re");
    static const std::regex helperArg(R"re(\(out,\s*"([^"]+)")re");
    std::map<std::string, Reported> out;
    for (const char* folder : kCodeFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(e2e::sourceRoot() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            const std::string text = e2e::readText(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
                const std::string cls = (*it)[1];
                const std::size_t from = static_cast<std::size_t>(it->position());
                const std::size_t close = text.find("\n}", from);
                const std::string body = text.substr(from, close == std::string::npos ? close : close - from);
                Reported& r = out[cls];
                r.where = entry.path().lexically_relative(e2e::sourceRoot()).string();
                for (std::sregex_iterator w(body.begin(), body.end(), write); w != end; ++w) {
                    ((*w)[2] == "+" ? r.prefixes : r.keys).insert((*w)[1]);
                }
                for (std::sregex_iterator w(body.begin(), body.end(), helperArg); w != end; ++w) {
                    r.prefixes.insert((*w)[1]);
                }
            }
        }
    }
    out.erase("Component"); // the engine's default, which writes nothing
    return out;
}

// The rows of the README's component table: class name -> the row's text.
std::map<std::string, std::string> readmeRows() {
    const std::vector<std::string> readme = e2e::lines(e2e::readText(e2e::sourceRoot() / "README.md"));
    static const std::regex row(R"(^\| `(\w+)` \|(.*)$)");
    std::map<std::string, std::string> out;
    bool inTable = false;
    for (const std::string& line : readme) {
        if (line.find("eng::Component::writeState") != std::string::npos) {
            inTable = true;
            continue;
        }
        if (!inTable) {
            continue;
        }
        if (!out.empty() && line.rfind('|', 0) != 0) {
            break;
        }
        std::smatch m;
        if (std::regex_match(line, m, row)) {
            out[m[1]] = m[2];
        }
    }
    return out;
}

TEST(StateFileTable, EveryReportingClassAndValueHasItsReadmeRow) {
    const std::map<std::string, Reported> code = reportersInSource();
    const std::map<std::string, std::string> rows = readmeRows();
    ASSERT_FALSE(code.empty());
    ASSERT_FALSE(rows.empty()) << "no component table in README.md";
    for (const auto& [cls, reported] : code) {
        const auto row = rows.find(cls);
        if (row == rows.end()) {
            ADD_FAILURE() << cls << " reports (" << reported.where << ") but has no row in README.md";
            continue;
        }
        for (const std::string& key : reported.keys) {
            EXPECT_NE(row->second.find("`" + key + "`"), std::string::npos)
                << cls << " writes '" << key << "', which its README row does not name";
        }
        for (const std::string& prefix : reported.prefixes) {
            EXPECT_NE(row->second.find("`" + prefix), std::string::npos)
                << cls << " writes '" << prefix << "...', which its README row does not name";
        }
    }
    for (const auto& [cls, text] : rows) {
        EXPECT_TRUE(code.count(cls)) << "README.md lists " << cls << ", which reports nothing";
    }
}

} // namespace
