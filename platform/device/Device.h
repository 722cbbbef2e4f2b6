#pragma once

#include "platform/core/Subsystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };
enum class CursorLockMode { None, Locked, Confined };

// The phone as the game sees it: network, memory, application identity, links, quitting, screen sleep,
// cursor and frame rate. Every value is settable so tests and the runner can play any device.
class Device : public Subsystem {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;

    struct UrlRequest {
        std::string url;
        bool opened = false;
    };

    explicit Device(World& world) : world_(world) {}

    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }
    bool online() const { return reachability_ != Reachability::NotReachable; }

    int systemMemoryMB() const { return memoryMB_; }
    void setSystemMemoryMB(int mb);

    const std::string& applicationId() const { return appId_; }
    const std::string& version() const { return version_; }

    // Every request is recorded; only web links and store links are opened, others are refused with a log
    // line.
    bool openURL(std::string_view url);
    const std::vector<UrlRequest>& urlRequests() const { return urls_; }
    std::vector<std::string> openedUrls() const;
    static bool isOpenableUrl(std::string_view url);

    // Asks the world to quit, which saves the store.
    void quit();

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int seconds);

    void setCursorLock(CursorLockMode m) { cursorLock_ = m; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool on) { cursorVisible_ = on; }

private:
    World& world_;
    Reachability reachability_ = Reachability::ViaLocalAreaNetwork;
    int memoryMB_ = 4096;
    std::string appId_ = "com.quellary.game";
    std::string version_ = "1.0";
    std::vector<UrlRequest> urls_;
    int sleepTimeout_ = kSystemSleepSetting;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

} // namespace eng
