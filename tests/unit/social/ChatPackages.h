/*
 * Builds APIPackage objects for tests by writing the wire text by hand and passing it to the
 * package's constructor, so a test states just the rule and its payload.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/APIPackage.h"

namespace vh::social::test {

// The wire forms the chat rules come in, as the core hands them on.
inline APIPackage event(std::string_view rule, std::string_view params) {
    std::string text = "exec,";
    text.append(rule).append(",0,0,\"").append(params).append("\"");
    return APIPackage(text);
}

inline APIPackage answer(std::string_view rule, std::string_view params) {
    std::string text = "rc,";
    text.append(rule).append(",0,0,\"").append(params).append("\"");
    return APIPackage(text);
}

inline APIPackage collection(std::string_view rule,
                             const std::vector<std::vector<std::string>>& rows) {
    std::string text = "col,";
    // The row count comes last in the header and each row ends with its own @@@, so one row of a
    // and b reads 1@@@0,0,0,0,0,0,"a","b"@@@ from the count on.
    text.append(rule).append(",0,0,0,0,").append(std::to_string(rows.size())).append("@@@");
    for (const auto& row : rows) {
        text.append("0,0,0,0,0,0");
        for (const auto& column : row) text.append(",\"").append(column).append("\"");
        text.append("@@@");
    }
    return APIPackage(text);
}

}  // namespace vh::social::test
