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
const char* const kCodeFolders[] = {"platform", "flow", "player", "shooter", "props",
                                    "hideseek", "ui",   "ads",    "scenes",  "app"};

// What one class's writeState names: exact keys, and prefixes a number is added to at run time.
struct Reported {
    std::set<std::string> keys;
    std::set<std::string> prefixes;
    std::string where;
};

// From the opening brace at `open` to its closing one.
std::string bodyFrom(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
        if (depth == 0) {
            return text.substr(open, i + 1 - open);
        }
    }
    return text.substr(open);
}

// The keys a writeState body names.
void readBody(const std::string& body, Reported& r) {
    static const std::regex write(R"re(\bwrite\("([^"]+)"\s*([,+]))re");
    static const std::regex helperArg(R"re(\(out,\s*"([^"]+)")re");
    for (std::sregex_iterator w(body.begin(), body.end(), write), end; w != end; ++w) {
        ((*w)[2] == "+" ? r.prefixes : r.keys).insert((*w)[1]);
    }
    for (std::sregex_iterator w(body.begin(), body.end(), helperArg), end; w != end; ++w) {
        r.prefixes.insert((*w)[1]);
    }
}

// Every writeState definition: `Class::writeState(...) const {` out of its class, or an override defined in
// the class body (named by the last class opened before it).
std::map<std::string, Reported> reportersInSource() {
    static const std::regex outOfClass(R"(\b(\w+)::writeState\s*\([^)]*\)\s*const\s*\{)");
    static const std::regex inClass(R"(\bwriteState\s*\([^)]*\)\s*const\s*override\s*\{)");
    static const std::regex classHead(R"(\b(?:class|struct)\s+(\w+)\b[^;{()]*\{)");
    std::map<std::string, Reported> out;
    for (const char* folder : kCodeFolders) {
        for (const auto& entry : fs::recursive_directory_iterator(e2e::sourceRoot() / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
                continue;
            }
            const std::string text = e2e::readText(entry.path());
            if (text.find("writeState") == std::string::npos) {
                continue; // most files: no need for the slower look
            }
            const std::string where = entry.path().lexically_relative(e2e::sourceRoot()).string();
            auto add = [&](const std::string& cls, const std::smatch& m) {
                Reported& r = out[cls];
                r.where = where;
                readBody(bodyFrom(text, static_cast<std::size_t>(m.position() + m.length() - 1)), r);
            };
            for (std::sregex_iterator it(text.begin(), text.end(), outOfClass), end; it != end; ++it) {
                add((*it)[1], *it);
            }
            for (std::sregex_iterator it(text.begin(), text.end(), inClass), end; it != end; ++it) {
                std::string cls;
                const std::string before = text.substr(0, static_cast<std::size_t>(it->position()));
                for (std::sregex_iterator c(before.begin(), before.end(), classHead); c != end; ++c) {
                    cls = (*c)[1];
                }
                add(cls.empty() ? where : cls, *it);
            }
        }
    }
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
