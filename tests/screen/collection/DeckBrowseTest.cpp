/*
 * Drives the deck manager through its two card rows, the reserve that is leafed through in pages
 * and the duel deck that is stepped through by focus, and checks what is on the screen and what is
 * sent to the server. A test loads rows of copies, presses arrows, filters or buttons or taps a
 * card, runs frames so that animations and loading can finish, and may then feed in a server
 * answer by hand. Page contents are read back from the views' positions, not from the screen's own
 * index. Reading the sent requests also clears them, so each check sees just those written since
 * the one before.
 */
#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "DeckFixture.h"
#include "core/NeighbourOpeners.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "platform/gpu/GpuButton.h"
#include "screens/common/VHCardInfo.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames enough for the zoom to run to its end in either direction; tests that look at it midway
// run fewer.
constexpr int kZoomFrames = 40;

// What an object and everything inside it would draw, as text: each one's
// kind, name, place, size and look, and a text's words and font.
void describeTree(const DisplayObject& o, std::ostream& out, int depth = 0) {
    // The type name from typeid differs between compilers, which does no harm here: descriptions
    // are compared with others made in the same run, never with stored text.
    out << std::string(static_cast<size_t>(depth), ' ') << typeid(o).name() << " '" << o.name()
        << "' " << o.x() << ',' << o.y() << ' ' << o.width() << 'x' << o.height() << " v"
        << o.visible() << " a" << o.alpha() << (o.colorMatrix() ? " m" : "");
    if (const auto* t = dynamic_cast<const BitmapTextField*>(&o)) {
        out << " \"" << t->text() << "\" " << t->fontName() << ' ' << t->fontSize() << " #"
            << t->color();
    }
    out << '\n';
    if (const auto* c = dynamic_cast<const Container*>(&o)) {
        // Children are written in their drawing order, so two pages with equal parts stacked
        // differently give different text.
        for (const auto& child : c->children()) describeTree(*child, out, depth + 1);
    }
}

// The deck manager with forty definitions of each kind besides the
// fixture's: powers Pn, creatures Kn and objects Qn.
class DeckBrowse : public Deck {
  protected:
    void SetUp() override {
        // The definitions go in before the base set-up runs, so they are already there for
        // anything it does with them.
        for (int i = 0; i < 40; ++i) {
            const std::string n = std::to_string(i);
            // Only the powers are padded to two digits, P00 to P39, so that their text order is
            // also their number order. The others run K0, K1 up to K39, where K10 sorts before K2
            // as text. codes() has to spell them the same way.
            views->add("P" + std::string(i < 10 ? "0" : "") + n,
                       {{"TYPE", "2"}, {"IMGNAME", "p.jpg"}});
            views->add("K" + n, {{"TYPE", "3"}, {"IMGNAME", "c.jpg"}});
            views->add("Q" + n, {{"TYPE", "4"}, {"IMGNAME", "o.jpg"}});
        }
        Deck::SetUp();
    }
    // One reserve copy of each code, ids from `first`.
    static std::vector<std::string> oneEach(const std::vector<std::string>& codes,
                                            int first = 100) {
        std::vector<std::string> rows;
        // A row is the copy's id, its definition, the bag and the new mark. With the default first
        // id, K0 and K1 become "100,K0,46,0" and "101,K1,46,0"; 46 is the reserve's bag, and the
        // final 0 means not new.
        for (const auto& c : codes) rows.push_back(std::to_string(first++) + "," + c + ",46,0");
        return rows;
    }
    static std::vector<std::string> codes(const char* prefix, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            // Pads as the set-up does: the eleven codes for P end in P09 and P10, those for K in
            // K9 and K10. A code spelt otherwise would have no definition behind it.
            out.push_back(prefix + std::string(*prefix == 'P' && i < 10 ? "0" : "") +
                          std::to_string(i));
        }
        return out;
    }
    // The definitions of the reserve page from left to right.
    std::vector<std::string> reservePage() const {
        std::vector<VHDeckEx::Card> on;
        deck->reserveCards->forEach([&](const DeckCard& c) {
            if (onPage(c.view)) on.push_back(c.view);
        });
        // Left to right is decided by where the views stand, so the result also shows whether the
        // layout placed them in the row's order.
        std::sort(on.begin(), on.end(), [](auto& a, auto& b) { return a->x() < b->x(); });
        std::vector<std::string> out;
        for (const auto& c : on) {
            const std::string code = c->definitionCode.value_or("?");
            // Copies of one stack stand next to each other after the sort, so comparing with the
            // last code is enough to list a stack of three once. A code that came back further
            // along the page would be listed twice and fail the comparison.
            if (out.empty() || out.back() != code) out.push_back(code);
        }
        return out;
    }
    // The duel deck card drawn over the others.
    VHDeckEx::Card topActive() const {
        // The highest child index is the one drawn last. Views not attached to the deck itself are
        // passed over, and the result stays null when there is no attached card at all.
        VHDeckEx::Card top;
        int at = -1;
        for (const auto& c : deck->activeViews()) {
            const int i = deck->childIndex(c.get());
            if (c->parent() == deck && i > at) {
                at = i;
                top = c;
            }
        }
        return top;
    }
    void zoom(const VHDeckEx::Card& c) {
        // A tap on a card that is already zoomed sends it back, so this is for a card lying in its
        // row.
        tap(c);
        runFrames(kZoomFrames);
    }
};

TEST_F(DeckBrowse, ReservePagesWalkEveryStackOfTheFilterOnceAndStopAtBothEnds) {
    struct Filter {
        const char* name;
        const char* button;
        const char* prefix;
    } filters[] = {{"none", nullptr, "K"},
                   {"powers", "btnFilterPow", "P"},
                   {"creatures", "btnFilterCre", "K"},
                   {"objects", "btnFilterObj", "Q"}};
    // With five stacks to a page these are a page partly filled, one exactly full, one stack over,
    // several pages, and all forty definitions of a kind.
    for (int n : {1, 5, 6, 12, 40}) {
        for (const auto& f : filters) {
            SCOPED_TRACE(std::to_string(n) + " stacks, filter " + f.name);
            // n stacks of the filter's kind, three of each other kind.
            std::vector<std::string> all = codes(f.prefix, n);
            for (const char* other : {"P", "K", "Q"}) {
                // The filter's own kind is already in the list with n codes; adding it again would
                // give second copies, not further stacks.
                if (*other == *f.prefix) continue;
                for (const auto& c : codes(other, 3)) all.push_back(c);
            }
            load({"1,C1"}, oneEach(all));
            if (f.button) {
                press(deck->childByName(f.button));
            }
            std::vector<std::string> expected;
            // The order is taken from the row itself because the row arranges its stacks in its
            // own way, not as the copies were loaded. What is tested is that the pages walk that
            // order without a gap or a repeat.
            deck->reserveCards->forEachStack([&](const VHDeckEx::Row::Stack& s) {
                if (!f.button || s.code[0] == *f.prefix) expected.push_back(s.code);
            });
            // Without a filter the three stacks of each of the two other kinds count too: for n =
            // 40 that is 46.
            ASSERT_EQ(expected.size(), f.button ? static_cast<size_t>(n) : n + 6u);
            std::vector<std::string> walked;
            std::vector<std::vector<std::string>> pages;
            // The arrow leaves the last page where it is, so seeing the same page twice running
            // marks the end; two different pages cannot be equal, as each code has one stack.
            // Twenty steps are a bound against an arrow that never stops, the longest walk here
            // being ten pages.
            for (int step = 0; step < 20; ++step) {
                auto page = reservePage();
                if (!pages.empty() && page == pages.back()) break;
                pages.push_back(page);
                EXPECT_LE(page.size(), static_cast<size_t>(deck->cardsPerRow));
                walked.insert(walked.end(), page.begin(), page.end());
                deck->scrollerReserveDownRClicked();
            }
            EXPECT_EQ(walked, expected);
            const size_t perRow = static_cast<size_t>(deck->cardsPerRow);
            // Division rounded up: 5 stacks give (5 + 4) / 5 = 1 page, 6 give 2 and 46 give 10.
            EXPECT_EQ(pages.size(), (expected.size() + perRow - 1) / perRow);
            // Counting down inside the condition lets the unsigned index reach 0 without wrapping.
            // The left arrow is pressed once more after page 0 has been compared, which is the
            // press the check after the loop is about.
            for (size_t back = pages.size(); back-- > 0;) {
                EXPECT_EQ(reservePage(), pages[back]);
                deck->scrollerReserveDownLClicked();
            }
            EXPECT_EQ(reservePage(), pages.front()) << "the left arrow stops on the first page";
            // The test's own hold on the screen is given up before leaving it; the next load()
            // sets deck anew, so each pair of count and filter starts on a fresh first page.
            deck.reset();
            app->transitionTo("VHDeckEx", "VHRooms");
            runFrames(3);
        }
    }
}

TEST_F(DeckBrowse, APageComeBackToLooksAsWhenFirstShownWhetherItsFacesWereKeptOrBuiltAgain) {
    // Two dozen pages of stacks of one to three copies, some new: each page
    // has its own counters and banners, and more pages are leafed through
    // than keep their faces.
    std::vector<std::string> rows;
    int id = 100;
    int i = 0;
    for (const char* prefix : {"P", "K", "Q"}) {
        for (const auto& code : codes(prefix, 40)) {
            // The copies go 1, 2, 3, 1 and so on with i, which runs on across the three kinds, and
            // the first copy of every seventh definition is new. That makes 120 stacks of 240
            // copies, or 24 pages of five, with neighbouring pages differing in their counters and
            // banners.
            for (int copy = 0; copy <= i % 3; ++copy) {
                rows.push_back(std::to_string(id++) + "," + code + ",46," +
                               (i % 7 == 0 && copy == 0 ? "1" : "0"));
            }
            ++i;
        }
    }
    load({"1,C1"}, rows);
    const auto shownPage = [&] {
        std::vector<const DisplayObject*> on;
        for (const auto& child : deck->children()) {
            const auto* card = dynamic_cast<const VHCardInstanceEx*>(child.get());
            const std::string& name = child->name();
            const bool mark = name.starts_with("cnt") || name.starts_with("newImage");
            // The deck's children also include duel deck cards, so a card counts only if the
            // reserve row holds this very view. Comparing the pointer and not just the code keeps
            // out a duel deck copy of the same definition.
            const bool reserveView =
                card && card->definitionCode &&
                deck->reserveCards->find(*card->definitionCode,
                                         [&](const DeckCard& c) { return c.view.get() == card; });
            // Views are taken only while visible, since those kept from other pages stay among the
            // children. Marks are taken in any case, and their visibility is part of the text.
            if ((reserveView && child->visible()) || mark) on.push_back(child.get());
        }
        std::ostringstream out;
        for (const auto* o : on) describeTree(*o, out);
        // Each counter shows the copies of the stack it stands over, and each
        // banner stands over a stack holding a new copy: a mark taken again
        // from the last page must not carry its old stack.
        for (const auto* mark : on) {
            const std::string& name = mark->name();
            const bool counter = name.starts_with("cnt") && !name.starts_with("cntBck");
            if (!counter && !name.starts_with("newImage")) continue;
            // A mark belongs to the stack whose width holds the mark's middle; its left edge might
            // lie outside the card it stands over.
            const float middle = mark->x() + mark->width() / 2;
            const VHDeckEx::Row::Stack* under = nullptr;
            deck->reserveCards->forEachStack([&](const VHDeckEx::Row::Stack& st) {
                const auto& top = st.cards.front().view;
                if (onPage(top) && top->x() < middle &&
                    middle < top->x() + static_cast<float>(deck->cardsW))
                    under = &st;
            });
            if (!under) {
                // Recorded without leaving the lambda: a fatal assertion returns nothing, which
                // does not compile in a function that returns a string.
                ADD_FAILURE() << name << " stands over no stack";
                continue;
            }
            if (counter) {
                EXPECT_EQ(dynamic_cast<const BitmapTextField&>(*mark).text(),
                          std::to_string(under->cards.size()))
                    << name << " over " << under->code;
            } else {
                // The banner is held to the stack's data: at least one of its copies must still be
                // marked as new.
                EXPECT_FALSE(under->cards.markedFromBack().empty())
                    << name << " over " << under->code;
            }
        }
        return out.str();
    };
    std::vector<std::string> going;
    while (true) {
        runFrames(2);
        going.push_back(shownPage());
        if (deck->activeReserveIdx + deck->cardsPerRow > deck->cardTypesFound) break;
        const int at = deck->activeReserveIdx;
        deck->scrollerReserveDownRClicked();
        // Also what ends the loop when the arrow fails: with the index unchanged the condition
        // above would never come true.
        ASSERT_GT(deck->activeReserveIdx, at) << "the arrow did not page";
    }
    ASSERT_GE(going.size(), 20u);
    // On the last page: every view left behind let go of its picture, and
    // not every one of them kept its face.
    size_t offPage = 0;
    size_t faces = 0;
    deck->reserveCards->forEach([&](const DeckCard& c) {
        // A view may not have been made yet, and those on the page are meant to have everything.
        // For the rest the two parts are judged apart: isTextureLoaded is the picture, which must
        // be gone, and cardName stands for the face, which may be kept.
        if (!c.view || onPage(c.view)) return;
        ++offPage;
        EXPECT_FALSE(c.view->isTextureLoaded) << c.view->definitionCode.value_or("?");
        if (c.view->cardName) ++faces;
    });
    // With several cards to a page, the views left behind must outnumber the pages; otherwise the
    // two checks on faces would rest on too few.
    EXPECT_GT(offPage, going.size());
    EXPECT_GT(faces, 0u) << "the pages just left keep their faces";
    EXPECT_LT(faces, offPage) << "the faces kept off the page are bounded";
    for (size_t back = going.size(); back-- > 0;) {
        SCOPED_TRACE("page " + std::to_string(back));
        // The last page is compared first, before any arrow is pressed, then each earlier one on
        // the way back. Pages left long ago have had their faces built again, those left lately
        // still have them, and the text must not tell which.
        EXPECT_EQ(shownPage(), going[back]);
        deck->reserveCards->forEach([&](const DeckCard& c) {
            if (onPage(c.view)) {
                EXPECT_TRUE(c.view->isTextureLoaded);
            }
        });
        deck->scrollerReserveDownLClicked();
        runFrames(2);
    }
    // Turned back and forth, a page's marks are those of the page beside it
    // taken again in another order, and a number may come from either.
    for (size_t at = 0; at + 1 < going.size(); ++at) {
        SCOPED_TRACE("page " + std::to_string(at) + " and back");
        // Right, left and right again starts on page at and ends on at + 1, just where the next
        // turn of the outer loop begins. The first turn starts on page 0, where the walk back
        // stopped.
        for (const auto& [arrow, page] :
             {std::pair{&VHDeckEx::scrollerReserveDownRClicked, at + 1},
              std::pair{&VHDeckEx::scrollerReserveDownLClicked, at},
              std::pair{&VHDeckEx::scrollerReserveDownRClicked, at + 1}}) {
            ((*deck).*arrow)();
            runFrames(2);
            EXPECT_EQ(shownPage(), going[page]);
        }
    }
}

TEST_F(DeckBrowse, AFaceKeptOffThePageCatchesNoTouchAndComesBackInItsPlace) {
    // Two copies of each of 23 creature definitions: five pages of five
    // stacks and a last one of three, whose empty places lie over views
    // kept from the pages before.
    std::vector<std::string> rows;
    int id = 100;
    for (const auto& code : codes("K", 23)) {
        for (int copy = 0; copy < 2; ++copy)
            rows.push_back(std::to_string(id++) + "," + code + ",46,0");
    }
    load({"1,C1"}, rows);
    // The sums below rest on five to a page, so another layout stops the test here instead of
    // failing somewhere less clear.
    ASSERT_EQ(deck->cardsPerRow, 5);
    const VHDeckEx::Row::Stack* first = nullptr;
    deck->reserveCards->forEachStack([&](const VHDeckEx::Row::Stack& st) {
        // The walk goes on over all stacks; the guard keeps the first one.
        if (!first) first = &st;
    });
    ASSERT_TRUE(first);
    const auto top = viewAt(first->cards[0]);
    // Begins at the card's centre and moves or ends 60 scaled units above it. The centre is worked
    // out from where the card is at each call, so the same lambda serves for both lifts in this
    // test.
    const auto lift = [&](TouchPhase phase) {
        const float cx = top->x() + top->width() / 2;
        const float cy = top->y() + top->height() / 2;
        touch(phase, cx, phase == TouchPhase::Began ? cy : cy - 60 * app->rescaleRatio, top);
    };
    lift(TouchPhase::Began);
    lift(TouchPhase::Moved);
    const auto under = viewAt(first->cards[1]);
    // Lifting the top copy uncovers the second one, which is laid out only for as long as it can
    // be seen.
    ASSERT_TRUE(onPage(under));
    lift(TouchPhase::Ended);
    ASSERT_FALSE(onPage(under)) << "the next layout takes the one beneath away";
    while (deck->activeReserveIdx + deck->cardsPerRow <= deck->cardTypesFound) {
        deck->scrollerReserveDownRClicked();
    }
    // 23 stacks at five a page leave 3 for the last, so two places there are empty.
    ASSERT_EQ(reservePage().size(), 3u);
    // Every view off the page is out of reach of a touch, where a view of
    // this page lies over it as where nothing does.
    const auto stage = deck->stage();
    ASSERT_TRUE(stage);
    int overNothing = 0;
    deck->reserveCards->forEach([&](const DeckCard& c) {
        // A view without a parent cannot be found by a touch, so only those still attached and off
        // the page are tried.
        if (!c.view || !c.view->parent() || onPage(c.view)) return;
        const Point centre = c.view->localToGlobal(
            {c.view->localBounds().width / 2, c.view->localBounds().height / 2});
        // The touch goes through the whole stage, as a real one would. Something has to be hit,
        // and it must be neither the view itself nor a part inside it.
        const auto hit = stage->hitTest(centre);
        ASSERT_TRUE(hit);
        EXPECT_FALSE(c.view->contains(hit.get())) << c.id << " caught a touch off the page";
        const bool onAView =
            std::any_of(deck->children().begin(), deck->children().end(), [&](const auto& child) {
                const auto* view = dynamic_cast<const VHCardInstanceEx*>(child.get());
                return view && view->visible() && view->contains(hit.get());
            });
        // Counts the centres where no visible card took the touch. There the kept view was not
        // merely covered by another, so being passed over says something about the view itself.
        if (!onAView) ++overNothing;
    });
    EXPECT_GT(overNothing, 0) << "an empty place of the last page lies over a kept view";
    // Back on the first page, the one beneath comes back beneath the
    // lifted copy, in its place, as when it was first shown.
    while (deck->activeReserveIdx > 0) deck->scrollerReserveDownLClicked();
    // The same touches as at the start, now with a view that has been off the page and back: it
    // must be found at the top copy's x, on the row's own line and lower in the drawing order.
    lift(TouchPhase::Began);
    lift(TouchPhase::Moved);
    EXPECT_TRUE(onPage(under));
    EXPECT_EQ(under->x(), top->x());
    EXPECT_EQ(under->y(), deck->reservePoint);
    EXPECT_LT(deck->childIndex(under.get()), deck->childIndex(top.get()));
    lift(TouchPhase::Ended);
}

TEST_F(DeckBrowse, AFaceKeptOffThePageThatGoesToTheDuelDeckKeepsItsFaceThere) {
    // Thirteen pages and more: every face kept off the page falls past the
    // bound before the last page.
    std::vector<std::string> rows;
    int id = 100;
    for (const char* prefix : {"P", "K", "Q"}) {
        for (const auto& code : codes(prefix, 30))
            rows.push_back(std::to_string(id++) + "," + code + ",46,0");
    }
    // Ninety stacks fill 18 pages. Id 100 is P00, taken from the first of them so that many pages
    // follow it.
    load({"1,C1"}, rows);
    const auto moved = card("100");
    ASSERT_TRUE(onPage(moved));
    dropAt(moved, -1);
    // Bag 45 is the duel deck. Nothing has moved yet: the card stays in the reserve until the
    // server agrees.
    ASSERT_THAT(sent(), ElementsAre("rune.moverune bag=45&id.0=100&"));
    // The answer comes while the card waits off the page.
    deck->scrollerReserveDownRClicked();
    ASSERT_FALSE(onPage(moved));
    answer("rune.moverune", "rc=true&");
    // The view changes rows while it is one of those kept off the page. If it were still counted
    // among them, leafing on would sooner or later take its face down in the duel deck.
    ASSERT_TRUE(deck->isActiveCard(moved));
    EXPECT_TRUE(onPage(moved));
    while (deck->activeReserveIdx + deck->cardsPerRow <= deck->cardTypesFound) {
        deck->scrollerReserveDownRClicked();
    }
    // Makes sure that enough pages were turned: the last one begins at 17 * 5 = 85, well beyond
    // 65.
    ASSERT_GT(deck->activeReserveIdx, 13 * deck->cardsPerRow);
    EXPECT_TRUE(onPage(moved)) << "in the duel deck";
    EXPECT_TRUE(moved->cardName) << "its face was not torn down";
    EXPECT_TRUE(moved->isTextureLoaded);
}

TEST_F(DeckBrowse, FocusSteppingGoesStackByStackWithoutWrapping) {
    load({"1,P1", "2,C1", "3,C1", "4,C1", "5,O1"}, {"10,C2,46,0"});
    // The middle card is focused first.
    ASSERT_EQ(deck->activeViews()[2], deck->lastActiveCardFocused);
    const auto at = [&] {
        // The suffix is added when another card is drawn over the focused one, so each comparison
        // of ids below also checks the drawing order.
        return deck->lastActiveCardFocused->objectId.value_or("?") +
               (topActive() == deck->lastActiveCardFocused ? "" : " hidden");
    };
    const std::string first = at();
    std::vector<std::string> steps;
    for (auto arrow : {&VHDeckEx::scrollerDownRClicked, &VHDeckEx::scrollerDownRClicked,
                       &VHDeckEx::scrollerDownLClicked, &VHDeckEx::scrollerDownLClicked,
                       &VHDeckEx::scrollerDownLClicked}) {
        ((*deck).*arrow)();
        steps.push_back(at());
    }
    const auto row = [&](size_t i) { return deck->activeCards->cards()[i].id; };
    // Right: the next stack, then the row's last card; left: the previous
    // stack's last card, then the row's first.
    EXPECT_EQ(steps, (std::vector<std::string>{row(4), row(4), row(3), row(0), row(0)}));
    EXPECT_NE(first, "");
}

TEST_F(DeckBrowse, FiltersNarrowBothRowsAndGoBackToTheFirstPage) {
    load({"1,P1", "2,C1", "3,C2", "4,O1"},
         oneEach({"K0", "K1", "K2", "K3", "K4", "K5", "K6", "P00", "Q0"}));
    // Leaves the first page, since going back to it can only be seen from another one.
    deck->scrollerReserveDownRClicked();
    ASSERT_GT(deck->activeReserveIdx, 0);
    audio->clearEffects();
    press(deck->childByName("btnFilterObj"));
    EXPECT_TRUE(deck->isObjFilter);
    EXPECT_EQ(deck->activeReserveIdx, 0);
    EXPECT_EQ(reservePage(), std::vector<std::string>{"Q0"});
    int shownActive = 0;
    // Duel deck views of other kinds may stay attached but hidden, so both parent and visibility
    // are asked.
    for (const auto& c : deck->activeViews()) {
        if (c->parent() == deck && c->visible()) {
            ++shownActive;
            EXPECT_EQ(c->definitionCode, "O1");
        }
    }
    EXPECT_EQ(shownActive, 1);
    // Pressing another filter's button while one is on switches over at once; pressing the button
    // of the filter that is on, as below, turns it off.
    press(deck->childByName("btnFilterPow"));
    EXPECT_TRUE(deck->isPowFilter);
    EXPECT_FALSE(deck->isObjFilter) << "one filter at a time";
    press(deck->childByName("btnFilterPow"));
    EXPECT_FALSE(deck->isPowFilter);
    EXPECT_EQ(reservePage().size(), static_cast<size_t>(deck->cardsPerRow));
}

TEST_F(DeckBrowse, NewCopiesAreUnsetOnTheServerOnceAndTheirBannerEndsWithAZoom) {
    // Five stacks fill the first page; the sixth, new, opens the second.
    // A creature definition arriving first ends the row: K5 opens page two.
    load({"1,C1"}, {"105,K5,46,1", "106,K5,46,1", "100,K0,46,0", "101,K1,46,0", "102,K2,46,0",
                    "103,K3,46,0", "104,K4,46,0"});
    EXPECT_THAT(sent(), IsEmpty()) << "not shown yet";
    EXPECT_FALSE(deck->childByName("newImage0"));
    deck->scrollerReserveDownRClicked();
    ASSERT_EQ(reservePage(), std::vector<std::string>{"K5"});
    ASSERT_TRUE(deck->childByName("newImage0"));
    auto first = sent();
    // The two requests may come in either order, so they are sorted before the comparison.
    std::sort(first.begin(), first.end());
    EXPECT_THAT(first, ElementsAre("rune.unsetnew id=105", "rune.unsetnew id=106"));
    // Away and back, and the right arrow on the last page.
    for (int i = 0; i < 3; ++i) {
        deck->scrollerReserveDownLClicked();
        deck->scrollerReserveDownRClicked();
        deck->scrollerReserveDownRClicked();
    }
    EXPECT_THAT(sent(), IsEmpty()) << "once per copy";
    EXPECT_FALSE(deck->newBannesPos.empty()) << "the banner stays on the screen";
    zoom(card("106"));
    ASSERT_TRUE(deck->isInZoomMode);
    deck->zoomOutCard();
    runFrames(kZoomFrames);
    // The zoom alone does not take the banner away; it goes with the next layout of the reserve,
    // asked for here directly.
    deck->reorderReserveCards();
    EXPECT_TRUE(deck->newBannesPos.empty()) << "a zoom ends the banner";
}

TEST_F(DeckBrowse, TheZoomByRowItsButtonsPanelAndWayBack) {
    struct Case {
        const char* id;
        std::vector<std::string> shownButtons;
    } cases[] = {
        {"10", {"btnActivateZoom", "btnSellFastZoom", "btnToAlbumZoom"}},
        {"2", {"btnDeActivateZoom"}},
    };
    load({"1,P1", "2,C1", "3,O1"}, {"10,C2,46,0", "11,O2,46,0"});
    const float s = app->rescaleRatio;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto zoomed = card(c.id);
        const float x = zoomed->x(), y = zoomed->y(), w = zoomed->width(), h = zoomed->height();
        // Called only to clear what was written before, so that the check after the tap sees the
        // zoom's own request.
        sent();
        audio->clearEffects();
        tap(zoomed);
        EXPECT_TRUE(deck->isInZoomMode);
        EXPECT_FALSE(deck->allowClicks) << "blocked while it grows";
        runFrames(kZoomFrames);
        EXPECT_TRUE(deck->allowClicks);
        EXPECT_FLOAT_EQ(zoomed->x(), 10 * s);
        EXPECT_FLOAT_EQ(zoomed->y(), 20 * s);
        // The card grows to 2.2 times its size in the row. The tolerance allows for rounding on
        // the way there.
        EXPECT_NEAR(zoomed->width(), w * 2.2f, 0.01f);
        EXPECT_NEAR(zoomed->height(), h * 2.2f, 0.01f);
        EXPECT_THAT(sent(), ElementsAre("rune.getruneinfo id=" + std::string(c.id)));
        ASSERT_TRUE(deck->cardInfo);
        EXPECT_TRUE(deck->cardInfo->visible());
        EXPECT_FLOAT_EQ(deck->cardInfo->x(), zoomed->x() + zoomed->width() + 5 * s);
        EXPECT_TRUE(deck->childByName("backDisable"));
        std::vector<std::string> shownNow;
        for (const char* b :
             {"btnActivateZoom", "btnSellFastZoom", "btnToAlbumZoom", "btnDeActivateZoom"}) {
            auto button = deck->childByName(b);
            // All four buttons exist whichever row the card came from; the row decides only which
            // of them are visible.
            ASSERT_TRUE(button) << b;
            if (!button->visible()) continue;
            shownNow.push_back(b);
            EXPECT_TRUE(shown(std::string(b) + "Label")) << b;
            // Each overlaps the card's lower edge, within its width.
            EXPECT_GE(button->x(), zoomed->x()) << b;
            EXPECT_LE(button->x() + button->width(), zoomed->x() + zoomed->width()) << b;
            EXPECT_LT(button->y(), zoomed->y() + zoomed->height()) << b;
            EXPECT_GT(button->y() + button->height(), zoomed->y() + zoomed->height()) << b;
        }
        EXPECT_EQ(shownNow, c.shownButtons);
        // The arrows only make their sound while zoomed.
        const int page = deck->activeReserveIdx;
        const auto focused = deck->lastActiveCardFocused;
        deck->scrollerDownRClicked();
        deck->scrollerReserveDownRClicked();
        EXPECT_EQ(deck->activeReserveIdx, page);
        EXPECT_EQ(deck->lastActiveCardFocused, focused);
        // A tap elsewhere does nothing; on the card it zooms out.
        tap(card("11"));
        EXPECT_TRUE(deck->isInZoomMode);
        EXPECT_EQ(deck->lastZoomedCard, zoomed);
        tap(zoomed);
        // The panel and the layer behind the card go at the tap, before the card has shrunk; the
        // zoom mode itself lasts until the animation ends.
        EXPECT_FALSE(deck->cardInfo->visible());
        EXPECT_FALSE(deck->childByName("backDisable"));
        runFrames(kZoomFrames);
        EXPECT_FALSE(deck->isInZoomMode);
        EXPECT_TRUE(deck->allowClicks);
        EXPECT_FALSE(deck->lastZoomedCard);
        // Place and size must come back as they were, with no trace of the 2.2 left over, or each
        // zoom would shift the row a little.
        EXPECT_FLOAT_EQ(zoomed->x(), x);
        EXPECT_FLOAT_EQ(zoomed->y(), y);
        EXPECT_FLOAT_EQ(zoomed->width(), w);
        EXPECT_FLOAT_EQ(zoomed->height(), h);
        for (const auto& b : c.shownButtons) EXPECT_FALSE(shown(b)) << b;
    }
}

TEST_F(DeckBrowse, AReplyEndingTheZoomStopsItsAnimation) {
    load({"1,P1", "2,C1", "3,O1"}, {"10,C2,46,0", "11,O2,46,0"});
    auto zoomed = card("10");
    zoom(zoomed);
    deck->btnActivateZoomClicked();
    // The button writes the id before the bag and without a closing "&", whereas a drop writes the
    // bag first. Both ask for the same move.
    ASSERT_THAT(sent(), ElementsAre("rune.getruneinfo id=10", "rune.moverune id.0=10&bag=45"));
    // The way back has begun when the answer moves the card up.
    deck->zoomOutCard();
    // Three frames leave the card somewhere between its zoomed and its row size when the answer
    // arrives.
    runFrames(3);
    answer("rune.moverune", "rc=true&");
    // Time enough for an animation still running to write its own end values over the new place,
    // which the checks below would show.
    runFrames(kZoomFrames);
    EXPECT_TRUE(deck->isActiveCard(zoomed));
    EXPECT_FALSE(deck->isInZoomMode);
    EXPECT_TRUE(deck->allowClicks);
    EXPECT_EQ(zoomed->width(), static_cast<float>(deck->cardsW));
    EXPECT_EQ(zoomed->height(), static_cast<float>(deck->cardsH));
    EXPECT_EQ(zoomed->y(), deck->activePoint) << "in the duel deck row, not where it came from";
}

TEST_F(DeckBrowse, APageEmptiedByAReplyStepsBackToTheLastPageWithStacks) {
    // Six stacks give a full page and a second one with a single stack, so one move is enough to
    // empty it.
    std::vector<std::string> rows = oneEach(codes("K", 6));
    load({"1,C1"}, rows);
    deck->scrollerReserveDownRClicked();
    ASSERT_EQ(reservePage().size(), 1u);
    const auto only = reservePage().front();
    VHDeckEx::Card lone;
    deck->reserveCards->forEachStack([&](const VHDeckEx::Row::Stack& s) {
        // Each definition has one copy here, so the last of the stack is also its only one.
        if (s.code == only) lone = viewAt(s.cards.back());
    });
    ASSERT_TRUE(lone);
    zoom(lone);
    deck->btnToAlbumZoomClicked();
    sent();
    answer("album.movetoalbum", "rc=true&");
    // The page began at index 5 and just five stacks, 0 to 4, are left, so staying there would
    // show an empty row.
    EXPECT_EQ(deck->activeReserveIdx, 0);
    EXPECT_EQ(reservePage().size(), 5u);
}

TEST_F(DeckBrowse, TheHelpMessageShowsOnceAtLevelTwo) {
    struct Case {
        int level;
        // The order of the cases matters: the first one uses the message up, so the second, at the
        // same level, must not show it again.
        bool shown;
    } cases[] = {{2, true}, {2, false}, {3, false}};
    // What has been shown is remembered outside the screen, so an earlier test could otherwise
    // have used the message up already.
    VHTutorialMsg::forgetStepsShown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        ASSERT_TRUE(open());
        EXPECT_EQ(deck->isTutoOpenend, c.shown);
        EXPECT_EQ(static_cast<bool>(app->getPreviousVHScreen("VHTutorialMsg")), c.shown);
        if (c.shown) {
            // Card touches wait for Continue.
            deck->tutorialStepDone("DECK_HELP_MSG");
            runFrames(1);
            EXPECT_FALSE(deck->isTutoOpenend);
            EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
        }
        deck.reset();
        app->transitionTo("VHDeckEx", "VHRooms");
        runFrames(3);
    }
}

// The manual asked for by the zoomed creature's help button, or none; the
// zoom stays open behind it, nothing laid over the deck manager.
class DeckHelp : public DeckBrowse {
  protected:
    // Returns whether the manual's screen is there after the press. The other checks hold with or
    // without a manual, which is why both fixtures share them.
    bool helpOpensTheManual() {
        load({"1,P1", "2,C1", "3,O1"}, {"10,C2,46,0"});
        zoom(card("10"));
        EXPECT_TRUE(deck->cardInfo);
        // A fatal assertion cannot be used in a function that returns a value, so the expectation
        // above records the failure and this line keeps the missing panel from being used.
        if (!deck->cardInfo) return false;
        const int children = deck->numChildren();
        // Shared beyond one test, so it is emptied first: a slide found afterwards must come from
        // this press.
        ManualSeam::startSlide = std::nullopt;
        press(deck->cardInfo->btnHelp);
        runFrames(2);
        EXPECT_TRUE(deck->isInZoomMode);
        EXPECT_TRUE(deck->cardInfo->visible());
        EXPECT_EQ(deck->numChildren(), children);
        return static_cast<bool>(find("VHManual"));
    }
};

class DeckHelpWithoutManual : public DeckHelp {
  protected:
    // Takes the screen out of the factory before the start, so a request for it by name finds
    // nothing to build.
    void beforeStart() override { factory.remove("VHManual"); }
};

TEST_F(DeckHelp, OpensTheManualAtTheZoomedCardsKind) {
    EXPECT_TRUE(helpOpensTheManual());
    // The zoomed card is a C2, a creature, and the slide has to follow from its kind.
    EXPECT_EQ(ManualSeam::startSlide.get(), "man_creature");
}

TEST_F(DeckHelpWithoutManual, OpensNothingWhereTheClientHasNoManual) {
    EXPECT_FALSE(helpOpensTheManual());
}

}  // namespace
}  // namespace vh::test
