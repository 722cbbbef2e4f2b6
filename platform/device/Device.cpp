/*
 * Answers device requests by updating state and logging, with no call here that launches a link. A
 * link is judged by its scheme, recorded with the verdict, and the verdict is returned. Quitting
 * goes to the world, while memory size and sleep time-out are range-checked settings.
 */
#include "platform/device/Device.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

namespace {

std::string lowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        // An empty scheme matches none of the accepted ones, so text without a colon is refused.
        return {};
    }
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace

void Device::setSystemMemoryMB(int mb) {
    ENG_FAIL_IF(mb < 0, "Device: system memory cannot be negative");
    memoryMB_ = mb;
}

bool Device::isOpenableUrl(std::string_view url) {
    const std::string scheme = lowerScheme(url);
    if (scheme == "market") {
        // "market:" alone is 7 characters and fails 7 > 7; one more character passes.
        return url.size() > scheme.size() + 1;
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // A web link needs a host after the slashes.
    const std::string_view rest = url.substr(scheme.size() + 1);
    return rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool Device::openURL(std::string_view url) {
    const bool ok = isOpenableUrl(url);
    // Refused links are recorded too, so openedUrls() must filter by the flag.
    urls_.push_back({std::string(url), ok});
    if (!ok) {
        logWarningF("Device: refused to open '{}' (only http, https and market links open)", url);
        return false;
    }
    logInfoF("Device: opened '{}'", url);
    return true;
}

std::vector<std::string> Device::openedUrls() const {
    std::vector<std::string> out;
    for (const UrlRequest& r : urls_) {
        if (r.opened) {
            out.push_back(r.url);
        }
    }
    return out;
}

void Device::quit() {
    logInfo("Device: quit requested");
    world_.quit();
}

void Device::setSleepTimeout(int seconds) {
    ENG_FAIL_IF(seconds < kSystemSleepSetting,
                "Device: sleep time-out must be seconds, -1 (never sleep) or -2 (system setting)");
    sleepTimeout_ = seconds;
}

} // namespace eng
