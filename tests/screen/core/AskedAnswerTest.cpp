#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreScreenFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A screen that names the handler of its answers and fills a table with a
// row for one event, recording what each heard.
class Asker : public ScreenBase {
  public:
    Asker(Vorhast* app, std::shared_ptr<CallLog> log)
        : ScreenBase(app, ScreenLayer::Classic), log_(std::move(log)) {
        replies.on(
            "duel.evt.kick", [this](const APIPackage&) { note("row(duel.evt.kick)"); },
            ReplyTable::Form::Pushed);
    }
    void answered(const APIPackage& p) { note("answered(" + p.rule().value_or("") + ")"); }

  private:
    void note(const std::string& what) { log_->push_back("Asker." + what); }
    std::shared_ptr<CallLog> log_;
};

class AskedAnswers : public CoreScreens {
  protected:
    void SetUp() override {
        CoreScreens::SetUp();
        asker = std::make_shared<Asker>(app.get(), log);
        rooms = open("VHRooms");
        connectWorld();
        log->clear();
    }
    void ask(const std::string& rule) { app->ask(rule, "", asker, &Asker::answered); }

    std::shared_ptr<Asker> asker;
    std::shared_ptr<RecordingScreen> rooms;
};

TEST_F(AskedAnswers, AnAnswerReachesItsAskerWhileAnotherScreenListens) {
    app->setActualListener(rooms);
    ask("duel.join");
    // The same rule asked by nobody in particular still reaches the listener,
    // in the order the requests went out.
    app->sendRequest("duel.join", "");
    deliver("rc,duel.join,rc=true&");
    deliver("rc,duel.join,rc=true&");
    EXPECT_THAT(*log, ElementsAre("Asker.answered(duel.join)", "VHRooms.dataReceived(duel.join)"));
}

TEST_F(AskedAnswers, AnAnswerNeedsNoListenerToReachItsAsker) {
    app->setActualListener(nullptr);
    ask("duel.join");
    deliver("rc,duel.join,rc=true&");
    EXPECT_THAT(*log, ElementsAre("Asker.answered(duel.join)"));
}

TEST_F(AskedAnswers, AGoneUnloadedOrRefetchedAskerHearsNothingAndNorDoesTheListener) {
    enum class After { Gone, Unloaded, Refetched };
    struct Case {
        const char* name;
        After after;
    };
    const Case cases[] = {
        {"gone", After::Gone},
        {"unloaded", After::Unloaded},
        {"refetched", After::Refetched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asker = std::make_shared<Asker>(app.get(), log);
        app->setActualListener(rooms);
        ask("duel.join");
        switch (c.after) {
            case After::Gone:
                asker.reset();
                break;
            case After::Unloaded:
                asker->unLoad();
                break;
            case After::Refetched:
                app->markStale("duel.join", asker);
                break;
        }
        log->clear();
        deliver("rc,duel.join,rc=true&");
        EXPECT_THAT(*log, IsEmpty());
        // The answer took its request: the next one of the rule is the
        // listener's.
        app->sendRequest("duel.join", "");
        deliver("rc,duel.join,rc=true&");
        EXPECT_THAT(*log, ElementsAre("VHRooms.dataReceived(duel.join)"));
    }
}

TEST_F(AskedAnswers, ThePushedEventReachesTheListenersRowAndNothingElseReachesIt) {
    app->setActualListener(asker);
    deliver("exec,duel.evt.kick,0,0,\"kicked_nick=Hero&\"");
    // A rule without a row, the row's rule in another form, and an answer
    // of the row's rule that nobody asked for are not acted on.
    deliver("exec,duel.evt.unknown,0,0,\"a=1&\"");
    deliver("rc,duel.evt.kick,rc=true&");
    EXPECT_THAT(*log, ElementsAre("Asker.row(duel.evt.kick)"));
}

}  // namespace
}  // namespace vh::test
