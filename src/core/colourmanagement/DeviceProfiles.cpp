/*
 * Keeps the monitor-profile callback under a mutex and answers the monitor profile's name, falling
 * back to the default RGB file when the callback is unset or answers empty.
 */
#include "colourmanagement/DeviceProfiles.h"

#include <mutex>
#include <utility>

#include "colourmanagement/ProfileCatalogue.h"

namespace vx {
namespace {

std::mutex gMutex;
std::function<std::string()> gMonitorPreference;

// The callback is copied under the lock and called outside it, so it runs without holding gMutex.
std::string Ask(const std::function<std::string()>& source) {
    std::function<std::string()> copy;
    {
        std::lock_guard lock(gMutex);
        copy = source;
    }
    return copy ? copy() : std::string();
}

}  // namespace

void SetMonitorProfilePreference(std::function<std::string()> preference) {
    std::lock_guard lock(gMutex);
    gMonitorPreference = std::move(preference);
}

std::string GetMonitorProfileName() {
    std::string name = Ask(gMonitorPreference);
    return name.empty() ? std::string(kDefaultRgbProfileFile) : name;
}

}  // namespace vx
