/*
 * Checks how answers on one connection are paired with the requests that caused them. A request is
 * recorded under its rule with a tag of owner, purpose and perhaps a handler; a package given to
 * takeAnswer or deliver then takes the oldest open request of its rule. Pairing depends on order
 * alone, so a request that went stale or lost its owner must keep its place, or later answers
 * would slide onto the wrong requests. deliver also keeps the match known to listeners for as long
 * as the returned object lives.
 */
#include "core/AnswerLedger.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vh {
namespace {

APIPackage answer(const std::string& rule) {
    // The leading "rc" makes this an answer, and the second field names the rule it is paired by.
    return APIPackage("rc," + rule + ",0,0,\"rc=true&\"");
}

APIPackage event(const std::string& rule) {
    // An "exec" package can carry the same rule as a request, but it is an event and must leave
    // that request open.
    return APIPackage("exec," + rule + ",0,0,\"a=1&\"");
}

APIPackage collection(const std::string& rule) {
    // The last header field is the total, here 1, and one row follows. The answer is therefore
    // complete with this package, and the next one of the rule starts a new pairing.
    return APIPackage("col," + rule + ",0,0,0,0,1@@@0,0,0,0,0,0,\"x\"@@@");
}

// Two screens that send requests, and the ledger of one connection.
struct AnswerLedgerTest : ::testing::Test {
    AnswerLedger ledger;
    // Plain numbers can play the screens because an owner is told apart by the shared object
    // itself; the values 1 and 2 are not looked at.
    std::shared_ptr<int> list = std::make_shared<int>(1);
    std::shared_ptr<int> chat = std::make_shared<int>(2);

    // The purposes of the requests the answers were paired with, in order;
    // "-" for an answer left unpaired.
    std::vector<std::string> purposesOf(const std::vector<APIPackage>& packages) {
        std::vector<std::string> out;
        for (const auto& p : packages) {
            // Taking an answer uses up the request it is paired with, so calling this helper
            // changes the ledger and the order of the packages matters.
            auto m = ledger.takeAnswer(p);
            out.push_back(m ? m->tag.purpose : "-");
        }
        return out;
    }
};

using Purposes = std::vector<std::string>;

TEST_F(AnswerLedgerTest, AnswersPairWithTheOldestRequestOfTheirRule) {
    const auto t1 = ledger.recordRequest("duel.getduels", {list, "first"});
    ledger.recordRequest("player.getplayerinfo", {chat, "sheet"});
    const auto t3 = ledger.recordRequest("duel.getduels", {chat, "second"});
    // Tickets grow across rules, not just within one, so they give the order in which requests
    // were made.
    EXPECT_LT(t1, t3);

    auto first = ledger.takeAnswer(answer("duel.getduels"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ticket, t1);
    EXPECT_EQ(first->rule, "duel.getduels");
    // With a purpose, both owner and purpose must fit; without one, the owner is enough.
    EXPECT_TRUE(first->isFor(list, "first"));
    EXPECT_FALSE(first->isFor(chat));
    // Another rule's answer in between takes nothing of this rule.
    EXPECT_EQ(purposesOf({answer("player.getplayerinfo"), collection("duel.getduels")}),
              (Purposes{"sheet", "second"}));
    EXPECT_EQ(ledger.outstanding("duel.getduels"), 0u);
}

TEST_F(AnswerLedgerTest, OnlyAnswersArePaired) {
    struct Case {
        const char* name;
        APIPackage package;
        bool paired;
    };
    // The first two forms use up a request. The others must leave it open even where the rule is
    // the same, since its real answer is still to come.
    const Case cases[] = {
        {"answer", answer("duel.join"), true},
        {"collection", collection("duel.join"), true},
        {"event of the same rule", event("duel.join"), false},
        {"answer without a rule", APIPackage("rc"), false},
        {"text of no known form", APIPackage("duel.join"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A ledger per case keeps a request left open by one case from being paired in the next.
        AnswerLedger fresh;
        fresh.recordRequest("duel.join", {chat, "challenge"});
        EXPECT_EQ(fresh.takeAnswer(c.package).has_value(), c.paired);
        EXPECT_EQ(fresh.outstanding("duel.join"), c.paired ? 0u : 1u);
    }
}

TEST_F(AnswerLedgerTest, AnswersWithNothingOutstandingAreUnpaired) {
    // There is one request and three answers: the first is of another rule, the second takes the
    // request, and the third finds nothing left.
    ledger.recordRequest("cityroom.getcityroomplayers", {chat, "open"});
    EXPECT_EQ(purposesOf({answer("duel.getduels"), answer("cityroom.getcityroomplayers"),
                          answer("cityroom.getcityroomplayers")}),
              (Purposes{"-", "open", "-"}));
    // An extra answer does not use up a request made after it.
    ledger.recordRequest("cityroom.getcityroomplayers", {chat, "again"});
    EXPECT_EQ(purposesOf({answer("cityroom.getcityroomplayers")}), Purposes{"again"});
}

TEST_F(AnswerLedgerTest, StaleRequestsKeepTheirPlaceAndOnlyTheirOwnersAreTouched) {
    ledger.recordRequest("market.getcardsbycost", {list, "old-1"});
    ledger.recordRequest("market.getcardsbycost", {chat, "other"});
    ledger.recordRequest("market.getcardsbycost", {list, "old-2"});
    ledger.recordRequest("market.buyrune", {list, "buy"});
    // This reaches the two open requests of this owner and rule. The one by chat, the one for
    // market.buyrune and the one recorded afterwards stay fresh.
    ledger.markStale("market.getcardsbycost", list);
    ledger.recordRequest("market.getcardsbycost", {list, "new"});

    struct Expected {
        const char* purpose;
        bool stale;
    };
    const Expected expected[] = {
        {"old-1", true}, {"other", false}, {"old-2", true}, {"new", false}};
    // Stale requests still use up their answers in the original order. If they were removed, the
    // answer to "old-1" would be taken for "other".
    for (const auto& e : expected) {
        SCOPED_TRACE(e.purpose);
        auto m = ledger.takeAnswer(answer("market.getcardsbycost"));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->tag.purpose, e.purpose);
        EXPECT_EQ(m->tag.stale, e.stale);
    }
    auto buy = ledger.takeAnswer(answer("market.buyrune"));
    ASSERT_TRUE(buy);
    EXPECT_TRUE(buy->isFor(list, "buy"));
}

TEST_F(AnswerLedgerTest, AStaleAnswerIsForNobody) {
    ledger.recordRequest("market.getcardsbycost", {list, "search"});
    ledger.markStale("market.getcardsbycost", list);
    auto m = ledger.takeAnswer(answer("market.getcardsbycost"));
    // The match is still returned, so the answer is known to be spoken for, but isFor says no even
    // to the owner who asked.
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->isFor(list));
    EXPECT_FALSE(m->isFor(list, "search"));
}

TEST_F(AnswerLedgerTest, ARequestStillWaitingToBeWrittenCanBeMarkedStale) {
    RequestTag mine{list, "refresh"};
    RequestTag theirs{chat, "refresh"};
    // The static form works on a tag that is not in any ledger yet. It changes the tag if the
    // owner fits, and the mark goes along when the request is recorded.
    AnswerLedger::markStale(mine, list);
    AnswerLedger::markStale(theirs, list);
    ledger.recordRequest("clan.rgetclanmembers", mine);
    ledger.recordRequest("clan.rgetclanmembers", theirs);
    EXPECT_FALSE(ledger.takeAnswer(answer("clan.rgetclanmembers"))->isFor(list));
    EXPECT_TRUE(ledger.takeAnswer(answer("clan.rgetclanmembers"))->isFor(chat));
}

TEST_F(AnswerLedgerTest, AGoneOwnerKeepsItsPlaceButOwnsNothing) {
    // A weak pointer is taken while the screen lives, so the ledger can later be asked about an
    // owner that is gone.
    std::weak_ptr<int> goneScreen = list;
    ledger.recordRequest("duel.getduelinfo", {list, "info"});
    ledger.recordRequest("duel.getduelinfo", {chat, "info"});
    // The tag does not keep its owner alive: after this the screen is gone, though its request
    // still waits in first place.
    list.reset();
    auto later = std::make_shared<int>(3);

    auto m = ledger.takeAnswer(answer("duel.getduelinfo"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->tag.purpose, "info");
    EXPECT_FALSE(m->isFor(goneScreen));
    // Neither a screen made afterwards nor an empty owner may be taken for the one that is gone.
    EXPECT_FALSE(m->isFor(later));
    EXPECT_FALSE(m->isFor(RequestOwner{}));
    // The gone screen's answer did not slide onto the next request.
    EXPECT_TRUE(ledger.takeAnswer(answer("duel.getduelinfo"))->isFor(chat));
    // Marking stale for a gone owner touches nobody's requests.
    ledger.recordRequest("duel.getduelinfo", {chat, "info"});
    // A gone owner must not act as a wildcard here, so the request by chat stays fresh.
    ledger.markStale("duel.getduelinfo", goneScreen);
    EXPECT_TRUE(ledger.takeAnswer(answer("duel.getduelinfo"))->isFor(chat));
}

TEST_F(AnswerLedgerTest, ARequestWithoutOwnerIsNobodys) {
    // The tag is optional. The request is still paired, which keeps the order right for others of
    // its rule.
    ledger.recordRequest("world.ping");
    auto m = ledger.takeAnswer(answer("world.ping"));
    ASSERT_TRUE(m);
    // Two missing owners do not count as the same owner, so asking with an empty one gives no.
    EXPECT_FALSE(m->isFor(RequestOwner{}));
    EXPECT_FALSE(m->isFor(list));
}

// A screen with two bases: the tag may be made through one and the question
// asked through another, whose addresses differ.
struct Drawn {
    virtual ~Drawn() = default;
    int layer = 0;
};
// Both bases have a virtual destructor and a field, so each takes up room of its own and a pointer
// to this one differs from a pointer to Drawn.
struct Listening {
    virtual ~Listening() = default;
    int rules = 0;
};
struct TwoBaseScreen : Drawn, Listening {};

TEST_F(AnswerLedgerTest, TheOwnerIsRecognisedThroughAnyOfItsBases) {
    auto screen = std::make_shared<TwoBaseScreen>();
    std::shared_ptr<Listening> asListener = screen;
    std::shared_ptr<Drawn> asDrawn = screen;
    // This is the condition that gives the test its meaning: with equal addresses, a plain pointer
    // comparison would pass as well.
    ASSERT_NE(static_cast<const void*>(asListener.get()), static_cast<const void*>(asDrawn.get()));
    ledger.recordRequest("top.rgetvalues", {asListener, "page"});
    auto m = ledger.takeAnswer(answer("top.rgetvalues"));
    ASSERT_TRUE(m);
    // All three pointers share ownership of one object. The owner has to be recognised by that
    // ownership, as the addresses differ.
    EXPECT_TRUE(m->isFor(asDrawn, "page"));
    EXPECT_TRUE(m->isFor(screen));
}

TEST_F(AnswerLedgerTest, ANewConnectionStartsEmptyAndNeverReusesATicket) {
    const auto before = ledger.recordRequest("duel.getduels", {list, "old"});
    // Clearing drops the open requests but does not restart the ticket numbers, so a ticket kept
    // from the old connection can't be mistaken for a new one.
    ledger.clear();
    EXPECT_EQ(ledger.outstanding("duel.getduels"), 0u);
    // An answer to a request from before the reset finds nothing to pair with.
    EXPECT_FALSE(ledger.takeAnswer(answer("duel.getduels")));
    const auto after = ledger.recordRequest("duel.getduels", {list, "new"});
    EXPECT_GT(after, before);
    EXPECT_EQ(purposesOf({answer("duel.getduels")}), Purposes{"new"});
}

TEST_F(AnswerLedgerTest, ARuleThatIsNeverAnsweredDropsItsOldestRequests) {
    const size_t cap = AnswerLedger::kMaxOutstandingPerRule;
    // This records one more than the limit, with purposes "0" up to the limit itself. The last one
    // pushes out "0", so the first answer is paired with "1".
    for (size_t i = 0; i <= cap; ++i) ledger.recordRequest("world.ping", {list, std::to_string(i)});
    ledger.recordRequest("duel.ping", {list, "duel"});
    EXPECT_EQ(ledger.outstanding("world.ping"), cap);
    // The limit counts per rule, so a rule that fills up does not push out the requests of
    // another.
    EXPECT_EQ(ledger.outstanding("duel.ping"), 1u);

    auto m = ledger.takeAnswer(answer("world.ping"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->tag.purpose, "1");
    // One answer was taken above; these take the rest, from "2" up to the limit, and the one after
    // that finds nothing.
    for (size_t i = 2; i <= cap; ++i) ASSERT_TRUE(ledger.takeAnswer(answer("world.ping")));
    EXPECT_FALSE(ledger.takeAnswer(answer("world.ping")));
    EXPECT_EQ(purposesOf({answer("duel.ping")}), Purposes{"duel"});
}

TEST_F(AnswerLedgerTest, ANamedHandlerRunsOnlyForAFreshAnswerWhileItsOwnerLives) {
    struct Case {
        const char* name;
        bool stale;
        bool ownerGone;
        bool runs;
    };
    // In all three cases the answer is paired and used up; the difference is just whether the
    // handler is called.
    const Case cases[] = {
        {"fresh", false, false, true},
        {"stale", true, false, false},
        {"owner gone", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerLedger fresh;
        auto owner = std::make_shared<int>(3);
        int runs = 0;
        RequestTag tag{owner, "join"};
        tag.handler = [&runs](const APIPackage&) { ++runs; };
        fresh.recordRequest("duel.join", std::move(tag));
        if (c.stale) fresh.markStale("duel.join", owner);
        if (c.ownerGone) owner.reset();
        auto match = fresh.takeAnswer(answer("duel.join"));
        ASSERT_TRUE(match);
        // This holds even for a stale request or a gone owner, so it does not tell whether the
        // handler will run. answer() makes that check itself, and callers can call it in any of
        // these cases.
        EXPECT_TRUE(match->isAsked());
        match->answer(answer("duel.join"));
        EXPECT_EQ(runs, c.runs ? 1 : 0);
    }
}

TEST_F(AnswerLedgerTest, TheHandlerHoldsItsOwnerWhileItRuns) {
    auto owner = std::make_shared<int>(4);
    std::weak_ptr<int> seen = owner;
    RequestTag tag{owner};
    // The owner is captured by reference. A copy of the shared pointer inside the handler would
    // keep the owner alive through its own tag, and the last check would fail.
    tag.handler = [&](const APIPackage&) {
        // The last outside holder lets go inside the call.
        owner.reset();
        // The call holds a strong reference of its own, so a handler may close its own screen and
        // still use it until it returns.
        EXPECT_FALSE(seen.expired());
    };
    ledger.recordRequest("duel.join", std::move(tag));
    auto match = ledger.takeAnswer(answer("duel.join"));
    ASSERT_TRUE(match);
    match->answer(answer("duel.join"));
    // That reference ends with the call: the match still exists here, yet it does not keep the
    // owner alive.
    EXPECT_TRUE(seen.expired());
}

TEST_F(AnswerLedgerTest, TheAnswerBeingDeliveredIsKnownUntilItsDispatchEnds) {
    ledger.recordRequest("duel.createduel", {chat, "challenge"});
    ledger.recordRequest("duel.getduels", {list, "refresh"});
    EXPECT_EQ(ledger.delivering(), nullptr);
    {
        // The returned object has to be kept in a variable. Its lifetime marks the dispatch, and
        // when it is destroyed the match is no longer the current one.
        auto outer = ledger.deliver(answer("duel.createduel"));
        ASSERT_NE(ledger.delivering(), nullptr);
        EXPECT_EQ(outer.match(), ledger.delivering());
        EXPECT_TRUE(ledger.isDeliveringAnswerFor(chat, "challenge"));
        EXPECT_FALSE(ledger.isDeliveringAnswerFor(chat, "create"));
        // The duel list, listening too, is told the answer is not its own.
        EXPECT_FALSE(ledger.isDeliveringAnswerFor(list));
        {
            // Something delivered from inside a dispatch, then the outer
            // match again.
            auto inner = ledger.deliver(answer("duel.getduels"));
            // While the inner delivery lives it is the current one, but the outer object still
            // gives access to its own match.
            EXPECT_TRUE(ledger.isDeliveringAnswerFor(list, "refresh"));
            EXPECT_TRUE(outer.match()->isFor(chat));
        }
        // The end of the inner delivery brings back the outer one instead of leaving none, so
        // later listeners of the outer answer still get a correct reply.
        EXPECT_TRUE(ledger.isDeliveringAnswerFor(chat, "challenge"));
        // A reset during the dispatch does not change what is being handled.
        ledger.clear();
        // The match was taken out of the open requests when the delivery began, so emptying those
        // does not affect it.
        EXPECT_TRUE(ledger.isDeliveringAnswerFor(chat, "challenge"));
    }
    EXPECT_EQ(ledger.delivering(), nullptr);
    EXPECT_FALSE(ledger.isDeliveringAnswerFor(chat));
}

TEST_F(AnswerLedgerTest, EventsAndUnpairedAnswersAreDeliveredWithoutAMatch) {
    ledger.recordRequest("duel.join", {chat, "challenge"});
    {
        auto delivery = ledger.deliver(event("duel.join"));
        // An event has no match, so a screen with an open request of the same rule is not told
        // that its answer has come.
        EXPECT_EQ(delivery.match(), nullptr);
        EXPECT_FALSE(ledger.isDeliveringAnswerFor(chat));
    }
    {
        auto delivery = ledger.deliver(answer("duel.getduels"));
        EXPECT_EQ(ledger.delivering(), nullptr);
    }
    // Neither delivery used up the request, which still waits for its real answer.
    EXPECT_EQ(ledger.outstanding("duel.join"), 1u);
}

// A collection of `rows` rows stating `total` (-1: none).
APIPackage page(const std::string& rule, int total, int rows) {
    // page(rule, 5, 2) gives a header with total 5 followed by the rows "r0" and "r1". A total of
    // -1 is written into the header as it is.
    std::string text = "col," + rule + ",0,0,0,0," + std::to_string(total) + "@@@";
    for (int i = 0; i < rows; ++i) text += "0,0,0,0,0,0,\"r" + std::to_string(i) + "\"@@@";
    return APIPackage(text);
}

// A reply in pages states its total on the first one only: the pages after
// it belong to the same answer until the total is reached, and only then
// does a page answer the next request of the rule.
TEST_F(AnswerLedgerTest, PagesWithoutATotalContinueTheAnswerUnderWay) {
    struct Case {
        const char* what;
        std::vector<APIPackage> pages;
        Purposes paired;
    };
    const std::string rule = "rune.getallreserverunes";
    // In the first case 2 + 2 + 1 rows reach the total of 5, so the fourth page opens the second
    // answer. In the fourth case 29 of 30 rows came; the page stating total 1 ends that answer,
    // takes "second" and completes it at once, so the last page finds nothing. A total of 0 is
    // complete without a row.
    const Case cases[] = {
        {"three pages of one answer, then the next answer",
         {page(rule, 5, 2), page(rule, -1, 2), page(rule, -1, 1), page(rule, 2, 2)},
         {"first", "first", "first", "second"}},
        {"a total reached on the first page",
         {page(rule, 2, 2), page(rule, -1, 1)},
         {"first", "second"}},
        {"a total of 0", {page(rule, 0, 0), page(rule, -1, 1)}, {"first", "second"}},
        {"an answer left short ends when the next one states its total",
         {page(rule, 30, 29), page(rule, 1, 1), page(rule, -1, 1)},
         {"first", "second", "-"}},
        {"no total at all: one page, one answer",
         {page(rule, -1, 3), page(rule, -1, 3)},
         {"first", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerLedger fresh;
        // Two requests wait in each case, so a page paired too early or too late shows up as the
        // wrong purpose.
        fresh.recordRequest(rule, {list, "first"});
        fresh.recordRequest(rule, {list, "second"});
        Purposes got;
        for (const auto& p : c.pages) {
            auto m = fresh.takeAnswer(p);
            got.push_back(m ? m->tag.purpose : "-");
        }
        EXPECT_EQ(got, c.paired);
    }
    // A new connection ends the answer under way as well.
    ledger.recordRequest(rule, {list, "first"});
    // One row of ten has come, so this answer is still under way when the ledger is cleared. A
    // following page without a total must not be added to it.
    ASSERT_TRUE(ledger.takeAnswer(page(rule, 10, 1)));
    ledger.clear();
    EXPECT_FALSE(ledger.takeAnswer(page(rule, -1, 1)));
}

}  // namespace
}  // namespace vh
