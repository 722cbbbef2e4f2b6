/*
 * Scans the game's .cpp sources as plain text and checks the control names it finds against the
 * lists in controls::names(). Three patterns pick out input reads, axis pairs and button fields,
 * and a find is looked up in the axes, keys or buttons list its call belongs to. The source root
 * comes from an environment variable, so the scan reads the files on disk, and a final count shows
 * that the patterns still match something.
 */
#include "player/ControlNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

bool listed(std::span<const std::string_view> names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Every name the game's code reads as a literal is in the list scripts are checked against; a control added
// to the code and not to the list would make its scripts refused.
TEST(ControlNames, EveryNameTheCodeReadsIsListed) {
    const char* root = std::getenv("QUELLARY_SOURCE_DIR");
    ASSERT_TRUE(root && *root) << "QUELLARY_SOURCE_DIR is set by the test build";
    // Group 1 is the kind of read and group 2 the name. A name held in a variable has no quotes
    // after the bracket and is not matched.
    const std::regex read(R"re(get(Button|ButtonDown|ButtonUp|Axis|KeyDown)\("([^"]+)"\))re");
    const std::regex pair(R"re(buttonAxis\(in, "([^"]+)", "([^"]+)"\))re");
    const std::regex field(R"re(\.button = "([^"]+)")re");
    int seen = 0;
    for (const char* folder : {"flow", "player", "shooter", "props", "hideseek", "ui", "ads", "scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            // The regex iterators below point into this string, so it has to outlive both loops.
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (auto it = std::sregex_iterator(text.begin(), text.end(), read); it != std::sregex_iterator();
                 ++it) {
                const std::string kind = (*it)[1];
                const std::string name = (*it)[2];
                // Button, ButtonDown and ButtonUp share one list: getButtonUp("Fire") is looked up
                // in buttons, getAxis("Fire") in axes.
                const auto& names = kind == "Axis"      ? controls::names().axes
                                    : kind == "KeyDown" ? controls::names().keys
                                                        : controls::names().buttons;
                EXPECT_TRUE(listed(names, name)) << name << " in " << entry.path();
                ++seen;
            }
            for (const std::regex* r : {&pair, &field}) {
                for (auto it = std::sregex_iterator(text.begin(), text.end(), *r);
                     it != std::sregex_iterator(); ++it) {
                    // Group 0 is the whole match, so names start at 1: two for a pair, one for a
                    // field.
                    for (std::size_t i = 1; i < it->size(); ++i) {
                        EXPECT_TRUE(listed(controls::names().buttons, (*it)[i]))
                            << (*it)[i] << " in " << entry.path();
                        ++seen;
                    }
                }
            }
        }
    }
    // Without this floor a wrong folder or a changed call style would match nothing and still
    // pass.
    EXPECT_GT(seen, 40) << "the scan found the code's reads";
}

} // namespace
