#include "core/cardtypes/CardKinds.h"

#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"

namespace vh {

std::shared_ptr<VHCardInstanceEx> makeCardView(const std::shared_ptr<CardViewServices>& services,
                                               std::string_view code) {
    if (code == "NONE") return std::make_shared<VHCardInstanceEx>(services);
    CardPtr card = services->getCardDefinition(code);
    double type = skillNumber(card ? card->value("TYPE") : std::string());
    if (type == 2) return std::make_shared<VHCardPowerEx>(services);
    if (type == 4) return std::make_shared<VHCardObjectEx>(services);
    return std::make_shared<VHCardCriatureEx>(services);
}

}  // namespace vh
