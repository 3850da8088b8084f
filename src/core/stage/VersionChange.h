#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vh {

// What start-up does with the application version remembered from the last
// run: an update wipes the device's cached pictures, since they may have
// changed on the content host under the same names.
struct VersionChange {
    // The remembered version existed and differs from the running one.
    bool changed = false;
    // Delete the device picture cache (only when the device has files).
    bool wipeDevicePictures = false;
    // Stored as the remembered version in every case.
    std::string versionToStore;

    // A missing remembered version is a first start, not a change.
    static VersionChange decide(const std::optional<std::string>& stored,
                                std::string_view appVersion, bool fileCompatible);
};

}  // namespace vh
