/*
 * Drives the chat panel through presses, typed text and server messages, then checks the lines it
 * draws, the requests it sends and the screen it hands over to. The Chat cases cover the player
 * list, tabs, histories, commands and room switches. ChatChallenge starts with Bob listed and
 * selected, and ChatJoin adds a helper that accepts a received challenge. sentRequests() hands out
 * what was sent since its last call, so a bare call to it clears the slate before the step under
 * test.
 */
#include "ChatFixture.h"
#include "screens/common/Openers.h"

namespace vh::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kDuel = "0123456789abcdef0123456789abcdef";

// Nicks count up from 0 in the order the server lists them, so named(11) runs from P0 to P10. The
// other fields keep the defaults of Row, which is why the rows read "(5)".
std::vector<Chat::Row> named(int n, const std::string& prefix = "P") {
    std::vector<Chat::Row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({.nick = prefix + std::to_string(i)});
    return rows;
}

// Shows the panel by hand, because open() would take the very list request this test expects.
TEST_F(Chat, ShowingAsksForTheRoomAndOpensOnTheRoomTab) {
    app->showChat();
    runFrames(1);
    chat = std::dynamic_pointer_cast<VHChat>(app->globalVHChat);
    ASSERT_TRUE(chat);
    EXPECT_THAT(sentRequests(), ElementsAre("cityroom.getcityroomplayers "));
    EXPECT_TRUE(chat->isInChatMode);
    EXPECT_TRUE(chat->lastState);
    EXPECT_TRUE(chat->processCreateDuel);
    EXPECT_EQ(chat->roomLabel->text(), "- " + app->getNlsString("CRM-ZVK-VH-MAIN") + " -");
    app->hiddeChat();
    EXPECT_FALSE(chat->processCreateDuel);
}

// A page holds ten rows, filled from the end of the server's list. Of P0 to P10 the first page
// shows P10 down to P1, which leaves P0 alone on the second, where the unused rows keep their
// labels with empty text.
TEST_F(Chat, ElevenPlayersMakeTwoPagesAndTheArrowsFollow) {
    open();
    players(named(11));
    EXPECT_TRUE(shown("arrowDown"));
    EXPECT_FALSE(shown("arrowUp"));
    EXPECT_EQ(rowTexts().front(), "P10(5)") << "the latest human first";
    press("arrowDown");
    EXPECT_EQ(rowTexts().front(), "P0(5)");
    EXPECT_EQ(rowTexts()[1], "");
    EXPECT_TRUE(shown("arrowUp"));
    EXPECT_FALSE(shown("arrowDown"));
}

// The boundary of the case above: a tenth player must not open a second page.
TEST_F(Chat, TenPlayersFitOnePageWithoutArrows) {
    open();
    players(named(10));
    EXPECT_FALSE(shown("arrowDown"));
    EXPECT_FALSE(shown("arrowUp"));
}

// The trainer is sent first and still drawn last. The players are reversed, Bob then Cy becoming
// Cy then Bob, and the trainer's nick gives way to the translated word with the level kept.
TEST_F(Chat, TrainersComeAfterThePlayersAndReadAsTrainers) {
    open();
    players({{.nick = "TRAIN1", .level = "2"}, {.nick = "Bob"}, {.nick = "Cy"}});
    EXPECT_THAT(rowTexts()[0], "Cy(5)");
    EXPECT_THAT(rowTexts()[1], "Bob(5)");
    EXPECT_THAT(rowTexts()[2], app->getNlsString("TRAINER") + "(2)");
}

// Both the full list and a single join arrive after the hide, so the model stays as empty as it
// was when the panel opened.
TEST_F(Chat, ListRulesWhileHiddenChangeNothing) {
    open();
    app->hiddeChat();
    players(named(3));
    push("cityroom.playerjoined", "nick=Zed&level=4&");
    EXPECT_EQ(chat->model.list.players.size(), 0u);
}

TEST_F(Chat, SelectionShowsTheButtonsAndGoesWithThePlayerWhoLeaves) {
    open();
    players({{.nick = "Bob"}, {.nick = "Cy"}});
    EXPECT_FALSE(shown("btnChallenge"));
    // The latest player comes first, so Cy has pos0 and Bob pos1.
    press("pos1");
    EXPECT_EQ(chat->model.list.selectedPlayerCode, "Bob");
    EXPECT_TRUE(shown("btnChallenge"));
    EXPECT_TRUE(shown("btnSheet"));
    EXPECT_TRUE(shown("selectedPlayer"));
    push("cityroom.playerleft", "nick=Bob&");
    EXPECT_FALSE(shown("btnChallenge"));
    EXPECT_FALSE(shown("btnSheet"));
    EXPECT_FALSE(shown("selectedPlayer"));
}

TEST_F(Chat, AStateChangeRedrawsOnlyItsRow) {
    open();
    players({{.nick = "Bob"}});
    auto before = chat->playerStates[0];
    push("cityroom.playerstatechanged", "nick=Bob&state=2&");
    // Compares the state objects themselves: the row must get a new one, not the old one altered
    // in place.
    EXPECT_NE(chat->playerStates[0], before);
    EXPECT_EQ(chat->model.list.players.at(0).state, "2");
}

// The nick b makes even the panel's own prefix look like an opening tag, "<b>: ", so both the name
// and the text must come through as plain characters.
TEST_F(Chat, OtherPlayersTextIsShownNeverObeyed) {
    open();
    push("cityroom.playersaid", "nick=b&text=<i>hi</i> <font size'40'>x</font>&");
    ASSERT_EQ(chat->msgs.size(), 1u);
    EXPECT_EQ(bubbleTexts().back(), "<b>: <i>hi</i> <font size'40'>x</font>");
}

// Ann is the player SetUp logs in, so her own line reads as YOU and sits to the right. A line from
// ADMIN carries neither a name nor a tail.
TEST_F(Chat, BubblesOfEachKindTakeTheirSide) {
    open();
    push("cityroom.playersaid", "nick=Ann&text=mine&");
    push("cityroom.playersaid", "nick=ADMIN&text=notice&");
    push("cityroom.playersaid", "nick=Bob&text=yours&");
    ASSERT_EQ(chat->msgs.size(), 3u);
    EXPECT_EQ(bubbleTexts()[0], "<" + app->getNlsString("YOU") + ">: mine");
    EXPECT_EQ(bubbleTexts()[1], "notice");
    EXPECT_EQ(chat->msgs[0].tail, social::Tail::Right);
    EXPECT_EQ(chat->msgs[1].tail, social::Tail::None);
    EXPECT_EQ(chat->msgs[2].tail, social::Tail::Left);
    EXPECT_GT(chat->msgs[0].box->x(), chat->msgs[2].box->x());
    EXPECT_LT(chat->msgs[0].box->y(), chat->msgs[1].box->y()) << "the newest lowest";
}

// Thirteen lines l0 to l12 push out l0. Going to the duel tab empties the pane and coming back
// fills it from the room history, so the second pair of checks tests the limit of the history and
// not that of the pane.
TEST_F(Chat, ThePaneAndTheHistoriesKeepTheNewestTwelve) {
    open();
    for (int i = 0; i < 13; ++i)
        push("cityroom.playersaid", "nick=Bob&text=l" + std::to_string(i) + "&");
    EXPECT_EQ(chat->msgs.size(), 12u);
    EXPECT_EQ(bubbleTexts().front(), "<Bob>: l1");
    press("tabDuel");
    EXPECT_THAT(chat->msgs, IsEmpty());
    press("tabRoom");
    EXPECT_EQ(chat->msgs.size(), 12u);
    EXPECT_EQ(bubbleTexts().front(), "<Bob>: l1");
}

// Twelve lines rise above the pane; a drag down brings the oldest into
// view, and the next line puts the newest back at the bottom.
TEST_F(Chat, DraggingThePaneBringsBackTheOlderLines) {
    open();
    for (int i = 0; i < 12; ++i)
        push("cityroom.playersaid", "nick=Bob&text=line " + std::to_string(i) + "&");
    auto window = find("paneScroller");
    ASSERT_TRUE(window);
    const Point corner = window->localToGlobal({0, 0});
    const float paneH = window->height();
    auto top = [&](size_t i) { return chat->msgs[i].box->localToGlobal({0, 0}).y; };
    ASSERT_LT(top(0), corner.y) << "the oldest line starts above the pane";
    const float newest = top(11);
    const Point from{corner.x + 40, corner.y + 10};
    // The finger starts 10 below the top edge and stops 10 above the bottom one; in a pane 200
    // high it goes from 10 to 190 and so stays inside.
    dragFinger(from, {from.x, from.y + paneH - 20}, 10);
    runFrames(60);
    EXPECT_GT(top(11), newest + 50) << "the lines followed the finger";
    push("cityroom.playersaid", "nick=Bob&text=one more&");
    runFrames(2);
    EXPECT_NEAR(top(11), newest, 1) << "a new line shows the newest again";
}

TEST_F(Chat, ManyLinesAndChallengesLeaveTheClientHoldingNoMore) {
    open();
    auto burst = [&](int from) {
        for (int i = from; i < from + 60; ++i) {
            // The prefix has 26 characters and the number four, so resize adds "aa" to reach 32.
            // For i = 7 the id ends in 1007aa, and the 120 ids of both bursts all differ.
            std::string id = "0123456789abcdef0123456789" + std::to_string(1000 + i);
            id.resize(32, 'a');
            push("cityroom.playersaid", "nick=Bob&text=line " + std::to_string(i) + "&");
            push("cityroom.challengereceived", "nick=Cy&level=3&duelid=" + id + "&");
        }
    };
    burst(0);
    // Counted once the first burst has filled every limit, so the second burst may only replace
    // what is held.
    const auto settled = heldCounts().displayObjects;
    burst(60);
    runFrames(100);
    EXPECT_EQ(heldCounts().displayObjects, settled);
    EXPECT_EQ(chat->msgs.size(), 12u);
    // Lines and challenges alternate, so the last twelve bubbles hold six of each, and a challenge
    // whose bubble is gone must leave the map too.
    EXPECT_EQ(chat->duelMaps.size(), 6u);
    EXPECT_EQ(chat->model.chatMsgs.size(), 12u);
}

TEST_F(Chat, ALineOfTheOtherTabIsKeptForIt) {
    open();
    press("tabDuel");
    push("cityroom.playersaid", "nick=Bob&text=room&");
    EXPECT_THAT(chat->msgs, IsEmpty());
    press("tabRoom");
    EXPECT_THAT(bubbleTexts(), ElementsAre("<Bob>: room"));
    // The reverse case: a duel line that arrives under the room tab goes to the duel history and
    // leaves the pane at one bubble.
    push("duel.evt.playersaid", "nick=Bob&text=duel&");
    EXPECT_EQ(chat->msgs.size(), 1u);
    EXPECT_EQ(chat->model.duelMsgs.size(), 1u);
}

TEST_F(Chat, TypedLinesGoByTheirCommand) {
    struct Case {
        const char* typed;
        const char* tab;
        const char* sent;  // "" for nothing
    };
    // A command matches as a whole word, so /bankrobber is a whisper to that nick and not a ban.
    // /ban without a name sends nothing, the clan line loses its accent, and a plain line under
    // the rooms tab has nowhere to go.
    const Case cases[] = {
        {"hello", "tabRoom", "cityroom.say text=hello"},
        {"/Bob hi there", "tabRoom", "cityroom.whisper to=Bob&text=hi there"},
        {"/bankrobber hi", "tabRoom", "cityroom.whisper to=bankrobber&text=hi"},
        {"/ban Bob", "tabRoom", "security.addban ban_type=PLAYER&entity_name=Bob&ban_time=1"},
        {"/silence Bob 5", "tabRoom", "player.silenceplayer to=Bob&time=5"},
        {"/ban", "tabRoom", ""},
        {"!canción", "tabRoom", "cityroom.saytoclan text=cancion"},
        {"hello", "tabRooms", ""},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        press(c.tab);
        type("chatInput", c.typed);
        press("btnSend");
        const auto sent = sentRequests();
        if (*c.sent) {
            EXPECT_THAT(sent, ElementsAre(c.sent));
        } else {
            EXPECT_THAT(sent, IsEmpty());
        }
        // The field is emptied even when the line sent nothing.
        EXPECT_EQ(chat->input->inputText(), "");
    }
}

// Without a chat duel id the line falls back to the room, and the panel goes back to the room tab
// with it. Once the id is D1, the same text under the same tab goes to the duel.
TEST_F(Chat, APlainLineInTheDuelTabAfterTheDuelGoesToTheRoom) {
    open();
    press("tabDuel");
    type("chatInput", "gg");
    press("btnSend");
    EXPECT_THAT(sentRequests(), ElementsAre("cityroom.say text=gg"));
    EXPECT_TRUE(chat->isInChatMode);
    app->setChatDuelId("D1");
    press("tabDuel");
    type("chatInput", "gg");
    press("btnSend");
    EXPECT_THAT(sentRequests(), ElementsAre("duel.say id=D1&text=gg"));
}

TEST_F(Chat, EnterSendsOnlyWhileThePanelShows) {
    open();
    chat->input->setInputText("hello");
    app->hiddeChat();
    // The key goes to the stage and not to the field, so it is the panel that must ignore it while
    // hidden, leaving the text in place for later.
    stage->dispatchKeyDown(13, 0);
    EXPECT_THAT(sentRequests(), IsEmpty());
    EXPECT_EQ(chat->input->inputText(), "hello");
    app->showChat();
    // Showing the panel again asks for the player list; that request is taken here so that only
    // the typed line remains.
    sentRequests();
    stage->dispatchKeyDown(13, 0);
    EXPECT_THAT(sentRequests(), ElementsAre("cityroom.say text=hello"));
}

TEST_F(Chat, ModerationAnswersAreSystemLinesNoHistoryKeeps) {
    open();
    answer("security.addban", "rc=false&error=<b>NO</b>&");
    ASSERT_EQ(chat->msgs.size(), 1u);
    EXPECT_EQ(bubbleTexts().back(), app->getNlsString("BAN_NOT_DONE") + " [<b>NO</b>]");
    // Changing tabs and back redraws the pane from the history, which shows that the answer was
    // never stored there.
    press("tabDuel");
    press("tabRoom");
    EXPECT_THAT(chat->msgs, IsEmpty());
}

// The challenge the panel makes for the player selected, and the duel it
// then hands over to.
class ChatChallenge : public Chat {
  protected:
    // The order matters: the panel must be open to take the list, and Bob must be listed before
    // pos0 can select him. The challenge button shows only with a selection.
    void SetUp() override {
        Chat::SetUp();
        open();
        players({{.nick = "Bob"}});
        press("pos0");
    }
};

TEST_F(ChatChallenge, ACreatedDuelSendsTheChallengeAndHandsOver) {
    press("btnChallenge");
    EXPECT_THAT(sentRequests(), Contains(::testing::StartsWith("duel.createduel ")));
    EXPECT_FALSE(shown("btnChallenge"));
    answer("duel.createduel", std::string("rc=true&duelid=") + kDuel + "&");
    runFrames(2);
    EXPECT_THAT(sentRequests(),
                Contains(std::string("cityroom.sendchallenge to=Bob&duelid=") + kDuel));
    EXPECT_FALSE(chat->lastState) << "the panel hides for the duel";
    EXPECT_THAT(gpuNames(), Contains("VHDuelEx"));
}

// The new list leaves out Bob but does not undo his selection, so the press still means him.
// Selecting Cy before the answer arrives must not redirect the challenge.
TEST_F(ChatChallenge, TheChallengeGoesToTheNickChosenAtThePress) {
    players({{.nick = "Cy"}});
    press("btnChallenge");
    press("pos0");
    ASSERT_EQ(chat->model.list.selectedPlayerCode, "Cy");
    sentRequests();
    answer("duel.createduel", std::string("rc=true&duelid=") + kDuel + "&");
    EXPECT_THAT(sentRequests(),
                Contains(std::string("cityroom.sendchallenge to=Bob&duelid=") + kDuel));
}

TEST_F(ChatChallenge, ASecondPressWhileTheDuelIsCreatedSendsNothing) {
    press("btnChallenge");
    sentRequests();
    // Calls the handler directly because the first press has hidden the button; the handler itself
    // must refuse while an answer is pending.
    chat->btnChallengeClicked();
    EXPECT_THAT(sentRequests(), IsEmpty());
}

TEST_F(ChatChallenge, ARefusedDuelShowsTheErrorAndGivesTheButtonBack) {
    press("btnChallenge");
    sentRequests();
    answer("duel.createduel", "rc=false&error=DUEL_ERROR_X&");
    // The server's error code is looked up under the VHDuels prefix, so DUEL_ERROR_X becomes
    // VHDuels.DUEL_ERROR_X.
    EXPECT_EQ(infoText().value_or(""), inDialog(app->getNlsString("VHDuels.DUEL_ERROR_X")));
    EXPECT_TRUE(shown("btnChallenge"));
    EXPECT_THAT(sentRequests(), IsEmpty());
}

// The answer has the same rule and a valid id, but the request did not come from the challenge
// button. The panel must tell the two apart, or it would challenge Bob and leave for a duel made
// elsewhere.
TEST_F(ChatChallenge, TheDuelListsAnswerLeavesThePanelStill) {
    app->sendRequest("duel.createduel", "x=1&");
    sentRequests();
    answer("duel.createduel", std::string("rc=true&duelid=") + kDuel + "&");
    EXPECT_THAT(sentRequests(), IsEmpty());
    EXPECT_TRUE(chat->lastState);
    EXPECT_THAT(gpuNames(), Not(Contains("VHDuelEx")));
}

TEST_F(ChatChallenge, WhileADuelHoldsThePanelNoChallengeStarts) {
    chat->parentVHScreenEx =
        std::dynamic_pointer_cast<ScreenBase>(app->classicScreens().childByName("VHLogin"));
    // The panel holds this parent weakly. If the cast had failed the pointer would be empty, and
    // the check below would no longer test a held panel.
    ASSERT_TRUE(chat->parentVHScreenEx.lock());
    chat->btnChallengeClicked();
    EXPECT_THAT(sentRequests(), IsEmpty());
}

TEST_F(ChatChallenge, AReceivedChallengeIsAcceptedOnce) {
    push("cityroom.challengereceived", std::string("nick=Bob&level=7&duelid=") + kDuel + "&");
    ASSERT_EQ(chat->msgs.size(), 1u);
    EXPECT_EQ(chat->duelMaps.size(), 1u);
    EXPECT_EQ(bubbleTexts().back(), "Bob(7) " + app->getNlsString("CHALLENGE"));
    auto accept = chat->msgs.back().box->childByName("accept");
    ASSERT_TRUE(accept);
    press(accept);
    // A second accept with the same key, made past the button, must not add another join request.
    chat->acceptChallenge(chat->msgs.back().key);
    EXPECT_THAT(sentRequests(), ElementsAre(std::string("duel.join id=") + kDuel + "&"));
    EXPECT_EQ(waitText().value_or(""), inDialog(app->getNlsString("JOINNING_DUEL")));
}

// A challenge received and accepted: the join's answer decides whether the
// player leaves for the duel, and the hub the duel returns to shows the
// chat again.
class ChatJoin : public ChatChallenge {
  protected:
    // A failed ASSERT here returns from this helper only, and the calling test goes on. Checking
    // the join request also takes it, so later checks see just what the answer causes.
    void accept() {
        push("cityroom.challengereceived", std::string("nick=Bob&level=7&duelid=") + kDuel + "&");
        ASSERT_FALSE(chat->msgs.empty());
        chat->acceptChallenge(chat->msgs.back().key);
        ASSERT_THAT(sentRequests(), ElementsAre(std::string("duel.join id=") + kDuel + "&"));
    }
};

TEST_F(ChatJoin, TheJoinsAnswerHandsOverOnlyWhenItNamesTheDuel) {
    struct Case {
        const char* name;
        std::string answer;
        bool handedOver;
    };
    // Success alone is not enough: the answer must also carry a usable duel id, and "a,b" is
    // turned down for its comma.
    const Case cases[] = {
        {"joined", std::string("rc=true&duelid=") + kDuel + "&", true},
        {"refused", "rc=false&error=DUEL_ERROR_FULL&", false},
        {"joined, no duel named", "rc=true&", false},
        {"joined, an id that is no plain token", "rc=true&duelid=a,b&", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before: a handover leaves a duel table loaded and the panel hidden, and
        // either would spoil the next result.
        app->unloadPreviousVHScreenEx("VHDuelEx");
        if (!chat->lastState) app->showChat();
        runFrames(1);
        sentRequests();
        accept();
        answer("duel.join", c.answer);
        runFrames(2);
        EXPECT_FALSE(waitText()) << "the wait ends with the answer";
        EXPECT_THAT(sentRequests(), Not(Contains(::testing::StartsWith("cityroom.sendchallenge"))))
            << "a joined challenge is not sent back";
        EXPECT_EQ(chat->lastState, !c.handedOver);
        auto table = duel();
        EXPECT_EQ(table != nullptr, c.handedOver);
        if (table) {
            EXPECT_EQ(table->startedOn, kDuel);
        }
        if (c.answer.find("rc=false") != std::string::npos) {
            EXPECT_EQ(infoText().value_or(""),
                      inDialog(app->getNlsString("VHDuels.DUEL_ERROR_FULL")));
            // Closes the error dialog so that it does not stay open over the next case.
            app->unloadPreviousVHScreen("VHDialogInfo");
        }
    }
}

TEST_F(ChatJoin, TheHubTheDuelReturnsToShowsTheChatAgain) {
    accept();
    answer("duel.join", std::string("rc=true&duelid=") + kDuel + "&");
    runFrames(2);
    ASSERT_TRUE(duel());
    // The handover must have hidden the chat first, or finding it shown over the hub would prove
    // nothing.
    ASSERT_FALSE(chat->lastState);
    // The duel's way out, as its result leaves for the hub.
    openHub(*app, "VHDuelEx");
    runFrames(3);
    EXPECT_TRUE(chat->lastState) << "the chat is shown over the hub";
    EXPECT_TRUE(app->classicScreens().childByName("VHChat"));
    // Only that once: the next entry of the hub leaves it as the player has it.
    app->hiddeChat();
    openHub(*app, std::nullopt);
    runFrames(3);
    EXPECT_FALSE(chat->lastState);
}

// Only the challenge rule creates a challenge. A player who types text in this shape gets an
// ordinary bubble with no entry in duelMaps.
TEST_F(ChatChallenge, ATypedChallengeLookIsAnOrdinaryLine) {
    push("cityroom.playersaid", std::string("nick=Bob&text=-@") + kDuel + "@-join me&");
    EXPECT_THAT(chat->duelMaps, IsEmpty());
    EXPECT_EQ(bubbleTexts().back(), std::string("<Bob>: -@") + kDuel + "@-join me");
}

TEST_F(Chat, ARoomSwitchEmptiesBothHistoriesAndAsksForTheNewRoom) {
    open();
    push("cityroom.playersaid", "nick=Bob&text=old&");
    press("tabRooms");
    // A room's button is named "pos" followed by its code.
    press("posCRM-ZVK-VH-MAIN-1");
    EXPECT_THAT(sentRequests(),
                ElementsAre("cityroom.switchprincipalroom room_code=CRM-ZVK-VH-MAIN-1&"));
    // The answer does the work here: it returns the panel to the room tab, empties the lines, asks
    // for the new room's players and changes the label.
    answer("cityroom.switchprincipalroom", "rc=true&room_code=CRM-ZVK-VH-MAIN-1&");
    EXPECT_TRUE(chat->isInChatMode);
    EXPECT_THAT(chat->msgs, IsEmpty());
    EXPECT_TRUE(chat->model.chatMsgs.empty());
    EXPECT_THAT(sentRequests(), ElementsAre("cityroom.getcityroomplayers "));
    EXPECT_EQ(chat->roomLabel->text(), "- " + app->getNlsString("CRM-ZVK-VH-MAIN-1") + " -");
}

TEST_F(Chat, ARefusedRoomSwitchKeepsTheLines) {
    open();
    push("cityroom.playersaid", "nick=Bob&text=old&");
    press("tabRooms");
    // The refusal also brings back the room tab, but the pane is filled again from the untouched
    // history.
    answer("cityroom.switchprincipalroom", "rc=false&");
    EXPECT_TRUE(chat->isInChatMode);
    EXPECT_THAT(bubbleTexts(), ElementsAre("<Bob>: old"));
}

TEST_F(Chat, APressOnThePanelGoesNoFurther) {
    open();
    size_t reached = 0;
    auto login = app->classicScreens().childByName("VHLogin");
    login->addListener(EventType::PointerPress, [&](Event&) { ++reached; });
    // The backing by its corner, where no control lies, and the pane.
    const Rect back = find("back")->bounds();
    // Three units in from the left and bottom edges: bounds at x 10, y 20 with height 400 give a
    // tap at 13, 417.
    tapAt({back.x + 3, back.y + back.height - 3});
    press("paneScroller");
    EXPECT_EQ(reached, 0u);
}

}  // namespace
}  // namespace vh::test
