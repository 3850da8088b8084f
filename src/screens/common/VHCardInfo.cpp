/*
 * Fills and lays out a card's text panel, building its parts on the first card and reusing them
 * for later ones. showInfo() composes the texts, then placeBelowFacts() measures the facts as
 * drawn through factsEnd() and moves the two lower fields to suit. The fields depend on one
 * another in that order, so the facts must hold their text before anything beneath them is placed.
 * The close button asks the owning screen which way it zooms out, and the help button picks a
 * manual slide from the type of lastCard.
 */
#include "screens/common/VHCardInfo.h"

#include <algorithm>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "core/cardtypes/VHCardCriatureEx.h"
#include "core/cardtypes/VHCardObjectEx.h"
#include "core/cardtypes/VHCardPowerEx.h"
#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/TextField.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/common/CardInfoText.h"
#include "screens/common/ICardInfoOwner.h"

namespace vh {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
// The facts' box as laid out, in units; it grows only for facts that pass it.
constexpr float kFactsBoxH = 90;

}  // namespace

VHCardInfo::VHCardInfo(Vorhast& app, int width, int height)
    : parentVorhast(&app), myW(width), myH(height) {}

std::string VHCardInfo::labelFormated(std::string_view text) {
    return cardinfo::labelFormated(text);
}

// designW and designH are design units: the box is set unscaled and scaleLabel() then brings the
// field to screen size. Callers read width() and height() for positions only after this. Taps pass
// through the field, as it is neither selectable nor touchable.
std::shared_ptr<TextField> VHCardInfo::addText(const TextFormat& format, uint32_t colour,
                                               float designW, float designH, bool wrap) {
    Vorhast& app = *parentVorhast;
    auto field = std::make_shared<TextField>(ClassicScreenKit::fontsOf(app.kit()));
    field->setDefaultTextFormat(format);
    field->setTextColor(colour);
    field->setMultiline(true);
    field->setWordWrap(wrap);
    field->setSelectable(false);
    field->setTouchable(false);
    field->setBoxSize(designW, designH);
    app.scaleLabel(*field);
    addChild(field);
    return field;
}

// Must run once only, since each call adds a full set of children; showInfo() sees to that by
// testing backInfo. It also needs the panel to be held by a shared_ptr already, because the
// listeners use shared_from_this(), which a constructor could not do.
void VHCardInfo::buildLayout() {
    Vorhast& app = *parentVorhast;
    auto s = [&app](float n) { return app.scaleVNumber(n); };
    // myW is in screen units while addText() takes design units, so the width is scaled down here
    // to be scaled up again there.
    const float designW = app.scaleVNumberDown(static_cast<float>(myW));

    backInfo = app.kit().picture(app.useLowQuality ? "dialogBackBigLow" : "dialogBackBig");
    backInfo->setName("backInfo");
    backInfo->setWidth(static_cast<float>(myW));
    backInfo->setHeight(static_cast<float>(myH));
    addChild(backInfo);

    titleBack = app.placePicture(*this, "dialogHeaderMed",
                                 {.name = "titleBack", .width = 215, .height = 40});
    // Centred, then moved 2 units right and 11 up over the edge. At a scale of 1 and a panel 300
    // wide, x is (300 - 215) / 2 + 2 = 44.5.
    titleBack->setPosition((backInfo->width() - titleBack->width()) / 2 + s(2), -s(11));

    titleLabel = addText(app.littleCenterBoldFormat, kWhite, 240, 20, false);
    titleLabel->setName("titleLabel");
    titleLabel->setMultiline(false);
    titleLabel->setPosition(titleBack->x() + (titleBack->width() - titleLabel->width()) / 2,
                            titleBack->y() + s(7));

    txtInfoDesc = addText(app.littleFormat, kBlack, designW - 50, kFactsBoxH, true);
    txtInfoDesc->setName("txtInfoDesc");
    txtInfoDesc->setPosition((static_cast<float>(myW) - txtInfoDesc->width()) / 2,
                             titleBack->y() + titleBack->height() - s(5));

    txtInfoDescExt = addText(app.veryLittleFormat, kBlack, designW - 50, 200, true);
    txtInfoDescExt->setName("txtInfoDescExt");
    txtInfoDescExt->setPosition((static_cast<float>(myW) - txtInfoDescExt->width()) / 2,
                                txtInfoDesc->y() + txtInfoDesc->height() - s(15));

    txtInfoDescExt2 = addText(app.veryLittleCenterFormat, kBlack, designW - 50, 30, true);
    txtInfoDescExt2->setName("txtInfoDescExt2");
    txtInfoDescExt2->setPosition(txtInfoDescExt->x(),
                                 txtInfoDescExt->y() + txtInfoDescExt->height() - s(20));

    btnClose = app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                               {.name = "btnClose", .width = 35, .height = 35});
    btnClose->setPosition(backInfo->width() - s(28), -s(13));
    btnClose->addListener(EventType::Click,
                          std::static_pointer_cast<VHCardInfo>(shared_from_this()),
                          [](VHCardInfo& panel, Event&) { panel.closeClicked(); });

    btnHelp = app.placeButton(*this, "tutorialInterrogantBrown", "tutorialInterrogantBrownMO",
                              {.name = "btnHelp", .width = 35, .height = 35});
    btnHelp->setPosition(-s(11), -s(11));
    btnHelp->addListener(EventType::Click, std::static_pointer_cast<VHCardInfo>(shared_from_this()),
                         [](VHCardInfo& panel, Event&) { panel.helpClicked(); });
}

// The facts and abilities are emptied before the new card is composed, and the fields are tested
// for null because the first call comes before buildLayout(). A null card changes nothing, so the
// card shown before stays.
void VHCardInfo::showInfo(const std::shared_ptr<VHCardInstanceEx>& card) {
    if (!parentVorhast || !card) return;
    currentDescValue.clear();
    if (txtInfoDesc) txtInfoDesc->setHtmlText({});
    if (txtInfoDescExt) txtInfoDescExt->setHtmlText({});
    lastCard = card;
    if (!backInfo) buildLayout();
    // A name from the catalogue is shown as written: the title is plain text.
    titleLabel->setText(card->cardName ? card->cardName->text() : std::string());
    txtInfoDesc->setHtmlText(cardinfo::factsHtml(*card));
    currentDescValue = cardinfo::abilitiesHtml(*card);
    txtInfoDescExt->setHtmlText(currentDescValue);
    placeBelowFacts();
}

// The result is in the panel's coordinates: line positions are in the field's own unscaled units,
// so they are multiplied by its scale and added to its y. Each line with content overwrites the
// end, leaving the last one's. With no such line, only the gutter is counted.
float VHCardInfo::factsEnd() const {
    // The facts end with a line break: the empty line after it takes no room.
    float end = 0;
    for (const auto& line : txtInfoDesc->lines())
        if (!line.pieces.empty()) end = line.y + line.height;
    return txtInfoDesc->y() + (end + TextField::kGutter) * txtInfoDesc->scaleY();
}

// Needs the facts' text to be set already. The box first goes back to its laid-out height, or one
// grown for an earlier card would push the abilities down for this one too.
void VHCardInfo::placeBelowFacts() {
    Vorhast& app = *parentVorhast;
    // The abilities overlap the foot of the facts' box, which five lines
    // leave empty; a sixth (the professions) would run into them, so they
    // then start where the facts end, and the third line follows them.
    txtInfoDesc->setBoxSize(txtInfoDesc->boxWidth(), kFactsBoxH);
    // At a scale of 1 the facts start at y = -11 + 40 - 5 = 24, so the planned start is 24 + 90 -
    // 15 = 99. Facts ending at 104 move the abilities to 104, yet need only 80 units and leave the
    // box at 90; facts ending at 124 need 100, and the box grows.
    const float planned = txtInfoDesc->y() + txtInfoDesc->height() - app.scaleVNumber(15);
    const float end = factsEnd();
    txtInfoDescExt->setY(std::max(planned, end));
    // A species or class long enough to wrap pushes the last facts past the
    // box, which would cut them at its foot: the box grows to hold them.
    const float needed = (end - txtInfoDesc->y()) / txtInfoDesc->scaleY();
    if (needed > kFactsBoxH) txtInfoDesc->setBoxSize(txtInfoDesc->boxWidth(), needed);
    txtInfoDescExt2->setY(txtInfoDescExt->y() + txtInfoDescExt->height() - app.scaleVNumber(20));
}

// The lock keeps the owner alive through the calls below. Without an owner, or with one already
// unloaded, the click only makes its sound. In the LastCardClicked way the card must be handed
// over before zoomOutCard() is called.
void VHCardInfo::closeClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    auto screen = parentVHScreenEx.lock();
    auto* owner = dynamic_cast<ICardInfoOwner*>(screen.get());
    if (!owner || screen->isUnloaded) return;
    switch (owner->zoomOutWay()) {
        case ICardInfoOwner::ZoomOutWay::LastCardClicked:
            txtInfoDesc->setHtmlText({});
            owner->setLastCardClicked(lastCard);
            owner->zoomOutCard();
            break;
        case ICardInfoOwner::ZoomOutWay::ZoomOutCard:
            txtInfoDesc->setHtmlText({});
            owner->zoomOutCard();
            break;
        case ICardInfoOwner::ZoomOutWay::ZoomOut:
            txtInfoDesc->setHtmlText({});
            owner->zoomOut();
            break;
    }
}

// A card of none of these three types, or no card at all, leaves the slide unset, and the manual
// is opened without a chapter named.
void VHCardInfo::helpClicked() {
    if (!parentVorhast) return;
    std::optional<std::string> slide;
    if (dynamic_cast<VHCardObjectEx*>(lastCard.get())) {
        slide = "man_object";
    } else if (dynamic_cast<VHCardCriatureEx*>(lastCard.get())) {
        slide = "man_creature";
    } else if (dynamic_cast<VHCardPowerEx*>(lastCard.get())) {
        slide = "man_power";
    }
    // Over everything: the zoom and the panel stay as they are beneath.
    openManual(*parentVorhast, std::move(slide));
}

}  // namespace vh
