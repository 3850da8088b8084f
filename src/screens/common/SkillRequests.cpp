/*
 * Builds the "code=" parameter for one skill, refusing any code that stripping separators would
 * change instead of sending the altered one.
 */
#include "screens/common/SkillRequests.h"

#include "utils/RequestText.h"

namespace vh::parts {

std::optional<std::string> learnSkillParams(std::string_view code) {
    const std::string clean = withoutRequestSeparators(code);
    if (clean != code || !isPlainToken(clean)) return std::nullopt;
    std::string params = "code=";
    params.append(clean);
    return params;
}

}  // namespace vh::parts
