#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "TestShapes.h"

namespace vh {
namespace {

using test::box;
using test::names;
using Names = std::vector<std::string>;

std::shared_ptr<Container> abc() {
    auto c = std::make_shared<Container>();
    for (const char* n : {"a", "b", "c"}) c->addChild(box(1, 1, n));
    return c;
}

TEST(DisplayTreeOrder, AddAtClampsTheIndex) {
    struct Case {
        int index;
        Names expected;
    };
    for (const Case& k : {Case{-5, {"x", "a", "b", "c"}}, Case{0, {"x", "a", "b", "c"}},
                          Case{2, {"a", "b", "x", "c"}}, Case{3, {"a", "b", "c", "x"}},
                          Case{99, {"a", "b", "c", "x"}}}) {
        auto c = abc();
        EXPECT_TRUE(c->addChildAt(box(1, 1, "x"), k.index));
        EXPECT_EQ(names(*c), k.expected) << "index " << k.index;
    }
}

TEST(DisplayTreeOrder, SetIndexClampsAndReAddMovesToTop) {
    auto c = abc();
    auto a = c->childAt(0);
    EXPECT_TRUE(c->setChildIndex(a.get(), 99));
    EXPECT_EQ(names(*c), (Names{"b", "c", "a"}));
    EXPECT_TRUE(c->setChildIndex(a.get(), -3));
    EXPECT_EQ(names(*c), (Names{"a", "b", "c"}));
    EXPECT_EQ(c->childIndex(c->childAt(2).get()), 2);

    // Adding a child that is already there moves it, it is never listed twice.
    EXPECT_TRUE(c->addChild(a));
    EXPECT_EQ(names(*c), (Names{"b", "c", "a"}));
    EXPECT_TRUE(c->addChildAt(a, 1));
    EXPECT_EQ(names(*c), (Names{"b", "a", "c"}));
}

TEST(DisplayTreeOrder, AMovedChildShiftsOnlyThoseBetweenItsTwoPlaces) {
    struct Case {
        int from;
        int to;
        Names expected;
    };
    for (const Case& k :
         {Case{1, 3, {"a", "c", "d", "b", "e"}}, Case{3, 1, {"a", "d", "b", "c", "e"}},
          Case{0, 4, {"b", "c", "d", "e", "a"}}, Case{4, 0, {"e", "a", "b", "c", "d"}},
          Case{2, 2, {"a", "b", "c", "d", "e"}}}) {
        auto c = std::make_shared<Container>();
        for (const char* n : {"a", "b", "c", "d", "e"}) c->addChild(box(1, 1, n));
        const auto moved = c->childAt(k.from);
        EXPECT_TRUE(c->setChildIndex(moved.get(), k.to));
        EXPECT_EQ(names(*c), k.expected) << k.from << " to " << k.to;
        EXPECT_EQ(c->childIndex(moved.get()), k.to);
        EXPECT_EQ(moved->parent(), c);
    }
}

// The children named by `listed` ("-" a null, a name no child has a
// stranger), as raiseChildren takes them.
std::vector<const DisplayObject*> listedIn(const Container& c, const Names& listed,
                                           const std::shared_ptr<DisplayObject>& stranger) {
    std::vector<const DisplayObject*> out;
    for (const std::string& n : listed) {
        const auto child = c.childByName(n);
        out.push_back(n == "-" ? nullptr : child ? child.get() : stranger.get());
    }
    return out;
}

TEST(DisplayTreeOrder, RaisingAListPutsItOnTopInItsOrder) {
    struct Case {
        Names listed;
        Names expected;
    };
    for (const Case& k : {
             Case{{}, {"a", "b", "c", "d", "e"}},
             Case{{"b"}, {"a", "c", "d", "e", "b"}},
             Case{{"e"}, {"a", "b", "c", "d", "e"}},
             Case{{"d", "e"}, {"a", "b", "c", "d", "e"}},
             Case{{"e", "d"}, {"a", "b", "c", "e", "d"}},
             Case{{"a", "c", "b"}, {"d", "e", "a", "c", "b"}},
             Case{{"e", "d", "c", "b", "a"}, {"e", "d", "c", "b", "a"}},
             // Listed twice: where the later listing puts it.
             Case{{"a", "b", "a"}, {"c", "d", "e", "b", "a"}},
             Case{{"b", "b"}, {"a", "c", "d", "e", "b"}},
             // Nulls and strangers are passed over, and never added.
             Case{{"-", "s", "c", "-", "s"}, {"a", "b", "d", "e", "c"}},
             Case{{"s"}, {"a", "b", "c", "d", "e"}},
         }) {
        auto c = std::make_shared<Container>();
        for (const char* n : {"a", "b", "c", "d", "e"}) c->addChild(box(1, 1, n));
        auto stranger = box(1, 1, "s");
        c->raiseChildren(listedIn(*c, k.listed, stranger));
        EXPECT_EQ(names(*c), k.expected) << ::testing::PrintToString(k.listed);
        EXPECT_EQ(stranger->parent(), nullptr);
        for (const auto& child : c->children()) EXPECT_EQ(child->parent(), c);
    }
}

TEST(DisplayTreeOrder, RaisingAListOrdersAsRaisingEachInTurn) {
    std::mt19937 random(7);
    auto stage = std::make_shared<Stage>(10, 10);
    for (int round = 0; round < 500; ++round) {
        // Most rounds short, as a page of cards raises; some of a hundred or
        // more, as a page of thumbnails does.
        const bool many = round % 5 == 4;
        const int size = static_cast<int>(random() % (many ? 160 : 12));
        auto once = std::make_shared<Container>();
        auto inTurn = std::make_shared<Container>();
        stage->addChild(once);
        int heard = 0;
        for (int i = 0; i < size; ++i) {
            for (auto* c : {once.get(), inTurn.get()}) {
                auto child = box(1, 1, std::to_string(i));
                child->addListener(EventType::AddedToStage, [&heard](Event&) { ++heard; });
                child->addListener(EventType::RemovedFromStage, [&heard](Event&) { ++heard; });
                c->addChild(child);
            }
        }
        auto stranger = box(1, 1, "s");
        Names listed;
        for (int n = static_cast<int>(random() % (many ? 240 : 8)); n-- > 0;) {
            const int pick = static_cast<int>(random() % static_cast<unsigned>(size + 2));
            listed.push_back(pick == size ? "-" : pick == size + 1 ? "s" : std::to_string(pick));
        }
        heard = 0;
        once->raiseChildren(listedIn(*once, listed, stranger));
        // A re-added child moves to the top; a stranger would be added.
        for (const std::string& n : listed) {
            if (auto child = inTurn->childByName(n)) inTurn->addChild(child);
        }
        ASSERT_EQ(names(*once), names(*inTurn)) << ::testing::PrintToString(listed);
        EXPECT_EQ(heard, 0);
        stage->removeChild(once);
    }
}

TEST(DisplayTreeOrder, RemovingAListLeavesTheTreeAsRemovingEachInTurn) {
    std::mt19937 random(11);
    auto stage = std::make_shared<Stage>(10, 10);
    for (int round = 0; round < 500; ++round) {
        // Most rounds short, as a page of cards raises; some of a hundred or
        // more, as a page of thumbnails does.
        const bool many = round % 5 == 4;
        const int size = static_cast<int>(random() % (many ? 160 : 12));
        const bool dispose = random() % 2 == 0;
        // Per way: the container cleared, another parent, loose objects.
        struct Way {
            std::shared_ptr<Container> page = std::make_shared<Container>();
            std::shared_ptr<Container> other = std::make_shared<Container>();
            std::vector<std::shared_ptr<DisplayObject>> loose;
            int heard = 0;
        };
        Way once, inTurn;
        for (Way* w : {&once, &inTurn}) {
            stage->addChild(w->page);
            stage->addChild(w->other);
            for (int i = 0; i < size; ++i) {
                auto child = box(1, 1, std::to_string(i));
                child->addListener(EventType::RemovedFromStage, [w](Event&) { ++w->heard; });
                w->page->addChild(child);
            }
            w->other->addChild(box(1, 1, "o"));
            w->loose.push_back(box(1, 1, "s"));
        }
        Names listed;
        for (int n = static_cast<int>(random() % (many ? 240 : 8)); n-- > 0;) {
            const int pick = static_cast<int>(random() % static_cast<unsigned>(size + 3));
            listed.push_back(pick == size       ? "-"
                             : pick == size + 1 ? "o"
                             : pick == size + 2 ? "s"
                                                : std::to_string(pick));
        }
        const auto objects = [&listed](const Way& w) {
            std::vector<std::shared_ptr<DisplayObject>> out;
            for (const std::string& n : listed) {
                auto o = n == "-"   ? nullptr
                         : n == "o" ? w.other->childAt(0)
                         : n == "s" ? w.loose[0]
                                    : w.page->childByName(n);
                // Removed already by an earlier listing: the same object.
                if (!o && n != "-") {
                    for (const auto& c : out) {
                        if (c && c->name() == n) o = c;
                    }
                }
                out.push_back(o);
            }
            return out;
        };
        const auto fromOnce = objects(once);
        const auto fromInTurn = objects(inTurn);
        once.page->removeListed(fromOnce, dispose);
        for (const auto& o : fromInTurn) {
            if (o) o->removeFromParent(dispose);
        }
        const std::string what = ::testing::PrintToString(listed) + (dispose ? " disposed" : "");
        ASSERT_EQ(names(*once.page), names(*inTurn.page)) << what;
        EXPECT_EQ(once.other->numChildren(), inTurn.other->numChildren()) << what;
        EXPECT_EQ(once.heard, inTurn.heard) << what;
        for (size_t i = 0; i < listed.size(); ++i) {
            if (!fromOnce[i]) continue;
            EXPECT_EQ(fromOnce[i]->parent(), nullptr) << what;
            EXPECT_EQ(fromOnce[i]->disposed(), fromInTurn[i]->disposed()) << what;
        }
        for (const auto& child : once.page->children()) EXPECT_EQ(child->parent(), once.page);
        stage->removeChildren();
    }
}

TEST(DisplayTreeOrder, AChildMovedAwayAsItLeavesTheStageStaysWhereItWasMoved) {
    auto stage = std::make_shared<Stage>(10, 10);
    auto page = abc();
    auto elsewhere = std::make_shared<Container>();
    stage->addChild(page);
    stage->addChild(elsewhere);
    auto b = page->childByName("b");
    std::weak_ptr<DisplayObject> weakB = b;
    std::weak_ptr<Container> weakElsewhere = elsewhere;
    // Moving it tells it again that it leaves a stage: moved once.
    bool moved = false;
    b->addListener(EventType::RemovedFromStage, [weakB, weakElsewhere, &moved](Event&) {
        auto child = weakB.lock();
        auto to = weakElsewhere.lock();
        if (moved || !child || !to) return;
        moved = true;
        to->addChild(child);
    });
    const std::vector<std::shared_ptr<DisplayObject>> listed{page->childByName("a"), b};
    page->removeListed(listed, true);
    EXPECT_EQ(names(*page), (Names{"c"}));
    EXPECT_EQ(b->parent(), elsewhere);
    EXPECT_TRUE(listed[0]->disposed());
}

TEST(DisplayTreeOrder, RemoveIsTolerantOfStrangers) {
    auto c = abc();
    auto stranger = box(1, 1, "s");
    auto other = abc();
    EXPECT_FALSE(c->removeChild(stranger));
    EXPECT_FALSE(c->removeChild(other->childAt(0)));
    EXPECT_FALSE(c->removeChild(nullptr));
    EXPECT_EQ(c->removeChildAt(7), nullptr);
    EXPECT_EQ(c->removeChildAt(-1), nullptr);
    EXPECT_EQ(c->childIndex(stranger.get()), -1);
    EXPECT_FALSE(c->setChildIndex(stranger.get(), 0));
    EXPECT_EQ(names(*c), (Names{"a", "b", "c"}));
    EXPECT_EQ(names(*other), (Names{"a", "b", "c"}));

    auto b = c->childAt(1);
    EXPECT_TRUE(c->removeChild(b));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(c->removeChild(b));  // a second time is ignored
    EXPECT_EQ(names(*c), (Names{"a", "c"}));
}

TEST(DisplayTreeOrder, MovingBetweenParentsAndRefusingCycles) {
    auto first = abc();
    auto second = std::make_shared<Container>();
    auto a = first->childAt(0);
    EXPECT_TRUE(second->addChild(a));
    EXPECT_EQ(names(*first), (Names{"b", "c"}));
    EXPECT_EQ(a->parent(), second);

    // A container cannot go inside itself or its own descendants.
    first->addChild(second);
    EXPECT_FALSE(second->addChild(first));
    EXPECT_FALSE(first->addChild(first));
    auto stage = std::make_shared<Stage>(10, 10);
    EXPECT_FALSE(first->addChild(stage));
    EXPECT_EQ(second->parent(), first);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST(DisplayTreeNames, LookupTakesTheLowestChildOfAName) {
    auto c = std::make_shared<Container>();
    auto low = box(1, 1, "twin");
    auto high = box(2, 2, "twin");
    c->addChild(box(1, 1, "other"));
    c->addChild(low);
    c->addChild(high);
    EXPECT_EQ(c->childByName("twin"), low);
    EXPECT_EQ(c->childByName("Twin"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(c->childByName("missing"), nullptr);
    c->removeChild(low);
    EXPECT_EQ(c->childByName("twin"), high);
}

TEST(DisplayTreeAlpha, StoredAsSetAndClampedWhenDrawn) {
    struct Case {
        float parentAlpha, childAlpha;
        size_t quads;
        float drawn;
    };
    for (const Case& k : {Case{1, 3, 1, 1}, Case{0.5f, 2, 1, 0.5f}, Case{2, 0.25f, 1, 0.25f},
                          Case{1, -1, 0, 0}, Case{1, 0, 0, 0}, Case{-2, 1, 0, 0}}) {
        auto parent = std::make_shared<Container>();
        auto child = box(10, 10);
        parent->addChild(child);
        parent->setAlpha(k.parentAlpha);
        child->setAlpha(k.childAlpha);
        EXPECT_EQ(child->alpha(), k.childAlpha);
        EXPECT_EQ(child->tweenGet(TweenProp::Alpha), k.childAlpha);
        test::RecordingPainter painter;
        parent->render(painter, {});
        ASSERT_EQ(painter.quads.size(), k.quads) << k.parentAlpha << " " << k.childAlpha;
        if (k.quads) {
            EXPECT_FLOAT_EQ(painter.quads[0].alpha, k.drawn);
        }
    }
}

TEST(DisplayTreeGeometry, WidthAndHeightSetTheScale) {
    auto b = box(100, 50);
    b->setWidth(200);
    EXPECT_FLOAT_EQ(b->scaleX(), 2);
    EXPECT_FLOAT_EQ(b->scaleY(), 1);
    b->tweenSet(TweenProp::Height, 25);
    EXPECT_FLOAT_EQ(b->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(b->tweenGet(TweenProp::Width), 200);

    // Nothing to scale: an empty object and an empty container stay as they are.
    auto empty = box(0, 0);
    empty->setWidth(40);
    EXPECT_FLOAT_EQ(empty->scaleX(), 1);
    auto none = std::make_shared<Container>();
    none->setHeight(40);
    EXPECT_FLOAT_EQ(none->scaleY(), 1);

    // A container measures its children, wherever they lie.
    auto c = std::make_shared<Container>();
    auto inner = box(10, 10);
    inner->setPosition(-10, 20);
    c->addChild(inner);
    c->addChild(box(30, 5));
    EXPECT_FLOAT_EQ(c->width(), 40);
    EXPECT_FLOAT_EQ(c->height(), 30);
    c->setWidth(80);
    EXPECT_FLOAT_EQ(c->scaleX(), 2);
}

// A tween's values handed over at once, and both sizes set at once, set the
// object as each set in turn: the content measured once for both sizes,
// while the rotation and scale set between them still count.
TEST(DisplayTreeGeometry, TweenValuesAtOnceSetAsEachInTurn) {
    const TweenProp kinds[] = {TweenProp::X,       TweenProp::Y,      TweenProp::Width,
                               TweenProp::Height,  TweenProp::ScaleX, TweenProp::ScaleY,
                               TweenProp::Rotation};
    // Sizes and scales that include zero, so a size scaled to nothing starts
    // again from the content's own.
    const float picks[] = {0, 0, 1, -3, 12.5f, 40, 200, 0.25f, 33, 90};
    const auto make = [](int shape) {
        auto c = std::make_shared<Container>();
        auto inner = box(10, 10);
        inner->setPosition(-10, 20);
        inner->setRotation(30);
        c->addChild(inner);
        c->addChild(box(30, shape == 1 ? 0 : 5));
        if (shape == 2) c->setScale(0);
        return c;
    };
    std::mt19937 random(5);
    for (int round = 0; round < 500; ++round) {
        const int shape = static_cast<int>(random() % 3);
        auto each = make(shape);
        auto atOnce = make(shape);
        std::vector<TweenValue> values;
        for (int n = 1 + static_cast<int>(random() % 6); n-- > 0;) {
            values.push_back(
                {kinds[random() % std::size(kinds)], picks[random() % std::size(picks)]});
        }
        for (const TweenValue& v : values) each->tweenSet(v.prop, v.value);
        atOnce->tweenSetAll(values);
        const auto state = [](const DisplayObject& o) {
            return std::vector<float>{o.x(), o.y(), o.scaleX(), o.scaleY(), o.rotation()};
        };
        ASSERT_EQ(state(*atOnce), state(*each)) << "round " << round;

        // Both sizes set at once, after the tween's changes.
        const float w = picks[random() % std::size(picks)];
        const float h = picks[random() % std::size(picks)];
        each->setWidth(w);
        each->setHeight(h);
        atOnce->setSize(w, h);
        ASSERT_EQ(state(*atOnce), state(*each)) << "round " << round << " size";
    }
}

TEST(DisplayTreeGeometry, LocalAndGlobalCoordinates) {
    auto stage = std::make_shared<Stage>(500, 375);
    auto outer = std::make_shared<Container>();
    auto inner = box(10, 10);
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(5, 5);
    inner->setRotation(90);
    stage->addChild(outer);
    outer->addChild(inner);

    Point g = inner->localToGlobal({1, 0});
    // (1,0) turned 90 degrees clockwise is (0,1); then +5, x2, +100/50.
    EXPECT_NEAR(g.x, 110, 1e-4);
    EXPECT_NEAR(g.y, 62, 1e-4);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    Rect r = inner->bounds();
    EXPECT_NEAR(r.x, 90, 1e-4);
    EXPECT_NEAR(r.width, 20, 1e-4);
    Rect inOuter = inner->bounds(outer.get());
    EXPECT_NEAR(inOuter.x, -5, 1e-4);
    EXPECT_NEAR(inOuter.y, 5, 1e-4);

    // A zero scale has no inverse: every point maps to the origin, no NaN.
    outer->setScaleX(0);
    Point z = inner->globalToLocal({3, 3});
    EXPECT_EQ(z.x, 0);
    EXPECT_EQ(z.y, 0);
}

TEST(DisplayTreeHitTest, PassesThroughInvisibleAndUntouchableButNotTransparent) {
    enum class Top { Plain, Invisible, Untouchable, Transparent, UntouchableParent };
    struct Case {
        Top top;
        const char* expected;
    };
    for (const Case& k :
         {Case{Top::Plain, "top"}, Case{Top::Invisible, "bottom"}, Case{Top::Untouchable, "bottom"},
          Case{Top::Transparent, "top"}, Case{Top::UntouchableParent, "bottom"}}) {
        auto stage = std::make_shared<Stage>(100, 100);
        stage->addChild(box(50, 50, "bottom"));
        auto holder = std::make_shared<Container>();
        holder->setName("holder");
        auto top = box(50, 50, "top");
        holder->addChild(top);
        stage->addChild(holder);
        switch (k.top) {
            case Top::Plain:
                break;
            case Top::Invisible:
                top->setVisible(false);
                break;
            case Top::Untouchable:
                top->setTouchable(false);
                break;
            case Top::Transparent:
                top->setAlpha(0);
                break;
            case Top::UntouchableParent:
                holder->setTouchable(false);
                break;
        }
        auto hit = stage->hitTest({10, 10});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), k.expected) << static_cast<int>(k.top);
    }
}

TEST(DisplayTreeHitTest, FollowsTransformsAndFallsBackToTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto c = std::make_shared<Container>();
    auto b = box(10, 10, "b");
    c->setPosition(50, 50);
    c->setScale(2);
    c->addChild(b);
    stage->addChild(c);
    EXPECT_EQ(stage->hitTest({69, 69}), b);
    EXPECT_EQ(stage->hitTest({71, 60}), stage);  // beyond the scaled box
    EXPECT_EQ(stage->hitTest({49, 60}), stage);
    c->setScaleX(0);  // collapsed: nothing inside can be hit
    EXPECT_EQ(stage->hitTest({50, 55}), stage);
}

TEST(DisplayTreeDispose, DisposedObjectsDrawAndCatchNothing) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto c = std::make_shared<Container>();
    auto b = box(10, 10);
    c->addChild(b);
    stage->addChild(c);
    int calls = 0;
    b->addListener(EventType::Touch, [&](Event&) { ++calls; });
    c->dispose();
    EXPECT_TRUE(b->disposed());
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(b->parent(), nullptr);
    test::RecordingPainter painter;
    stage->render(painter, {});
    EXPECT_TRUE(painter.quads.empty());
    EXPECT_EQ(stage->hitTest({5, 5}), stage);
    b->dispatchEvent(Event(EventType::Touch));
    EXPECT_EQ(calls, 0);
}

// Colours and alphas become bytes as std::lround of the clamped value times
// 255 makes them, on every rounding edge and across the range; out of range
// and NaN as 0 or 255.
TEST(PainterBytes, RoundAsLroundDoes) {
    const auto lround = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    std::vector<float> values;
    for (int k = 0; k <= 255; ++k) {
        // Each half-way point between two bytes, and the floats beside it.
        const float half = (static_cast<float>(k) + 0.5f) / 255.f;
        float below = half, above = half;
        for (int i = 0; i < 3; ++i) {
            values.push_back(below = std::nextafter(below, 0.f));
            values.push_back(above = std::nextafter(above, 1.f));
        }
        values.push_back(half);
    }
    for (int i = 0; i <= 1 << 20; ++i) values.push_back(static_cast<float>(i) / (1 << 20));
    for (const float v : values) ASSERT_EQ(unitToByte(v), lround(v)) << v;
    EXPECT_EQ(unitToByte(std::nanf("")), 0);
    EXPECT_EQ(unitToByte(-3), 0);
    EXPECT_EQ(unitToByte(7), 255);
    EXPECT_EQ(unitToByte(std::numeric_limits<float>::infinity()), 255);
}

}  // namespace
}  // namespace vh
