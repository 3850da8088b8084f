/*
 * Answers the screens' questions about the player and turns them into texts, pictures or requests.
 * The rules themselves, such as level ranges, room codes and input checks, sit in the player
 * namespace; the methods here feed them the object's current state and localized words. None of
 * them assigns a field of the object itself: they return a value, send a request or act on the
 * screen or text field passed in.
 */
#include <string>

#include "core/ScreenBase.h"
#include "core/Vorhast.h"
#include "core/player/PlayerRules.h"
#include "locale/VHLocale.h"
#include "platform/classic/TextField.h"
#include "utils/MinuteTexts.h"

namespace vh {

namespace {

MinuteUnits minuteUnits() {
    return {VHLocale::getNlsString("M"), VHLocale::getNlsString("H"), VHLocale::getNlsString("D"),
            VHLocale::getNlsString("NOW")};
}

}  // namespace

std::string Vorhast::getMinDiseredLevel() const {
    return std::to_string(player::desiredLevelRange(globalPlayerLevel).min);
}

std::string Vorhast::getMaxDiseredLevel() const {
    return std::to_string(player::desiredLevelRange(globalPlayerLevel).max);
}

void Vorhast::switchToMyRoom() {
    const std::string room(player::mainRoomFor(globalPlayerLevel));
    // globalLastRoom is only compared, not updated, so a second call before it changes elsewhere
    // sends the request again.
    if (room == globalLastRoom) return;
    sendRequest("cityroom.switchprincipalroom", "room_code=" + room + "&");
}

std::string Vorhast::filterNickName(std::string_view nick) {
    return player::filterNickName(nick, VHLocale::getNlsString("TRAINER"));
}

std::string Vorhast::getTimeStringInMinutesWithDays(int minutes, bool shortUnits) {
    return minutesWithDays(minutes, shortUnits, minuteUnits());
}

std::string Vorhast::getTimeStringInMinutesSingle(int minutes) {
    return minutesSingle(minutes, minuteUnits());
}

bool Vorhast::isPlayerDeath() const {
    // Without a recorded refresh time there is nothing to count from, so the player counts as
    // alive.
    if (deathSecondToRevive <= 0 || !deathRefresed) return false;
    // Dividing by 1000.0 keeps fractions: with 30 seconds to revive, 29.5 elapsed still means
    // dead, while exactly 30 means alive.
    const double elapsedSeconds = static_cast<double>(clock().nowMs() - *deathRefresed) / 1000.0;
    return elapsedSeconds < deathSecondToRevive;
}

void Vorhast::showBanMessage(const std::optional<std::string>& reason, std::string_view banTime,
                             ScreenBase& screen) {
    // One pass: a reason holding "%2" must not take the ban's time.
    screen.showDialogInfo(VHLocale::fillMarkers(
        VHLocale::getNlsString("BAN_MESSAGE"),
        {reason ? *reason : VHLocale::getNlsString("BAN_GENERIC"), std::string(banTime)}));
}

bool Vorhast::isValidEmail(std::string_view text) {
    return player::isValidEmail(text);
}

bool Vorhast::isValidPassword(std::string_view text) {
    return player::isValidPassword(text);
}

std::shared_ptr<DisplayObject> Vorhast::getClanRolBitMap(std::optional<std::string_view> role) {
    return kit().picture(player::kingdomRolePicture(role));
}

std::shared_ptr<DisplayObject> Vorhast::getProfessionBitMap(std::optional<std::string_view> code) {
    return kit().picture(player::professionPicture(code));
}

std::shared_ptr<DisplayObject> Vorhast::getProfessionImage(std::optional<std::string_view> code) {
    return kit().gpuImage(player::professionPicture(code));
}

void Vorhast::formatTextIn(TextField& field) const {
    if (!flags().redimTextBoxes) return;
    TextFormat larger;
    larger.size = 14;
    field.setTextFormat(larger);
}

void Vorhast::formatTextOut(TextField& field) const {
    if (!flags().redimTextBoxes) return;
    // Applies normalFormat whole instead of recalling what the field had before formatTextIn, so a
    // field styled otherwise ends up in normalFormat too.
    field.setTextFormat(normalFormat);
}

}  // namespace vh
