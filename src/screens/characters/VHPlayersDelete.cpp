/*
 * Asks the player to retype a code before a character is deleted. The list sets the nick and the
 * parent link, then calls fillInfo, which draws the code, writes both into the text and sizes the
 * box to fit. A matching submit hands the deletion to the list and then closes; the submit and the
 * close button both end in close(), which has the list lift its dimmer.
 */
#include "screens/characters/VHPlayersDelete.h"

#include <algorithm>
#include <cmath>

#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Random.h"
#include "screens/characters/VHPlayers.h"
#include "screens/common/ScreenParts.h"

namespace vh {

std::string VHPlayersDelete::drawCode(Random& random) {
    std::string code;
    for (int i = 0; i < 4; ++i) {
        // A draw of 0 gives 1, 0.5 gives floor(4.0) + 1 = 5 and 0.99 gives floor(7.43) + 1 = 8.
        // The clamp keeps the result a single digit even for a source that strays outside 0 to 1.
        int digit = static_cast<int>(std::floor(random.next() * 7 + 0.5)) + 1;
        code += static_cast<char>('0' + std::clamp(digit, 1, 8));
    }
    return code;
}

void VHPlayersDelete::fillInfo() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    setName("VHPlayersDelete");
    static SystemRandom deviceRandom;
    securityCode = drawCode(codeRandom ? *codeRandom.get() : deviceRandom);
    // One pass: a nick holding "%2" must not swallow the code to type.
    const std::string about = VHLocale::fillMarkers(app.getNlsString("MSG_DELETE_PLAYER_ABOUT"),
                                                    {playerToDelete, securityCode});
    auto header = parts::label(app, *this, app.littleCenterFormat, about,
                               {.name = "DescriptionHeader",
                                .x = (kBoxW - 260) / 2,
                                .y = 32,
                                .width = 260,
                                .color = 0x000000,
                                .wrap = true});
    // Drawn at the stage's scale the text may wrap a line later than its
    // measure says: a line to spare keeps the code, its last line, shown.
    const float textH = header->textHeight() + 16;
    header->setBoxSize(260, textH);
    // A long nick makes the text longer: the code row and the box follow.
    const float codeY = std::max(160.0f, 32 + textH + 4);
    // A measured height of 100 makes textH 116 and the row 152, raised to 160, so the box stays
    // 280 high; a height of 130 makes textH 146, the row 182 and the box 302.
    const float boxH = codeY + kBoxH - 160;
    auto close = parts::dialogFrame(app, *this,
                                    {.width = kBoxW, .height = boxH, .titleKey = "DELETE_PLAYER"});
    parts::onClick(*close, self<VHPlayersDelete>(),
                   [](VHPlayersDelete& d) { d.btnCloseClicked(); });
    // Under the text, which was measured first.
    setChildIndex(childByName("background").get(), 0);
    parts::label(
        app, *this, app.mediumRightFormat, app.getNlsString("RETYPE_CODE"),
        {.name = "DescriptionCode", .x = 4, .y = codeY + 3, .width = 160, .color = 0x000000});
    pjPass_ =
        parts::inputField(app, *this, app.normalCenterFormat,
                          {.name = "pjPass", .x = 170, .y = codeY, .width = 100, .height = 26});
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = (kBoxW - 45) / 2, .y = boxH - 58, .width = 45, .height = 45});
    parts::onClick(*submit, self<VHPlayersDelete>(),
                   [](VHPlayersDelete& d) { d.btnSubmitClicked(); });
}

void VHPlayersDelete::btnSubmitClicked() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    std::string typed = pjPass_ ? pjPass_->inputText() : "";
    if (typed.empty()) {
        showDialogInfo(app.getNlsString("INVALID_DEL_CODE"));
        return;
    }
    if (!app.connectedPrimary()) app.connectPrimary();
    // A wrong code leaves the dialog open, with the same code still to be typed.
    if (typed != securityCode.get()) {
        showDialogInfo(app.getNlsString("INVALID_DEL_CODE"));
        return;
    }
    auto keep = self();
    // The list is called before close(), which drops the link to it.
    if (auto list = parentVHPlayers.lock(); list && !list->isUnloaded) {
        list->deletePlayerStep2(playerToDelete);
    }
    close();
}

void VHPlayersDelete::btnCloseClicked() {
    close();
}

// The list is locked into a local before the member is cleared, and keep holds this dialog alive
// while it is taken off the stage, so unLoad still runs on a live object.
void VHPlayersDelete::close() {
    auto keep = self();
    auto list = parentVHPlayers.lock();
    parentVHPlayers.reset();
    if (list && !list->isUnloaded) list->playerDeleteClosed();
    if (parentVorhast) parentVorhast->classicScreens().removeChild(this);
    unLoad();
}

void VHPlayersDelete::unLoad() {
    parentVHPlayers.reset();
    pjPass_.reset();
    VHScreen::unLoad();
}

}  // namespace vh
