/*
 * Reads a definition's TYPE as a number and picks the view class from it, the overload without a
 * definition looking it up by code and passing it on.
 */
#include "core/cardtypes/CardKinds.h"

#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"

namespace vh {

namespace {

// A null definition reads as empty text, which skillNumber turns into 0, so makeCardView gives it
// a creature view while hasKnownKind answers false.
double typeOf(const CardPtr& definition) {
    return skillNumber(definition ? definition->value("TYPE") : std::string());
}

}  // namespace

std::shared_ptr<VHCardInstanceEx> makeCardView(const std::shared_ptr<CardViewServices>& services,
                                               std::string_view code) {
    if (code == "NONE") return std::make_shared<VHCardInstanceEx>(services);
    return makeCardView(services, code, services->getCardDefinition(code));
}

std::shared_ptr<VHCardInstanceEx> makeCardView(const std::shared_ptr<CardViewServices>& services,
                                               std::string_view code, const CardPtr& definition) {
    // Tested again because callers may come here directly with NONE.
    if (code == "NONE") return std::make_shared<VHCardInstanceEx>(services);
    const double type = typeOf(definition);
    if (type == 2) return std::make_shared<VHCardPowerEx>(services);
    if (type == 4) return std::make_shared<VHCardObjectEx>(services);
    return std::make_shared<VHCardCriatureEx>(services);
}

bool hasKnownKind(const CardPtr& definition) {
    const double type = typeOf(definition);
    return type == 2 || type == 3 || type == 4;
}

}  // namespace vh
