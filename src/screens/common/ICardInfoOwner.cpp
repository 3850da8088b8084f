/*
 * Keeps at most one information panel per owner in `cardInfo`, where null means that the next
 * showCardInfo builds one.
 */
#include "screens/common/ICardInfoOwner.h"

#include "core/Vorhast.h"
#include "core/cardtypes/VHCardInstanceEx.h"
#include "screens/common/VHCardInfo.h"

namespace vh {

void ICardInfoOwner::showCardInfo(ScreenBase& self, const std::shared_ptr<VHCardInstanceEx>& card,
                                  float height, float offsetX, float offsetY) {
    if (!self.parentVorhast || !card) return;
    Vorhast& app = *self.parentVorhast;
    if (!cardInfo) {
        // The size is worked out only when the panel is built; later calls move and refill it but
        // ignore `height`. At scale 1, a stage 800 wide and a card 300 wide give 480.
        float w = app.stageW - card->width() - app.scaleVNumber(20);
        float h = height > 0 ? height : app.stageH - card->y() - app.scaleVNumber(10);
        cardInfo = std::make_shared<VHCardInfo>(app, static_cast<int>(w), static_cast<int>(h));
        cardInfo->setName("VHCardInfo");
        // shared_from_this needs `self` to be held by a shared_ptr already, so a screen's
        // constructor cannot show the panel.
        cardInfo->parentVHScreenEx = std::static_pointer_cast<ScreenBase>(self.shared_from_this());
        app.classicScreens().addChild(cardInfo);
    }
    cardInfo->setPosition(card->x() + card->width() + app.scaleVNumber(5) + offsetX,
                          card->y() + offsetY);
    cardInfo->setVisible(true);
    cardInfo->showInfo(card);
}

void ICardInfoOwner::hideCardInfo() {
    if (cardInfo) cardInfo->setVisible(false);
}

void ICardInfoOwner::removeCardInfo() {
    if (cardInfo) cardInfo->removeFromParent();
    cardInfo.reset();
}

}  // namespace vh
