#pragma once

#include <optional>
#include <string>

#include "api/APIPackage.h"
#include "core/ClassWide.h"

namespace vh {

// A kingdom as its information reply tells it, read once for the own
// kingdom and for the form that edits it; a field the reply lacks reads
// empty.
struct KingdomInfo {
    std::string name;
    std::string gold;
    // Empty when the kingdom has no emperor.
    std::string owner;
    std::string food, maxFood, lumber, maxLumber, stone, maxStone, iron, maxIron;
    // Counselors' permissions, then nobles'.
    bool permitInvitations = false, permitSiege = false, permitConstruction = false,
         permitConstructionExt = false;
    bool permitInvitations8 = false, permitSiege8 = false, permitConstruction8 = false,
         permitConstructionExt8 = false;

    static KingdomInfo of(const APIPackage& p);
};

// What the kingdom screens hand one another: the kingdom the form edits
// (none: it founds one), the information shown last, and whether the next
// own kingdom greets a new emperor.
struct KingdomSeam {
    static inline ClassWide<std::optional<std::string>> updateId{};
    static inline ClassWide<std::optional<KingdomInfo>> lastInfo{};
    static inline ClassWide<bool> showSuccessMsg{false};
};

}  // namespace vh
