/*
 * Turns services text or a file into settings, or into one line that says why it cannot be used.
 * The path functions load the text and pass it to the text functions, so both apply the same
 * rules. Each function reports failure through its returned string, and empty means success.
 */
#include "app/ServicesFile.h"

#include "platform/sdk/ServiceSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::string readWholeFile(const fs::path& file, std::string& text) {
    std::error_code ec;
    // Follows links, so a link to a regular file passes; a missing path ends at the next check
    // with the system's message.
    fs::file_status status = fs::status(file, ec);
    if (ec) {
        return ec.message();
    }
    if (fs::is_directory(status)) {
        return "it is a directory";
    }
    if (!fs::is_regular_file(status)) {
        return "it is not a regular file";
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    if (!in || !(out << in.rdbuf())) {
        return "it cannot be opened";
    }
    // Assigned last, so a failed read leaves the caller's string as it was.
    text = out.str();
    return {};
}

// Every way the text can be wrong (syntax, a number out of range, bad UTF-8, another top-level type) ends
// here as a line, never as an exception out of the runner.
std::string readServicesText(std::string_view text, std::string_view source, eng::sdk::ServiceSettings& out) {
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
        // This type derives from the one caught below, so its handler must stay first; 1e999 ends
        // here.
        return fmt::format("services file '{}' is not JSON: it holds a number out of range: {}", source, e.what());
    } catch (const nlohmann::json::exception& e) {
        return fmt::format("services file '{}' is not JSON: {}", source, e.what());
    }
    // The text [1] parses, but is turned away here as "array".
    if (!settings.is_object()) {
        return fmt::format("services file '{}' must hold one JSON object, not {}", source,
                           settings.type_name());
    }
    // Takes the raw text again; the value parsed above serves only these checks. The reason has to
    // read on from the file name.
    std::string why = eng::sdk::parseServiceSettings(text, out);
    return why.empty() ? why : fmt::format("services file '{}' {}", source, why);
}

std::string checkServicesText(std::string_view text, std::string_view source) {
    eng::sdk::ServiceSettings settings;
    return readServicesText(text, source, settings);
}

std::string readServicesFile(const fs::path& file, eng::sdk::ServiceSettings& out) {
    std::string text;
    if (std::string why = readWholeFile(file, text); !why.empty()) {
        return fmt::format("cannot read services file '{}': {}", file.string(), why);
    }
    return readServicesText(text, file.string(), out);
}

std::string checkServicesFile(const fs::path& file) {
    eng::sdk::ServiceSettings settings;
    return readServicesFile(file, settings);
}

} // namespace app
