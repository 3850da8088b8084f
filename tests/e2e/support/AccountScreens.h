#pragma once

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/support/E2eTest.h"

namespace vh::e2e {

// The login form of a 1000 x 750 window, whose stage is the whole 500 x 375
// design: the form sits 31.25 units under its place on the shortest stage.
inline constexpr double kFormTop = 156.25;
inline constexpr DesignBox kUserField{200, kFormTop + 4, 196, 24};
inline constexpr DesignBox kPasswordField{200, kFormTop + 34, 196, 24};
inline constexpr DesignBox kForm{92, kFormTop - 8, 316, 142};
inline constexpr DesignBox kStatusLine{0, 351, 500, 22};
// Where a stock dialog shows, centred on the stage, clear of the form's
// fields; a click in it closes an information box.
inline constexpr DesignBox kDialogMiddle{90, 176, 320, 24};
// The hub's bottom bar at its Guide button, bottom right, where the list has
// only its backdrop.
inline constexpr DesignBox kHubOptions{380, 325, 110, 40};
// The registration box over the login (320 x 280, centred), its field for
// the password typed again and its Submit.
inline constexpr DesignBox kRegistration{90, 47.5, 320, 280};
inline constexpr DesignBox kRetypedPassword{150, 221.5, 200, 26};
inline constexpr DesignBox kRegistrationSubmit{265, 267.5, 45, 45};
// The creation box over the list (320 x 280 under a title hanging 20
// above), its name field and its Submit.
inline constexpr DesignBox kCreation{90, 57.5, 320, 280};
inline constexpr DesignBox kCharacterName{195, 99.5, 150, 26};
inline constexpr DesignBox kCreationSubmit{227.5, 285.5, 45, 45};
// The character list's three slots.
inline constexpr DesignBox kFirstSlot{50, 170, 120, 80};
inline constexpr DesignBox kSecondSlot{190, 170, 120, 80};
inline constexpr DesignBox kThirdSlot{330, 170, 120, 80};
// The hub's Duels building and the Duels button it reveals from level 4;
// the duel list's box (centred on the stage) and its Create; the creation
// dialog, its box for searching an existing duel first and its Submit.
inline constexpr DesignBox kDuels{240, 155, 92, 86};
inline constexpr DesignBox kGoDuels{228, 170, 46.5, 46.5};
inline constexpr DesignBox kDuelList{20, 60, 460, 275};
inline constexpr DesignBox kCreateDuel{100, 291, 36, 36};
inline constexpr DesignBox kNewDuel{100, 72, 300, 250};
inline constexpr DesignBox kSearchFirst{124, 154.5, 28, 28};
inline constexpr DesignBox kNewDuelSubmit{227, 272, 45, 45};
// The Album button the hub's Home building reveals; the album's first group
// of thumbnails, its page, the first card of the zoomed page, and the tab
// that folds the chat panel away from the first groups.
inline constexpr DesignBox kAlbum{186, 205, 50, 50};
inline constexpr DesignBox kFirstGroup{32, 61, 73, 70};
inline constexpr DesignBox kAlbumPage{0, 40, 500, 300};
inline constexpr DesignBox kFirstCard{54, 41, 110, 142};
inline constexpr DesignBox kChatFold{152, 14, 8, 14};

inline double centreX(DesignBox b) {
    return b.x + b.width / 2;
}
inline double centreY(DesignBox b) {
    return b.y + b.height / 2;
}

// The text of a scenario of tools/standin/scenarios.
inline std::string scenario(const char* file) {
    std::ifstream in(std::string(VH_E2E_SCENARIO_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The account screens of a 1000 x 750 window, driven as a person would.
class AccountScreens : public E2eTest {
  protected:
    // Starts the client and waits until its login form has faded in.
    ClientRun& openLogin(const Standin& standin, const std::vector<std::string>& extra = {}) {
        auto& client = startClient(standin.mapUrl(), extra);
        EXPECT_TRUE(display().waitForPicture(client.window, std::chrono::seconds(30)))
            << "the window stayed blank";
        // The splash first, then the form fading in over the backdrop.
        EXPECT_TRUE(
            waitForStill(client, kForm, std::chrono::milliseconds(800), std::chrono::seconds(40)))
            << "the login never settled";
        step("login");
        return client;
    }

    // Clicks the middle of `target` and waits until at least `share` of
    // `shows` has changed and then settled: what the click opens is up.
    bool clickAndSettle(const ClientRun& client, DesignBox target, DesignBox shows, double share) {
        const Screenshot before = shot();
        clickDesign(client, centreX(target), centreY(target));
        return waitForChange(client, before, shows, share) && waitForStill(client, shows);
    }

    void typeInto(const ClientRun& client, DesignBox field, const std::string& text) {
        clickDesign(client, centreX(field), centreY(field));
        display().type(text);
    }

    void logIn(const ClientRun& client, const std::string& user, const std::string& password) {
        typeInto(client, kUserField, user);
        typeInto(client, kPasswordField, password);
        display().key("Return");
    }

    // Logs in and waits for the character list the login opens.
    void openList(const Standin& standin, const ClientRun& client, const std::string& user,
                  const std::string& password) {
        const Screenshot form = shot();
        logIn(client, user, password);
        EXPECT_TRUE(standin.waitForJournal("exec,player.getuserplayers,"));
        EXPECT_TRUE(waitForChange(client, form, kSecondSlot, 0.3)) << "no character list";
        EXPECT_TRUE(waitForStill(client, kSecondSlot));
        step("character list");
    }

    // Waits for the login's answer to a login that reached no server: the
    // connection message in a box over the form and, shortened, on the
    // status line. `form` is the screen before the login was sent.
    bool showsConnectionMessage(const ClientRun& client, const Screenshot& form,
                                std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const bool box = waitForChange(client, form, kDialogMiddle, 0.2, timeout);
        EXPECT_TRUE(waitForStill(client, kStatusLine));
        step("connection message");
        return box && changedShare(client, form, shot(), kStatusLine) > 0.01;
    }

    // Picks the character of `slot` in the list and waits for the hub: the
    // world server hears the world login with the nick and the account.
    void enterWorld(const Standin& standin, const ClientRun& client, DesignBox slot,
                    const std::string& nick) {
        const Screenshot list = shot();
        clickDesign(client, centreX(slot), centreY(slot));
        EXPECT_TRUE(
            standin.waitForJournal("world 1 exec,rlogin,DEMO1,NONE,\"fetchmatch=1&"
                                   "isvhmode=1&islight=1&nick=" +
                                   nick + "&user=demo@vorhast.test&pass=demo1234\""));
        EXPECT_TRUE(waitForChange(client, list, kHubOptions, 0.5)) << "the hub did not show";
        EXPECT_TRUE(waitForStill(client, kHubOptions));
        step("hub");
    }

    // The demo character Wren in the hub, from a new client's login, once
    // the entry's last request has been heard.
    ClientRun& enterHubAsWren(const Standin& standin, const std::vector<std::string>& extra = {}) {
        auto& client = openLogin(standin, extra);
        openList(standin, client, "demo@vorhast.test", "demo1234");
        enterWorld(standin, client, kFirstSlot, "Wren");
        EXPECT_TRUE(standin.waitForJournal("top_code=GLOBAL_T"));
        return client;
    }

    // Taps the hub's Home building and then the button it reveals at
    // `button` (named `what` in a failure), once both stand still.
    void openFromHome(const ClientRun& client, DesignBox button, const char* what) {
        // The Home building of the hub at 1000 x 750, the whole design.
        constexpr DesignBox kHome{81, 210, 120, 94};
        EXPECT_TRUE(waitForStill(client, kHome));
        const Screenshot hub = shot();
        clickDesign(client, centreX(kHome), centreY(kHome));
        EXPECT_TRUE(waitForChange(client, hub, button, 0.3)) << "no " << what;
        EXPECT_TRUE(waitForStill(client, button));
        clickDesign(client, centreX(button), centreY(button));
    }
};

}  // namespace vh::e2e
