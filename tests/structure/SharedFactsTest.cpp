// The level's shared facts have one home each (docs/ARCHITECTURE.md, "Shared facts of the level"): a reader
// elsewhere asks that home by its name instead of reaching for the holder, the saved key or the text itself.
#include "GameSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    const char* what;
    std::regex pattern;
    std::set<std::string> homes; // the files (by name, wherever their folder is) that may hold it
    const char* instead;
};

std::vector<Rule> makeRules() {
    return {
        {"the level flow's role holder",
         std::regex(R"(\bselectedRole\b)"),
         {"GameStat.h", "GameStatStartup.cpp", "GameStatRole.cpp", "GameStatFail.cpp"},
         "read the level role through GameStat::levelRole()"},
        {"the role manager's role holder",
         std::regex(R"(\bcurrentRole\b)"),
         {"MonsterTransformManager.h", "MonsterTransformManager.cpp", "MonsterTransformManagerAttack.cpp",
          "RoundState.cpp"},
         "read the level role through MonsterTransformManager::levelRole()"},
        // The room NPC reads the key its own way: only a saved 0 spares the player.
        {"the saved role's key",
         std::regex(R"(getInt\(\s*keys::PrefRole)"),
         {"PlayerRole.cpp", "RoomWorkNPC_AIThreat.cpp"},
         "read the saved role through savedRole(store)"},
        {"the kill counter",
         std::regex(R"(getComponent<EnemyCounter>)"),
         {"EnemyCounter.cpp", "GameStatLevelEnd.cpp", "CreateNewEnemyForPlayer.cpp", "ShooterScenes.cpp"},
         "find the level's counter with EnemyCounter::ofLevel(world)"},
        {"a layer number",
         std::regex(R"(constexpr\s+int\s+k\w*Layer\s*=)"),
         {},
         "name the layer from flow/LayersAndTags.h"},
        // The runner's state file finds the player by its tag: the runner may not include flow/.
        {"a tag text",
         std::regex(R"re(\b(compareTag|findWithTag|findAllWithTag)\(\s*")re"),
         {"StateFile.cpp"},
         "name the tag from flow/LayersAndTags.h"},
        {"the formatting library",
         std::regex(R"(#include\s*<fmt/)"),
         {"ServicesFile.cpp", "StateFile.cpp", "main.cpp"},
         "format through platform/log/Format.h"},
    };
}

const std::vector<Rule>& rules() {
    static const std::vector<Rule> all = makeRules();
    return all;
}

// The rules one source breaks, comments left out.
std::vector<std::string> broken(const std::string& fileName, const std::string& source) {
    std::vector<std::string> out;
    std::string code;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) {
                break;
            }
        }
        code += source[i];
    }
    for (const Rule& r : rules()) {
        if (!r.homes.count(fileName) && std::regex_search(code, r.pattern)) {
            out.push_back(r.what);
        }
    }
    return out;
}

TEST(SharedFacts, EachRuleCatchesItsFactOutsideItsHome) {
    struct Case {
        const char* file;
        const char* source;
        std::vector<std::string> broken;
    };
    const Case cases[] = {
        {"FlamerScript.cpp",
         "return level->selectedRole == PlayerRole::Human;",
         {"the level flow's role holder"}},
        {"FlamerScript.cpp", "return level->levelRole() == PlayerRole::Human;", {}},
        {"GameStatRole.cpp", "selectedRole = chosen;", {}},
        {"PlayerWin.cpp", "if (roles->currentRole != PlayerRole::Human)", {"the role manager's role holder"}},
        {"LevelButtonLocker.cpp", "store.getInt(keys::PrefRole, 0) == 1", {"the saved role's key"}},
        {"PlayerRole.cpp", "store.getInt(keys::PrefRole, 0) == 1", {}},
        {"DieScript.cpp", "scripts->getComponent<EnemyCounter>()", {"the kill counter"}},
        {"NPCAttack.cpp", "constexpr int kPlayerLayer = 11;", {"a layer number"}},
        {"PickupGun.cpp", R"(other.gameObject().compareTag("Player"))", {"a tag text"}},
        {"PickupGun.cpp", "other.gameObject().compareTag(tags::Player)", {}},
        {"FPSDisplay.cpp", "#include <fmt/format.h>", {"the formatting library"}},
        {"FPSDisplay.cpp", "// once read selectedRole here", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(broken(c.file, c.source), c.broken) << c.file << ": " << c.source;
    }
}

// Every file of the game, its scenes and its runner keeps to the homes.
TEST(SharedFacts, TheGameAsksEachFactsHome) {
    const fs::path root = structure::sourceRoot();
    ASSERT_FALSE(root.empty());
    int files = 0;
    for (const fs::path& file : structure::gameSources(root)) {
        ++files;
        for (const std::string& what : broken(file.filename().string(), structure::readText(file))) {
            for (const Rule& r : rules()) {
                if (what == r.what) {
                    ADD_FAILURE() << fs::relative(file, root).string() << ": " << what << ": " << r.instead;
                }
            }
        }
    }
    EXPECT_GT(files, 100) << "the game's folders were not found under " << root;
}

} // namespace
