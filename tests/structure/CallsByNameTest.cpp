// The game's C++ names the methods it calls by member pointer; a string stays only where the name is data.
#include "GameSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Allowed {
    const char* file; // the file's name, wherever its folder is
    const char* call;
    const char* method;
    const char* why;
};

// Each entry says why the name cannot be a member pointer.
const Allowed kAllowed[] = {
    {"FPSPlayer.cpp", "sendMessage", "Die",
     "a message to every component of the player's object that answers \"Die\": the receivers are whatever "
     "the scene put there, not one class"},
    {"FPSPlayerFrame.cpp", "sendMessage", "Die", "the same message, sent once hunger or thirst has killed"},
};

// The engine's calls that take a method's name as their first argument.
const std::regex kCallByLiteral(
    R"re(\b(invoke|invokeRepeating|cancelInvoke|isInvoking|startRoutine|stopRoutine|sendMessage|callMethod)\s*\(\s*"([^"]*)")re");

// The text with comments blanked out (string and character literals kept), so a comment that quotes a call
// is not one.
std::string withoutComments(const std::string& text) {
    std::string out = text;
    enum class In { Code, Line, Block, Str, Chr } in = In::Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::Line;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::Block;
                out[i] = ' ';
            } else if (c == '"') {
                in = In::Str;
            } else if (c == '\'') {
                in = In::Chr;
            }
            break;
        case In::Line:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::Str:
        case In::Chr:
            if (c == '\\') {
                ++i;
            } else if ((in == In::Str && c == '"') || (in == In::Chr && c == '\'')) {
                in = In::Code;
            }
            break;
        }
    }
    return out;
}

struct Found {
    std::string call;
    std::string method;
    int line;
};

std::vector<Found> literalCalls(const std::string& source) {
    const std::string text = withoutComments(source);
    std::vector<Found> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kCallByLiteral);
         it != std::sregex_iterator(); ++it) {
        const auto at = text.begin() + it->position();
        found.push_back({(*it)[1], (*it)[2], 1 + static_cast<int>(std::count(text.begin(), at, '\n'))});
    }
    return found;
}

TEST(CallsByName, TheScannerFindsALiteralMethodNameAndNothingElse) {
    struct Case {
        const char* source;
        std::vector<std::string> methods;
    };
    const Case cases[] = {
        {R"(invoke("Reload", 0.5f);)", {"Reload"}},
        {"other->stopRoutine(\n    \"SpawnShell\");", {"SpawnShell"}},
        {R"(gameObject().sendMessage("Die"); cancelInvoke("A"); isInvoking("B"); callMethod("C", 1);)",
         {"Die", "A", "B", "C"}},
        {R"(invokeRepeating("Tick", 0.f, 1.f); startRoutine("Walk");)", {"Tick", "Walk"}},
        {R"(invoke(&Weapon::Reload, 0.5f); stopRoutine(handle); isInvoking();)", {}},
        {R"(startRoutine(fillRoutine(), "FillRoutine");)", {}}, // a label, not a name looked up
        {R"(// invoke("Reload", 1.f) in a comment)", {}},
        {"/* stopRoutine(\"Reload\")\n */ x = 1;", {}},
        {R"(log("say invoke(\"Reload\", 1) out loud");)", {}}, // inside a string literal's text
        {R"(reinvoke("Reload");)", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const Found& f : literalCalls(c.source)) {
            got.push_back(f.method);
        }
        EXPECT_EQ(got, c.methods) << c.source;
    }
}

// A string literal handed to the engine's calls by name, outside the list above, fails: C++ that calls its
// own methods names them by member pointer. Every entry of the list still matches a call, so it stays short.
TEST(CallsByName, TheGameNamesItsOwnMethodsByMemberPointer) {
    const fs::path root = structure::sourceRoot();
    ASSERT_FALSE(root.empty());
    std::set<const Allowed*> used;
    int files = 0;
    for (const fs::path& file : structure::gameSources(root)) {
        ++files;
        const std::string name = file.filename().string();
        for (const Found& f : literalCalls(structure::readText(file))) {
            const Allowed* allowed = nullptr;
            for (const Allowed& a : kAllowed) {
                if (name == a.file && f.call == a.call && f.method == a.method) {
                    allowed = &a;
                }
            }
            if (allowed) {
                used.insert(allowed);
                continue;
            }
            ADD_FAILURE() << fs::relative(file, root).string() << ":" << f.line << ": " << f.call << "(\""
                          << f.method << "\"): name the method by member pointer";
        }
    }
    EXPECT_GT(files, 100) << "the game's folders were not found under " << root;
    for (const Allowed& a : kAllowed) {
        EXPECT_TRUE(used.count(&a)) << a.file << ": " << a.call << "(\"" << a.method
                                    << "\") is allowed but no longer made; drop it from the list";
    }
}

} // namespace
