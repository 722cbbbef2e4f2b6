#pragma once

#include "platform/log/Log.h"

#include <string_view>

// Static wrappers over the engine log, for code that wants one short name per level.
struct GameLogger {
    static void Log(std::string_view message) { eng::logInfo(message); }
    static void Print(std::string_view message) { eng::logInfo(message); }
    static void LogWarning(std::string_view message) { eng::logWarning(message); }
    static void LogError(std::string_view message) { eng::logError(message); }
};
