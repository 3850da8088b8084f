/*
 * Compares the remembered version with the running one by plain inequality, so going back to an
 * older version counts as a change too.
 */
#include "core/stage/VersionChange.h"

namespace vh {

VersionChange VersionChange::decide(const std::optional<std::string>& stored,
                                    std::string_view appVersion, bool fileCompatible) {
    VersionChange v;
    v.changed = stored.has_value() && *stored != appVersion;
    v.wipeDevicePictures = v.changed && fileCompatible;
    v.versionToStore = std::string(appVersion);
    return v;
}

}  // namespace vh
