/*
 * Turns a kingdom information reply into plain fields, one keyed lookup each. Amounts stay text
 * exactly as received, and a permission is true just for the text "1".
 */
#include "screens/kingdoms/KingdomInfo.h"

namespace vh {

KingdomInfo KingdomInfo::of(const APIPackage& p) {
    // A missing key becomes empty text, so `on` reads a missing permission as false.
    const auto text = [&](const char* key) { return p.getParam(key).value_or(""); };
    const auto on = [&](const char* key) { return text(key) == "1"; };
    KingdomInfo k;
    k.name = text("clan_name");
    k.gold = text("gold");
    k.owner = text("owner");
    // The reply may write the word null for no owner; clearing it leaves readers a single test,
    // owner.empty().
    if (k.owner == "null") k.owner.clear();
    k.food = text("food");
    k.maxFood = text("max_food");
    k.lumber = text("lumber");
    k.maxLumber = text("max_lumber");
    k.stone = text("stone");
    k.maxStone = text("max_stone");
    k.iron = text("iron");
    k.maxIron = text("max_iron");
    k.permitInvitations = on("permitinvitations");
    k.permitSiege = on("permitsiege");
    k.permitConstruction = on("permitcontruction");
    k.permitConstructionExt = on("permitcontructionext");
    k.permitInvitations8 = on("permitinvitations_8");
    k.permitSiege8 = on("permitsiege_8");
    k.permitConstruction8 = on("permitcontruction_8");
    k.permitConstructionExt8 = on("permitcontructionext_8");
    return k;
}

}  // namespace vh
