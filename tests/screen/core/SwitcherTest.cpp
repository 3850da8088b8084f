/*
 * Drives the application's screen switches and checks which screens remain, in what order they are
 * told, and who receives server data afterwards. transitionTo opens a classic screen and
 * transitionToEx a GPU one; a first argument names the screen to leave, and nullopt lays the new
 * one over. Leaving by a GPU switch rebuilds the layer, so the new screen waits and starts on a
 * later frame. Recording screens write their callbacks to log and cache operations go to seamLog,
 * so most tests prepare, clear the logs, act and compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "CoreScreenFixture.h"
#include "core/VHDialogInfo.h"
#include "core/VHDialogOption.h"
#include "core/VHDialogWait.h"
#include "core/VHStockDialog.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/classic/InputField.h"
#include "platform/classic/TrueTypeFonts.h"
#include "platform/gpu/GpuLayer.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;

using Switcher = CoreScreens;

TEST_F(Switcher, FirstContextOpensTheLoginScreenLaidOver) {
    EXPECT_THAT(classicNames(), ElementsAre("VHLogin"));
}

TEST_F(Switcher, SwitchToTheScreenBeingLeftReloadsIt) {
    // The client starts on VHLogin, so this first switch has a screen to leave and gives the
    // VHRooms that the second one reloads.
    auto first = app->transitionTo("VHLogin", "VHRooms");
    log->clear();
    auto second = app->transitionTo("VHRooms", "VHRooms");
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isUnloaded);
    EXPECT_EQ(first->parentVorhast, nullptr);
    // The old instance is unloaded before the new one loads. In the other order two screens of the
    // same name would be open, and the leaving step could take the wrong one.
    EXPECT_THAT(*log, ElementsAre("VHRooms.unLoad", "VHRooms.startLoad", "VHRooms.startAnim"));
    EXPECT_THAT(classicNames(), ElementsAre("VHRooms"));
}

TEST_F(Switcher, LeavingStepsRunInOrderBeforeTheNewScreenIsBuilt) {
    auto rooms = app->transitionTo("VHLogin", "VHRooms");
    auto deck = app->transitionToEx("VHRooms", "VHDeckEx");
    runFrames(1);
    rooms = app->transitionTo("VHDeckEx", "VHRooms");
    rooms->showDialogInfo("about to leave");
    log->clear();
    seamLog->clear();
    // A pending call is put on the clock so that the check for an empty clock below proves
    // something was removed.
    anim->delayCall([] {}, 10);
    // The GPU target leaves no entry in the log yet, because it starts with the next context and
    // no frame runs here. That keeps the expected log down to the leaving steps alone.
    app->transitionToEx("VHRooms", "VHShopEx");
    // The information dialog's owner hears it close before it is unloaded,
    // and the caches are emptied only after every screen let go.
    EXPECT_THAT(*log, ElementsAre("VHRooms.dialogClosed", "VHRooms.unLoad"));
    EXPECT_THAT(*seamLog, ElementsAre("flushTextures", "flushImages", "flushPackedTextures",
                                      "reclaimMemory"));
    EXPECT_TRUE(anim->empty()) << "the GPU layer's animations stop with the switch";
}

TEST_F(Switcher, GpuScreenIsLeftBeforeAClassicOneOfTheSameName) {
    // The GPU and the classic layer may each hold a screen of the left name.
    app->transitionToEx(std::nullopt, "VHDeckEx");
    factory.addClassic("VHDeckEx", nullptr);
    app->classicScreens().addChild(
        std::make_shared<RecordingScreen>(app.get(), ScreenLayer::Classic, log));
    app->classicScreens().childAt(app->classicScreens().numChildren() - 1)->setName("VHDeckEx");
    log->clear();
    // A classic switch is used to leave a name found in both layers: the GPU screen and the
    // hand-made classic one have to go in the same call, which gives two unLoad entries.
    app->transitionTo("VHDeckEx", "VHRooms");
    EXPECT_EQ(indexOf(*log, "VHDeckEx.unLoad"), 0);
    EXPECT_EQ(count("VHDeckEx.unLoad"), 2u);
    EXPECT_TRUE(gpuNames().empty());
}

TEST_F(Switcher, UnknownOrUnbuiltNameStillRunsTheLeavingSteps) {
    struct Case {
        const char* name;
        bool gpu;
    };
    // "VHShop" is no screen; "VHConfig" and "VHAlbumEx" are screens whose
    // modules have not registered them.
    for (Case c : {Case{"VHShop", false}, Case{"VHConfig", false}, Case{"VHShop", true},
                   Case{"VHAlbumEx", true}}) {
        SCOPED_TRACE(c.name);
        app->transitionTo(std::nullopt, "VHRooms")->showDialogInfo("x");
        seamLog->clear();
        int layers = app->gpuLayersMade;
        // A null result means nothing was opened, yet the leaving steps have already run. A caller
        // must not take null as "nothing happened": VHRooms and its dialog are gone by then.
        bool built = c.gpu ? app->transitionToEx("VHRooms", c.name) != nullptr
                           : app->transitionTo("VHRooms", c.name) != nullptr;
        EXPECT_FALSE(built);
        EXPECT_FALSE(app->getPreviousVHScreen("VHDialogInfo"));
        EXPECT_FALSE(app->getPreviousVHScreen("VHRooms"));
        EXPECT_EQ(std::count(seamLog->begin(), seamLog->end(), "flushTextures"), 1);
        EXPECT_EQ(app->gpuLayersMade, layers + (c.gpu ? 1 : 0))
            << "a GPU switch rebuilds the layer";
        // A GPU switch to an unbuilt name still asks for a new context. When that context comes
        // there must be no screen left in the waiting slot.
        runFrames(1);
        EXPECT_FALSE(app->waitingScreen());
    }
}

TEST_F(Switcher, WithoutAScreenBeingLeftFlushChangesNothing) {
    auto rooms = open("VHRooms");
    rooms->showDialogInfo("stays");
    for (bool flush : {true, false}) {
        seamLog->clear();
        app->transitionTo(std::nullopt, "VHNews", flush);
        app->transitionToEx(std::nullopt, "VHShopEx", flush);
        // Two openings per round give two reclaimMemory entries and no flush, whichever value the
        // flush argument has, since the caches are emptied only when a screen is left.
        EXPECT_THAT(*seamLog, ElementsAre("reclaimMemory", "reclaimMemory"));
    }
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogInfo"));
    EXPECT_FALSE(rooms->isUnloaded);
}

TEST_F(Switcher, KingdomScreensSwitchWithoutEmptyingTheCaches) {
    open("VHKingdom");
    seamLog->clear();
    anim->delayCall([] {}, 10);
    // The third argument turns off the flush of the caches. It does not protect the GPU clock,
    // which is cleared whenever a screen to leave is named.
    app->transitionTo("VHKingdom", "VHKingdom", false);
    EXPECT_EQ(std::count(seamLog->begin(), seamLog->end(), "flushTextures"), 0);
    EXPECT_TRUE(anim->empty()) << "the GPU layer's animations stop all the same";
}

TEST_F(Switcher, ConfirmAndWaitDialogsSurviveASwitchTheInformationDialogDoesNot) {
    // The chat panel stays across switches, and so do its dialogs but the
    // information one.
    auto rooms = app->transitionTo("VHLogin", "VHRooms");
    auto chat = app->transitionTo(std::nullopt, "VHChat");
    chat->showDialogOption("sure?");
    chat->showDialogWait("wait", true);
    // The three dialogs belong to the chat, which the switch does not name, so what happens to
    // them below follows from their kind and not from the end of their owner.
    chat->showDialogInfo("info");
    log->clear();
    app->transitionTo("VHRooms", "VHPlayers");
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    EXPECT_TRUE(app->getPreviousVHScreen("VHDialogWait"));
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogInfo"));
    EXPECT_EQ(count("VHChat.dialogClosed"), 1u);
    // The confirm dialog is still open, so its owner must not have been given an answer, not even
    // a refusal.
    EXPECT_EQ(count("VHChat.dialogOptionClosed(false)"), 0u);
}

TEST_F(Switcher, ADialogGoesWithItsOwner) {
    // Whatever ends the owner, its windows end with it and call nobody; the
    // switch goes on with what it was doing.
    struct Case {
        const char* what;
        bool gpuOwner;
        std::function<void(ScreenBase& owner)> openWindow;
        std::function<void()> endOwner;
    };
    auto skipQuestion = [this](ScreenBase& owner) {
        // Size and owner are filled in before showTutorial, and the button is pressed after it,
        // because the press needs the overlay to be on screen.
        auto t = std::static_pointer_cast<VHTutorialMsg>(
            app->transitionTo(std::nullopt, "VHTutorialMsg"));
        t->msgW = 300;
        t->msgH = 120;
        t->owner = std::static_pointer_cast<ScreenBase>(owner.shared_from_this());
        t->showTutorial();
        press("muteMusicButton");
    };
    auto confirm = [](ScreenBase& owner) { owner.showDialogOption("sure?"); };
    auto wait = [](ScreenBase& owner) { owner.showDialogWait("wait", true); };
    // These actions capture the fixture and not the client: startAt replaces app in each round,
    // and the action must use the one that is current when it runs.
    auto switchAway = [this] { app->transitionTo("VHRooms", "VHPlayers"); };
    auto switchAwayFromGpu = [this] { app->transitionTo("VHShopEx", "VHPlayers"); };
    const Case cases[] = {
        {"confirm of the screen left", false, confirm, switchAway},
        {"wait of the screen left", false, wait, switchAway},
        {"confirm of the GPU screen left", true, confirm, switchAwayFromGpu},
        {"wait of the GPU screen left", true, wait, switchAwayFromGpu},
        {"skip question of an overlay a switch closes", false, skipQuestion, switchAway},
        {"confirm of a screen that closed itself", false, confirm,
         [this] { app->unloadPreviousVHScreen("VHRooms"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(1024, 768);
        std::shared_ptr<ScreenBase> owner = app->transitionTo("VHLogin", "VHRooms");
        if (c.gpuOwner) owner = openEx("VHShopEx");
        c.openWindow(*owner);
        // Holding the windows by shared pointer keeps them alive past the switch, so that their
        // isUnloaded flag and parent can still be read once the application has dropped them.
        std::vector<std::shared_ptr<ScreenBase>> windows;
        for (auto name : {"VHDialogOption", "VHDialogWait", "VHTutorialMsg"}) {
            if (auto w = app->getPreviousVHScreen(name)) windows.push_back(w);
        }
        ASSERT_FALSE(windows.empty());
        log->clear();
        c.endOwner();
        for (const auto& w : windows) {
            EXPECT_TRUE(w->isUnloaded) << w->name();
            EXPECT_FALSE(w->parent()) << w->name() << " is still shown";
        }
        // The search is case-sensitive. It finds callbacks such as "dialogClosed" or
        // "dialogOptionClosed", while a window's own name, as in "VHDialogOption", does not match
        // because of its capital letter.
        EXPECT_TRUE(std::none_of(log->begin(), log->end(), [](const std::string& l) {
            return l.find("dialog") != std::string::npos || l.find("tutorial") != std::string::npos;
        })) << ::testing::PrintToString(*log);
    }
}

TEST_F(Switcher, ADialogThatStaysIsAboveTheScreenItBelongsTo) {
    // Its owner outlives the switch: the chat panel, or a GPU screen the
    // switch did not name. The new full screen must not cover the question.
    for (bool gpuOwner : {false, true}) {
        SCOPED_TRACE(gpuOwner ? "GPU owner" : "chat panel");
        startAt(1024, 768);
        app->transitionTo("VHLogin", "VHRooms");
        std::shared_ptr<ScreenBase> owner;
        if (gpuOwner) {
            owner = openEx("VHShopEx");
        } else {
            owner = app->transitionTo(std::nullopt, "VHChat");
        }
        // Wait first, confirm second: the order of opening is what has to be kept when both are
        // raised above the new screen.
        owner->showDialogWait("busy", false);
        owner->showDialogOption("sure?");
        log->clear();
        auto players = app->transitionTo("VHRooms", "VHPlayers");
        // The new screen covers the stage with its own content.
        auto cover = kit->picture("backOpaque");
        cover->setWidth(static_cast<float>(app->stageW));
        cover->setHeight(static_cast<float>(app->stageH));
        players->addChild(cover);
        // The names are listed bottom to top, so a later position in this list means drawn above.
        // The list is a copy taken after the switch and does not follow later changes.
        auto names = classicNames();
        auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n); };
        EXPECT_GT(at("VHDialogWait"), at("VHPlayers"));
        EXPECT_GT(at("VHDialogOption"), at("VHDialogWait")) << "in the order they were opened";
        // Besides the order, the question must still work: pressing its button has to reach the
        // owner with true, even though a full screen was opened in between.
        press("btnSubmit");
        EXPECT_EQ(count(owner->name() + ".dialogOptionClosed(true)"), 1u);
    }
}

TEST_F(Switcher, OwnerMaySwitchScreensFromInsideDialogClosed) {
    auto rooms = app->transitionTo("VHLogin", "VHRooms");
    std::static_pointer_cast<RecordingScreen>(rooms)->onDialogClosed = [this](RecordingScreen& s) {
        // An ended screen has no parentVorhast, so this check keeps the hook from switching on
        // behalf of a screen that is already unloaded.
        if (s.parentVorhast) app->transitionTo("VHRooms", "VHPlayers");
    };
    rooms->showDialogInfo("tap me");
    press("VHDialogInfo");
    EXPECT_THAT(classicNames(), ElementsAre("VHPlayers"));
    // The switch started inside the callback leaves VHRooms while its dialog is closing. One entry
    // shows that this does not make the dialog report its closing a second time.
    EXPECT_EQ(count("VHRooms.dialogClosed"), 1u);
    EXPECT_EQ(count("VHPlayers.startAnim"), 1u);
}

TEST_F(Switcher, ASwitchStartedWhileAnotherLeavesHasTheLastWord) {
    // A screen called out to by the leaving steps (the information dialog's
    // owner in dialogClosed, or the screen being left in its unLoad) makes a
    // switch of its own; the switch that was leaving opens nothing then, and
    // one full screen results.
    using Act = std::function<void(Vorhast&)>;
    struct Inner {
        const char* name;
        Act act;
        std::vector<std::string> classic, gpu;
    };
    const Inner inners[] = {
        {"to a classic screen",
         [](Vorhast& v) { v.transitionTo("VHRooms", "VHPlayers"); },
         {"VHPlayers"},
         {}},
        {"to a GPU screen",
         [](Vorhast& v) { v.transitionToEx("VHRooms", "VHDeckEx"); },
         {},
         {"VHDeckEx"}},
        {"a full clear, then a laid-over screen",
         [](Vorhast& v) {
             v.unloadAllScreens();
             v.transitionTo(std::nullopt, "VHLogin");
         },
         {"VHLogin"},
         {}},
    };
    for (bool fromUnLoad : {false, true}) {
        for (bool outerGpu : {false, true}) {
            for (const auto& inner : inners) {
                // Two places to interrupt, two kinds of outer switch and three inner actions make
                // twelve combinations, each on a fresh client.
                SCOPED_TRACE(std::string(fromUnLoad ? "unLoad" : "dialogClosed") + ", " +
                             (outerGpu ? "GPU" : "classic") + " switch, inner " + inner.name);
                startAt(1024, 768);
                auto rooms = std::static_pointer_cast<RecordingScreen>(
                    app->transitionTo("VHLogin", "VHRooms"));
                // Once: the inner switch unloads the same screen again.
                auto once = [this, &inner, done = false](RecordingScreen&) mutable {
                    // exchange sets the flag before the inner action runs, so the nested call into
                    // the same hook returns at once. Setting it afterwards would let the hook call
                    // itself without end.
                    if (std::exchange(done, true)) return;
                    inner.act(*app);
                };
                if (fromUnLoad) {
                    rooms->onUnLoad = once;
                } else {
                    rooms->onDialogClosed = once;
                    // The dialog is needed just for the dialogClosed variant; closing it is the
                    // leaving step that calls the owner.
                    rooms->showDialogInfo("bye");
                }
                log->clear();
                bool opened = outerGpu ? app->transitionToEx("VHRooms", "VHShopEx") != nullptr
                                       : app->transitionTo("VHRooms", "VHKingdom") != nullptr;
                // Frames are run before checking because a GPU screen, whether the inner one or a
                // wrongly kept outer one, would appear only once its context has come.
                runFrames(2);
                EXPECT_FALSE(opened);
                EXPECT_EQ(classicNames(), inner.classic);
                EXPECT_EQ(gpuNames(), inner.gpu);
                // The GPU recorder writes its duelId between the parentheses, empty if none was
                // set, while the classic one writes none. The two names therefore have to be
                // spelled differently.
                EXPECT_EQ(count("VHKingdom.startLoad") + count("VHShopEx.startLoad()"), 0u);
                EXPECT_FALSE(app->waitingScreen());
            }
        }
    }
}

TEST_F(Switcher, AGpuSwitchFromInsideAFullClearLeavesOnlyTheScreenOpenedAfterIt) {
    // A GPU owner hears its confirm dialog close while everything is cleared
    // (the move into a tournament duel) and switches to a GPU screen of its
    // own; the duel the caller lays over next must be the only screen.
    auto deck =
        std::static_pointer_cast<RecordingScreenEx>(app->transitionToEx(std::nullopt, "VHDeckEx"));
    ASSERT_TRUE(deck);
    deck->onDialogOptionClosed = [this, done = false](auto&, bool) mutable {
        // The flag lets the hook act on its first call alone, as the switch it makes leaves the
        // same deck again.
        if (std::exchange(done, true)) return;
        app->transitionToEx("VHDeckEx", "VHShopEx");
    };
    deck->showDialogOption("leave?");
    // During this call the deck hears its dialog close and asks for VHShopEx, which then waits for
    // a context. The duel opened next has to push that waiting shop out; otherwise the shop would
    // start beside it.
    app->unloadAllScreens();
    app->transitionToEx(std::nullopt, "VHDuelEx", true,
                        [](ScreenBase& s) { static_cast<RecordingScreenEx&>(s).duelId = "5"; });
    runFrames(2);
    EXPECT_EQ(gpuNames(), std::vector<std::string>{"VHDuelEx"});
    EXPECT_EQ(count("VHShopEx.startLoad()"), 0u);
    EXPECT_EQ(count("VHDuelEx.startLoad(5)"), 1u);
}

TEST_F(Switcher, GpuSwitchReturnsTheScreenUnstartedAndStartsItWithTheNewContext) {
    app->transitionTo("VHLogin", "VHRooms");
    log->clear();
    auto duel =
        std::static_pointer_cast<RecordingScreenEx>(app->transitionToEx("VHRooms", "VHDuelEx"));
    ASSERT_TRUE(duel);
    // Only the leaving step has run when the call returns. The new screen exists but has not
    // started, which gives the caller time to fill in its fields.
    EXPECT_THAT(*log, ElementsAre("VHRooms.unLoad"));
    EXPECT_TRUE(app->isGpuContextLoading);
    // The caller sets fields after the call; they are in place at the start.
    duel->duelId = "77";
    runFrames(1);
    EXPECT_THAT(*log, ElementsAre("VHRooms.unLoad", "VHDuelEx.startLoad(77)", "VHDuelEx.startAnim",
                                  "VHDuelEx.afterStart"));
    EXPECT_THAT(gpuNames(), ElementsAre("VHDuelEx"));
    // The client's first context does no font reset, so this single entry comes from the layer
    // rebuilt by the switch.
    EXPECT_EQ(std::count(seamLog->begin(), seamLog->end(), "resetFonts"), 1);
}

TEST_F(Switcher, LaidOverGpuScreenStartsBeforeTheCallReturns) {
    auto shop = app->transitionToEx(std::nullopt, "VHShopEx");
    // The context exists already and no layer is rebuilt, so the whole start runs inside the call.
    // Fields set on the returned screen would come too late; the set-up function passed as fourth
    // argument is the way to give them.
    EXPECT_THAT(*log,
                ElementsAre("VHShopEx.startLoad()", "VHShopEx.startAnim", "VHShopEx.afterStart"));
    EXPECT_EQ(shop->parent().get(), app->gpuRoot());
}

TEST_F(Switcher, SecondGpuSwitchBeforeTheContextReplacesTheWaitingScreen) {
    app->transitionTo("VHLogin", "VHRooms");
    auto shop = app->transitionToEx("VHRooms", "VHShopEx");
    // The shop is named as the screen to leave while it is still waiting. As it never started, it
    // is dropped without an unLoad.
    auto deck = app->transitionToEx("VHShopEx", "VHDeckEx");
    runFrames(2);
    EXPECT_THAT(gpuNames(), ElementsAre("VHDeckEx"));
    EXPECT_EQ(count("VHShopEx.startLoad()"), 0u);
    EXPECT_EQ(count("VHShopEx.unLoad"), 0u);
    EXPECT_EQ(count("VHDeckEx.startLoad()"), 1u);
}

TEST_F(Switcher, TournamentDuelGetsItsIdBeforeItStarts) {
    // The move into a tournament duel: everything is unloaded and the duel is
    // laid over with its id given between its building and its start.
    auto openDuel = [this](const std::string& id) {
        app->unloadAllScreens();
        // The set-up function runs after the screen is built and before it starts. The id is
        // captured by value, so it stays valid even if the call is finished before the screen
        // starts.
        return app->transitionToEx(std::nullopt, "VHDuelEx", true, [id](ScreenBase& s) {
            static_cast<RecordingScreenEx&>(s).duelId = id;
        });
    };
    open("VHRooms");
    log->clear();
    openDuel("11");
    EXPECT_GT(indexOf(*log, "VHDuelEx.startLoad(11)"), indexOf(*log, "VHRooms.unLoad"));

    // The same move while a switch still waits for its new context: the
    // waiting shop is dropped (never started), the duel joins the new layer
    // with its id and is the one screen there.
    app->transitionToEx("VHDuelEx", "VHShopEx");
    log->clear();
    auto duel = openDuel("12");
    ASSERT_TRUE(duel);
    // The log stays empty because the shop was never started and so is not unloaded, and the duel
    // must wait for the same pending context.
    EXPECT_TRUE(log->empty());
    runFrames(1);
    EXPECT_THAT(*log,
                ElementsAre("VHDuelEx.startLoad(12)", "VHDuelEx.startAnim", "VHDuelEx.afterStart"));
    EXPECT_THAT(gpuNames(), ElementsAre("VHDuelEx"));
    EXPECT_EQ(duel->parent().get(), app->gpuRoot());
}

TEST_F(Switcher, GpuPopUpLaidOverWhileAContextIsPendingIsPlacedAboveTheWaitingScreen) {
    app->transitionTo("VHLogin", "VHRooms");
    app->transitionToEx("VHRooms", "VHMachViewEx");
    // Laid over during the rebuild, the pop-up must not take the waiting screen's slot; both start
    // with the context, the waiting one first and thus below.
    auto duel = app->transitionToEx(std::nullopt, "VHDuelEx");
    EXPECT_TRUE(app->waitingScreen()) << "the waiting screen keeps its slot";
    runFrames(1);
    EXPECT_THAT(gpuNames(), ElementsAre("VHMachViewEx", "VHDuelEx"));
}

TEST_F(Switcher, AGpuPopUpGoesWithTheLayerItWasLaidOnWhetherPlacedOrStillWaiting) {
    for (bool placed : {true, false}) {
        SCOPED_TRACE(placed ? "placed" : "waiting for the context");
        startAt(1024, 768);
        app->transitionTo("VHLogin", "VHRooms");
        app->transitionToEx("VHRooms", "VHShopEx");
        // One frame is the difference between the two cases: with it the context has come and the
        // pop-up is put on the layer at once; without it the pop-up is queued behind the waiting
        // shop.
        if (placed) runFrames(1);
        app->transitionToEx(std::nullopt, "VHMachViewEx");
        // A switch away from the shop rebuilds the layer the pop-up was on.
        app->transitionToEx("VHShopEx", "VHDeckEx");
        runFrames(1);
        EXPECT_THAT(gpuNames(), ElementsAre("VHDeckEx"));
    }
}

TEST_F(Switcher, AStartThatRebuildsOrClearsTheLayerLeavesTheLaidOverScreensSafe) {
    // The waiting duel starts with the new context while a bracket laid over
    // during the rebuild waits to be placed above it; the duel's start then
    // switches on (a new rebuild) or clears every screen. Either way the
    // bracket goes with the duel's layer, as it would have once placed, and
    // never starts on a root that is gone.
    struct Case {
        const char* name;
        std::function<void(Vorhast&)> duelStart;
        std::vector<std::string> finally;
    };
    const Case cases[] = {
        {"switch to another GPU screen",
         [](Vorhast& v) { v.transitionToEx("VHDuelEx", "VHShopEx"); },
         {"VHShopEx"}},
        {"clear every screen", [](Vorhast& v) { v.unloadAllScreens(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAt(1024, 768);
        app->transitionTo("VHLogin", "VHRooms");
        app->transitionToEx("VHRooms", "VHDuelEx", true, [this, &c](ScreenBase& s) {
            // The action is hung on the duel's startLoad, so it runs in the middle of placing the
            // waiting screens, while the bracket is still in the queue.
            static_cast<RecordingScreenEx&>(s).onStartLoad = [this, &c](auto&) {
                c.duelStart(*app);
            };
        });
        app->transitionToEx(std::nullopt, "VHMachViewEx");
        // The first frame brings the duel's context and runs its start. The second is for the case
        // that switches on, whose shop needs a context of its own.
        runFrames(2);
        EXPECT_EQ(gpuNames(), c.finally);
        EXPECT_EQ(count("VHMachViewEx.startLoad()"), 0u);
        EXPECT_EQ(count("VHDuelEx.startAnim"), 0u) << "the duel was unloaded by its own start";
    }
}

TEST_F(Switcher, AScreenUnloadedWhileItStartsIsNotBuiltFurther) {
    // Each screen leaves itself from its own startLoad.
    factory.addClassic("VHFriends", [log = log](Vorhast& v) {
        auto s = std::make_shared<RecordingScreen>(&v, ScreenLayer::Classic, log);
        s->onStartLoad = [](RecordingScreen& self) {
            self.parentVorhast->transitionTo("VHFriends", "VHPlayers");
        };
        return s;
    });
    startAt(1024, 768);
    app->transitionTo("VHLogin", "VHFriends");
    app->transitionToEx(std::nullopt, "VHShopEx", true, [](ScreenBase& s) {
        static_cast<RecordingScreenEx&>(s).onStartLoad = [](auto& self) {
            self.parentVorhast->transitionTo("VHShopEx", "VHRooms");
        };
    });
    // After startLoad returns, the opening has to check whether the screen is still loaded. Going
    // on with startAnim or afterStart would run them on a screen that has left.
    EXPECT_EQ(count("VHFriends.startAnim"), 0u);
    EXPECT_EQ(count("VHShopEx.startAnim"), 0u);
    EXPECT_EQ(count("VHShopEx.afterStart"), 0u);
    EXPECT_EQ(count("VHPlayers.startAnim"), 1u);
    EXPECT_EQ(count("VHRooms.startAnim"), 1u);
    // The second switch names just VHShopEx as the screen to leave, so VHPlayers stays and VHRooms
    // is put above it.
    EXPECT_THAT(classicNames(), ElementsAre("VHPlayers", "VHRooms"));
}

TEST_F(Switcher, GpuScreensLeftOnTheOldLayerEndWithIt) {
    app->transitionTo("VHLogin", "VHRooms");
    app->transitionToEx("VHRooms", "VHShopEx");
    runFrames(1);
    auto popUp = openEx("VHMachViewEx");
    app->setActualListenerEx(popUp);
    // One its opener already ended but left in the layer ends only once.
    openEx("VHDuelEx")->unLoad();
    log->clear();
    app->transitionToEx("VHShopEx", "VHDeckEx");
    // The named screen ends first, then the others that were on the layer being thrown away.
    EXPECT_THAT(*log, ElementsAre("VHShopEx.unLoad", "VHMachViewEx.unLoad"));
    EXPECT_EQ(popUp->parentVorhast, nullptr);
    // The pop-up was the listener, so this reply checks that an ended screen no longer receives
    // data, although the test itself still holds it.
    deliver("rc,match.getinfo,rc=true&");
    runFrames(1);
    EXPECT_EQ(count("VHMachViewEx.dataReceived(match.getinfo)"), 0u);
    EXPECT_THAT(gpuNames(), ElementsAre("VHDeckEx"));
}

TEST_F(Switcher, AScreenWhoseUnloadFailsStillEndsAndHearsNoMoreReplies) {
    // The generic parameter lets the same function serve the classic and the GPU recorder, whose
    // hooks take different types.
    auto fail = [](auto&) { throw std::runtime_error("unLoad failed"); };
    for (bool gpu : {false, true}) {
        SCOPED_TRACE(gpu ? "GPU screen" : "classic screen");
        startAt(1024, 768);
        std::shared_ptr<DisplayObject> left;
        const char* name = gpu ? "VHShopEx" : "VHRooms";
        if (gpu) {
            auto shop = openEx(name);
            shop->onUnLoad = fail;
            app->setActualListenerEx(shop);
            left = shop;
        } else {
            auto rooms = open(name);
            rooms->onUnLoad = fail;
            app->setActualListener(rooms);
            left = rooms;
        }
        // The exception must stop inside the switch: nothing here catches it, so one that came
        // through would fail the test.
        app->transitionTo(name, "VHPlayers");
        // Cleared after the switch, so an empty log means the reply reached neither the failed
        // screen nor anyone else.
        log->clear();
        deliver("rc,player.getplayerinfo,rc=true&");
        EXPECT_TRUE(log->empty());
        EXPECT_FALSE(left->parent());
        bool unloaded = gpu ? std::static_pointer_cast<ScreenBase>(left)->isUnloaded
                            : std::static_pointer_cast<ScreenBase>(left)->isUnloaded;
        EXPECT_TRUE(unloaded);
    }
}

TEST_F(Switcher, APackageReachesOneScreenEvenWhenItsListenerHandsOverTheRole) {
    auto rooms = open("VHRooms");
    app->setActualListener(rooms);
    // The hook changes the listener while a package is being handed out. If the receiver were
    // looked up again afterwards, the GPU screen would be given the same package.
    rooms->onData = [this](RecordingScreen&) {
        // The hub opens a GPU pop-up that registers itself as it starts.
        app->transitionToEx(std::nullopt, "VHShopEx", true, [](ScreenBase& s) {
            static_cast<RecordingScreenEx&>(s).onStartLoad = [](auto& self) {
                self.parentVorhast->setActualListenerEx(
                    std::static_pointer_cast<ScreenBase>(self.shared_from_this()));
            };
        });
    };
    deliver("rc,shop.getpacks,rc=true&");
    EXPECT_EQ(count("VHRooms.dataReceived(shop.getpacks)"), 1u);
    EXPECT_EQ(count("VHShopEx.dataReceived(shop.getpacks)"), 0u);
    // Without this the hook would still be in place on VHRooms; with it gone, the second package
    // can only show who the listener is now.
    rooms->onData = nullptr;
    deliver("rc,shop.buy,rc=true&");
    EXPECT_EQ(count("VHShopEx.dataReceived(shop.buy)"), 1u)
        << "the next one goes to the new listener";
}

TEST_F(Switcher, UnloadScreenTakesOutAtMostThreeAndNeverAGpuScreen) {
    for (int i = 0; i < 4; ++i) open("VHNews");
    app->transitionToEx(std::nullopt, "VHShopEx");
    log->clear();
    // Four were opened and one remains, so a call removes three at most. The screens are taken out
    // without unLoad, unlike with unloadPreviousVHScreen, and a GPU screen's name has no effect.
    app->unloadScreen("VHNews");
    app->unloadScreen("VHShopEx");
    auto names = classicNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHNews"), 1);
    EXPECT_TRUE(log->empty()) << "no unLoad runs";
    EXPECT_THAT(gpuNames(), ElementsAre("VHShopEx"));
}

TEST_F(Switcher, UnloadPreviousUnloadsAtMostTen) {
    for (int i = 0; i < 11; ++i) open("VHNews");
    log->clear();
    app->unloadPreviousVHScreen("VHNews");
    // Eleven are open, so the limit of ten is hit and one stays open. Unlike unloadScreen, this
    // calls unLoad on those it removes.
    EXPECT_EQ(count("VHNews.unLoad"), 10u);
    auto names = classicNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "VHNews"), 1);
}

TEST_F(Switcher, UnloadAllKeepsChatPanelsAndForeignChildren) {
    open("VHRooms");
    app->initializeSimpleChat();
    open("VHChat");
    open("VHChatBallon");
    auto marker = std::make_shared<Container>();
    marker->setName("notAScreen");
    app->classicScreens().addChild(marker);
    // A plain container with a screen-like name: the clear must leave it, so a name that begins
    // with VH is not enough to count as a screen.
    auto impostor = std::make_shared<Container>();
    impostor->setName("VHImpostor");
    app->classicScreens().addChild(impostor);
    app->transitionToEx(std::nullopt, "VHShopEx");
    log->clear();
    app->unloadAllScreens();
    // The compact chat was raised above everything by the last opening.
    EXPECT_THAT(classicNames(),
                ElementsAre("VHChat", "VHChatBallon", "notAScreen", "VHImpostor", "VHSimpleChat"));
    EXPECT_TRUE(gpuNames().empty());
}

TEST_F(Switcher, AConfirmDialogAnswersFalseWhenClearedAndNeverCallsAnOwnerThatEnded) {
    // unloadAllScreens unloads the classic layer bottom to top, then the GPU
    // layer: a GPU owner is still loaded when its dialog goes and hears the
    // refusal; a classic owner below its dialog has already ended.
    struct Case {
        bool gpuOwner;
        size_t told;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.gpuOwner ? "GPU owner" : "classic owner");
        if (c.gpuOwner) {
            openEx("VHShopEx")->showDialogOption("leave?");
        } else {
            open("VHRooms")->showDialogOption("leave?");
        }
        log->clear();
        // With the GPU owner the dialog goes first and answers false once. With VHRooms the owner
        // lies below its dialog, ends first, and the count stays at 0.
        app->unloadAllScreens();
        const char* owner = c.gpuOwner ? "VHShopEx" : "VHRooms";
        EXPECT_EQ(count(std::string(owner) + ".dialogOptionClosed(false)"), c.told);
        EXPECT_EQ(count(std::string(owner) + ".unLoad"), 1u);
    }

    // An owner that ends by itself takes its dialog with it, and is not
    // called by it on the way.
    auto rooms = open("VHRooms");
    rooms->showDialogInfo("still here");
    // The sound is a second trace of the call: it would be played if the dialog called its owner
    // while that still had its application.
    rooms->onDialogClosed = [](RecordingScreen& s) { s.parentVorhast->playSound("reached"); };
    log->clear();
    rooms->unLoad();
    EXPECT_FALSE(app->getPreviousVHScreen("VHDialogInfo"));
    EXPECT_THAT(*log, ElementsAre("VHRooms.unLoad"));
    EXPECT_EQ(sounds("reached"), 0u);
}

TEST_F(Switcher, SideBarsOnlyOnAClassicScreenThatReplacedAnother) {
    // 1000 x 500: 100-pixel margins.
    startClient(1000, 500);
    reachFirstContext();
    auto bars = [](const Container& s) {
        return s.childByName("lBlack") != nullptr && s.childByName("rBlack") != nullptr;
    };
    auto laid = app->transitionTo(std::nullopt, "VHNews");
    EXPECT_FALSE(bars(*laid));
    auto rooms = app->transitionTo("VHLogin", "VHRooms");
    ASSERT_TRUE(bars(*rooms));
    auto l = rooms->childByName("lBlack");
    auto r = rooms->childByName("rBlack");
    // Positions are relative to the screen, which itself stands at 100 on the stage. So -100 is
    // the stage's left edge, and 800 is 900 on the stage, where the right margin begins.
    EXPECT_FLOAT_EQ(l->x(), -100);
    EXPECT_FLOAT_EQ(r->x(), 800);
    EXPECT_FLOAT_EQ(l->width(), 100);
    EXPECT_FLOAT_EQ(r->height(), 500);
    // The left bar is the very last child, so it is added after the right one and after the
    // screen's own content.
    EXPECT_EQ(rooms->childAt(rooms->numChildren() - 1), l) << "bars are the topmost children";
    auto shop = app->transitionToEx("VHRooms", "VHShopEx");
    runFrames(1);
    EXPECT_FALSE(bars(*shop));

    // No margins, no bars.
    startClient(1024, 768);
    reachFirstContext();
    EXPECT_FALSE(bars(*app->transitionTo("VHLogin", "VHRooms")));
}

TEST_F(Switcher, SideBarsCoverTheMarginsWhereverTheScreenStands) {
    // A centred pop-up that replaced another stands off the origin; its
    // bars still cover the two margins of the stage and nothing else.
    factory.addClassic("VHPlayers", [log = log](Vorhast& v) {
        auto s = std::make_shared<RecordingScreen>(&v, ScreenLayer::Classic, log);
        // The position is set in startLoad, so the bars have to be placed after it. With the layer
        // at 100 the screen's origin is at 250 on the stage; the left bar then needs -250 and the
        // right one 650 in the screen's own coordinates.
        s->onStartLoad = [](RecordingScreen& self) { self.setPosition(150, 40); };
        return s;
    });
    startClient(1000, 500);
    reachFirstContext();
    app->transitionTo("VHLogin", "VHRooms");
    auto popUp = app->transitionTo("VHRooms", "VHPlayers");
    ASSERT_TRUE(popUp);
    ASSERT_FLOAT_EQ(popUp->x(), 150);
    // Measured on the stage and not in the screen, so the expected values are simply the two
    // margins: 0 to 100 and 900 to 1000.
    Rect l = popUp->childByName("lBlack")->bounds(stage.get());
    Rect r = popUp->childByName("rBlack")->bounds(stage.get());
    EXPECT_FLOAT_EQ(l.x, 0);
    EXPECT_FLOAT_EQ(l.y, 0);
    EXPECT_FLOAT_EQ(l.width, 100);
    EXPECT_FLOAT_EQ(l.height, 500);
    EXPECT_FLOAT_EQ(r.x, 900);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 500);
}

TEST_F(Switcher, LastListenerWinsAcrossLayers) {
    auto rooms = open("VHRooms");
    auto shop = app->transitionToEx(std::nullopt, "VHShopEx");
    // Setting a listener in one layer empties the slot of the other, so at most one of the two
    // getters returns a screen after these calls.
    app->setActualListener(rooms);
    app->setActualListenerEx(shop);
    EXPECT_EQ(app->getActualListener(), nullptr);
    EXPECT_EQ(app->getActualListenerEx(), shop);
    EXPECT_EQ(Vorhast::fetchParentVorhastFromCR(), app.get());
    app->setActualListener(rooms);
    EXPECT_EQ(app->getActualListenerEx(), nullptr);
    // The listener goes back to an earlier one still open; with none, the
    // ended one keeps the slot and knows no application.
    shop->unLoad();
    EXPECT_EQ(app->getActualListener(), rooms);
    rooms->unLoad();
    EXPECT_EQ(Vorhast::fetchParentVorhastFromCR(), nullptr);
}

TEST_F(Switcher, ApplicationIsFoundThroughTheListenerThenTheHubThenTheChatPanel) {
    struct Case {
        const char* name;
        std::vector<const char*> opened;  // classic screens, bottom to top
        const char* listener;             // classic listener, or null
        bool gpuListener;
        bool listenerUnloaded;
        bool found;
    };
    const Case cases[] = {
        {"GPU listener", {}, nullptr, true, false, true},
        {"classic listener", {"VHNews"}, "VHNews", false, false, true},
        {"no listener, the hub is shown", {"VHRooms"}, nullptr, false, false, true},
        {"no listener, only the chat panel", {"VHNews", "VHChat"}, nullptr, false, false, true},
        {"no listener and neither of them", {"VHNews"}, nullptr, false, false, false},
        {"an unloaded listener hides the hub", {"VHRooms", "VHNews"}, "VHNews", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAt(1024, 768);
        for (auto name : c.opened) {
            auto s = open(name);
            // The names are compared as string views; comparing two const char pointers would
            // compare addresses and not the text.
            if (c.listener && std::string_view(c.listener) == name) app->setActualListener(s);
        }
        if (c.gpuListener) app->setActualListenerEx(openEx("VHShopEx"));
        // In the last case the ended listener has no earlier one to hand back to, so it keeps the
        // slot. The search stops at it and finds nothing, although VHRooms is open.
        if (c.listenerUnloaded) app->getActualListener()->unLoad();
        EXPECT_EQ(app->getParentVorhastFromLocal(), c.found ? app.get() : nullptr);
    }
}

TEST_F(Switcher, LostContextRestoredWithNothingWaitingResetsOnlyFontsAndRoot) {
    auto shop = app->transitionToEx(std::nullopt, "VHShopEx");
    log->clear();
    seamLog->clear();
    gpu->loseContext();
    runFrames(2);  // the layer notices, asks again, and the context is back
    // No flush and no reclaimMemory may appear here: the screen on the layer goes on living and is
    // not started again, as the empty log shows.
    EXPECT_THAT(*seamLog, ElementsAre("resetFonts"));
    EXPECT_TRUE(log->empty());
    EXPECT_THAT(gpuNames(), ElementsAre("VHShopEx"));
}

TEST_F(Switcher, OnlyASwitchThatLeavesAScreenStopsTheGpuClockItWasGiven) {
    // The client is given one clock, the GPU layer's (`anim` here); the
    // classic layer's belongs to the running binary and never reaches it.
    // Tweens, delayed calls and attached emitters on the given clock all go
    // with a switch that leaves a screen, and run on through openings laid
    // over.
    struct Emitter : Animatable {
        void advanceTime(double seconds) override { ran += seconds; }
        double ran = 0;
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        bool stops;
    };
    const Case cases[] = {
        {"classic screen laid over", [this] { app->transitionTo(std::nullopt, "VHNews"); }, false},
        {"GPU screen laid over", [this] { app->transitionToEx(std::nullopt, "VHDeckEx"); }, false},
        {"switch to a classic screen", [this] { app->transitionTo("VHShopEx", "VHRooms"); }, true},
        {"switch to a GPU screen", [this] { app->transitionToEx("VHShopEx", "VHDeckEx"); }, true},
        {"switch keeping the caches",
         [this] { app->transitionTo("VHKingdom", "VHKingdom", false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAt(1024, 768);
        app->transitionToEx(std::nullopt, "VHShopEx");
        auto target = std::make_shared<Container>();
        bool called = false;
        auto emitter = std::make_shared<Emitter>();
        anim->tween(target, 1.0)->animate(TweenProp::X, 100);
        anim->delayCall([&] { called = true; }, 0.5);
        anim->attach(emitter);
        c.open();
        // These frames have to outlast the one-second tween, so that it reaches 100 where the
        // clock ran on. The emitter is asked for more than 0.9 seconds, which leaves room for
        // rounding.
        runFrames(31);
        EXPECT_FLOAT_EQ(target->x(), c.stops ? 0 : 100);
        EXPECT_EQ(called, !c.stops);
        EXPECT_EQ(emitter->ran > 0.9, !c.stops);
        // An emitter has no end of its own, so it is still attached after an opening laid over. It
        // disappears just when the switch clears the clock.
        EXPECT_EQ(anim->contains(emitter.get()), !c.stops);
    }
}

TEST_F(Switcher, RepliesAndConnectionFailuresReachOnlyTheLoadedListener) {
    auto rooms = open("VHRooms");
    auto shop = openEx("VHShopEx");
    const std::string reply = "rc,player.getplayerinfo,rc=true&";
    connectWorld();
    log->clear();
    app->notifyOnError = true;
    app->setActualListener(rooms);
    deliver(reply);
    app->sockectErr();
    app->setActualListenerEx(shop);
    deliver(reply);
    app->sockectErr();
    shop->unLoad();
    deliver(reply);
    // The ended listener hears nothing: the one before it has the slot back.
    EXPECT_THAT(*log, ElementsAre("VHRooms.dataReceived(player.getplayerinfo)",
                                  "VHRooms.notifyConnectionError",
                                  "VHShopEx.dataReceived(player.getplayerinfo)", "VHShopEx.unLoad",
                                  "VHRooms.dataReceived(player.getplayerinfo)"));
    // With the last listener ended too, the reply must leave no trace, so the final entry of the
    // log is still that unLoad.
    rooms->unLoad();
    deliver(reply);
    EXPECT_EQ(log->back(), "VHRooms.unLoad");
}

TEST_F(Switcher, ResetLeavesOnlyTheLoginScreenWithTheResetMessage) {
    open("VHRooms");
    open("VHSimpleChat");
    openEx("VHShopEx");
    app->resetToInitalStatus();
    // The compact chat goes as well, although unloadAllScreens spares it. The message is opened
    // after the login screen and lies above it.
    EXPECT_THAT(classicNames(), ElementsAre("VHLogin", "VHDialogInfo"));
    EXPECT_TRUE(gpuNames().empty());
    EXPECT_EQ(classic<VHStockDialog>("VHDialogInfo")->msgLabel->text(),
              VHLocale::getNlsString("MSG_CONNECTRESETED"));
}

TEST_F(Switcher, ServerTextReachesTheListenerAndRequestsAreReadBack) {
    auto rooms = open("VHRooms");
    app->setActualListener(rooms);
    connectWorld("SID7");
    app->sendRequest("world.ping", "");
    // The line carries its data in quotes, where the commas do not split it, and ends with "@#@".
    // What the listener gets is the command name and the data.
    serverSends("rc,player.getplayerinfo,x,y,\"rc=true&\"@#@");
    // The request repeats the session id given to connectWorld in its third place; empty
    // parameters are sent as a pair of quotes.
    EXPECT_THAT(requests(), ElementsAre("exec,world.ping,SID7,NONE,\"\""));
    EXPECT_EQ(count("VHRooms.dataReceived(player.getplayerinfo)"), 1u);
}

TEST_F(Switcher, TypingGoesIntoTheNamedField) {
    auto rooms = open("VHRooms");
    auto field = std::make_shared<InputField>(std::make_shared<TrueTypeFonts>());
    field->setName("txtNick");
    rooms->addChild(field);
    type("txtNick", "Hero");
    EXPECT_EQ(field->inputText(), "Hero");
}

TEST_F(Switcher, LoadingIndicatorOnlyInBuildsThatHaveIt) {
    int pending = 2;
    for (bool withIndicator : {false, true}) {
        SCOPED_TRACE(withIndicator);
        BuildSettings flags;
        flags.showLoadingScreen = withIndicator;
        startAt(1024, 768, flags);
        auto rooms = open("VHRooms");
        app->setActualListener(rooms);
        Vorhast::reportImagesPending(pending);
        // Reporting the same number twice must not add a second indicator, so the count below is 1
        // and not 2.
        Vorhast::reportImagesPending(pending);
        auto names = classicNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "VHLoading"), withIndicator ? 1 : 0);
        Vorhast::reportImagesPending(0);
        EXPECT_FALSE(app->getPreviousVHScreen("VHLoading"));
    }
}

TEST_F(Switcher, LoadingIndicatorFollowsOpeningsWhilePicturesLoad) {
    BuildSettings flags;
    flags.showLoadingScreen = true;
    startAt(1024, 768, flags);
    // The number is read when a screen is opened: changing it here does nothing until the next
    // opening, which then shows the indicator or, at 0, takes it away.
    caches->pending = 3;
    app->transitionTo("VHLogin", "VHRooms");
    EXPECT_THAT(classicNames(), ElementsAre("VHRooms", "VHLoading"));
    // The news leaves the indicator where it is.
    open("VHNews");
    EXPECT_THAT(classicNames(), ElementsAre("VHRooms", "VHLoading", "VHNews"));
    caches->pending = 0;
    open("VHPJView");
    EXPECT_THAT(classicNames(), ElementsAre("VHRooms", "VHNews", "VHPJView"));
}

}  // namespace
}  // namespace vh::test
