#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "screens/collection/DeckRows.h"

namespace vh::deck {
namespace {

// A card of a test: its definition code, its kind, a serial to tell copies
// apart.
struct Fake {
    std::string code;
    Kind kind;
    int serial;
};
using FakePtr = std::shared_ptr<Fake>;

// The insertion rule as it is told: before the first copy of the same
// definition; else before the first card that is an object, or a creature
// when a power or a creature comes; else at the end.
void literalPush(std::vector<FakePtr>& list, const FakePtr& card) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->code == card->code) {
            list.insert(list.begin() + static_cast<long>(i), card);
            return;
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Kind c = list[i]->kind;
        if (c == Kind::Object || (card->kind == Kind::Power && c == Kind::Creature) ||
            (card->kind == Kind::Creature && c == Kind::Creature)) {
            list.insert(list.begin() + static_cast<long>(i), card);
            return;
        }
    }
    list.push_back(card);
}

std::string codes(const KindRow<FakePtr>& row) {
    std::string out;
    row.forEach([&](const FakePtr& c) { out += (out.empty() ? "" : " ") + c->code; });
    return out;
}

Kind kindOfCode(const std::string& code) {
    return code[0] == 'P' ? Kind::Power : code[0] == 'O' ? Kind::Object : Kind::Creature;
}

KindRow<FakePtr> rowOf(const std::vector<std::string>& pushed) {
    KindRow<FakePtr> row;
    int serial = 0;
    for (const auto& code : pushed) {
        row.push(std::make_shared<Fake>(Fake{code, kindOfCode(code), serial++}), code,
                 kindOfCode(code));
    }
    return row;
}

TEST(DeckRow, ACopyJoinsItsStackAndANewDefinitionTheHeadOrTailOfItsKind) {
    // A reserve of power P, creatures A, A, B and object OO (pushed in an
    // order that gives that row), then one more card.
    struct Case {
        std::string added;
        std::string row;
    };
    const Case cases[] = {
        {"B", "P A A B B OO"},
        {"C", "P C A A B OO"},
        {"PQ", "P PQ A A B OO"},
        {"OR", "P A A B OR OO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        auto row = rowOf({"P", "B", "A", "A", "OO", c.added});
        EXPECT_EQ(codes(row), c.row);
    }
}

TEST(DeckRow, RandomInsertionsAndRemovalsFollowTheLiteralRule) {
    std::mt19937 random(7);
    const std::vector<std::string> pool = {"P1", "P2", "P3", "C1", "C2", "C3", "C4", "O1", "O2"};
    for (int round = 0; round < 200; ++round) {
        KindRow<FakePtr> row;
        std::vector<FakePtr> literal;
        const int steps = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < steps; ++i) {
            if (!literal.empty() && random() % 4 == 0) {
                const size_t at = random() % literal.size();
                ASSERT_TRUE(row.remove(literal[at], literal[at]->code));
                literal.erase(literal.begin() + static_cast<long>(at));
                continue;
            }
            const std::string& code = pool[random() % pool.size()];
            auto card = std::make_shared<Fake>(Fake{code, kindOfCode(code), i});
            literalPush(literal, card);
            if (random() % 2 == 0) {
                row.push(card, code, card->kind);
                continue;
            }
            // As a reply's rows go in: the stack found once, then more
            // copies of the same definition straight onto it.
            auto& stack = row.pushOf(card, code, [&card] { return card->kind; });
            for (int more = static_cast<int>(random() % 4); more > 0; --more) {
                auto copy = std::make_shared<Fake>(Fake{code, card->kind, 1000 + i});
                literalPush(literal, copy);
                row.emplaceOnto(stack, false, copy);
            }
        }
        ASSERT_EQ(row.cards(), literal) << "round " << round;
        ASSERT_EQ(row.size(), literal.size());
        // A stack read from its back by position, as a page walks it.
        row.forEachStack([&](const KindRow<FakePtr>::Stack& s) {
            ASSERT_EQ(row.copies(s.code), s.cards.size());
            ASSERT_EQ(*(s.cards.begin() + static_cast<long>(s.cards.size() - 1)), s.cards.back());
            ASSERT_EQ(*s.cards.begin(), s.cards.front());
        });
    }
}

// A stack's copies against a plain list, front first, through copies
// joining the front, made in place or moved, and erasures anywhere: the
// marked ones' places must stay those of the copies marked as they came.
TEST(DeckStackCopies, RandomPushesAndErasuresKeepTheMarkedPlaces) {
    struct Copy {
        int serial;
        bool marked;
        bool operator==(const Copy&) const = default;
    };
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        StackCopies<Copy> copies;
        std::vector<Copy> literal;
        const int steps = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < steps; ++i) {
            if (!literal.empty() && random() % 3 == 0) {
                const size_t at = random() % literal.size();
                const auto next = copies.erase(copies.begin() + static_cast<long>(at));
                literal.erase(literal.begin() + static_cast<long>(at));
                ASSERT_EQ(next - copies.begin(), static_cast<long>(at));
                continue;
            }
            const Copy copy{i, random() % 4 == 0};
            literal.insert(literal.begin(), copy);
            if (random() % 2) {
                copies.push_front(copy, copy.marked);
            } else {
                copies.emplaceFront(copy.marked, copy.serial, copy.marked);
            }
            if (random() % 8 == 0) copies.reserveMore(random() % 20);
        }
        ASSERT_EQ(std::vector<Copy>(copies.begin(), copies.end()), literal) << "round " << round;
        std::vector<uint32_t> marked;
        for (size_t n = literal.size(); n-- > 0;) {
            if (literal[n].marked) marked.push_back(static_cast<uint32_t>(literal.size() - 1 - n));
        }
        ASSERT_EQ(copies.markedFromBack(), marked) << "round " << round;
        for (size_t n = 0; n < literal.size(); ++n) {
            ASSERT_EQ(copies[n], literal[n]);
            ASSERT_EQ(copies.isMarked(n), literal[n].marked);
        }
        if (!literal.empty()) {
            ASSERT_EQ(copies.front(), literal.front());
            ASSERT_EQ(copies.back(), literal.back());
        }
    }
}

// The id table against a map, through insertions, repeats, erasures (which
// move entries and close probe runs) and growth; a small table and ids of
// a few letters make runs long and collisions common.
TEST(DeckIdIndex, RandomInsertionsAndErasuresAgreeWithAMap) {
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        IdIndex index;
        if (round % 2) index.reserve(random() % 40);
        std::unordered_map<std::string, std::string> map;
        std::unordered_map<std::string, uint32_t> numbers;
        std::unordered_map<uint32_t, std::string> codesOf;
        // Some rounds long enough for erased ids' bytes to be moved out of
        // the table's buffer, often.
        const int steps = 1 + static_cast<int>(random() % (round % 5 ? 400 : 6000));
        // Ids of every length up to a few words, each number always the same.
        const auto idOf = [](unsigned n) {
            std::string id = "R";
            id += std::to_string(n);
            return id.append(n % 29, static_cast<char>('a' + n % 26));
        };
        for (int i = 0; i < steps; ++i) {
            const std::string id = idOf(static_cast<unsigned>(random() % 120));
            // More definitions than the table's first slots take, so that
            // it grows; of every length up to past a word, alike but for
            // their length, their first, middle or last byte.
            static const std::vector<std::string> codes = {"",
                                                           "C",
                                                           "CC",
                                                           "CXC",
                                                           "CYC",
                                                           "ABCD",
                                                           "ABCE",
                                                           "XBCD",
                                                           "ABXCD",
                                                           "ABYCD",
                                                           "ABCDEFG",
                                                           "ABCDXFG",
                                                           "ABCDEFGH",
                                                           "ABCDEFGX",
                                                           "XBCDEFGH",
                                                           "ABCDEFGHI",
                                                           "ABCDEFGHJ",
                                                           "LONGCODE-1234",
                                                           "LONGCODE-1235",
                                                           "C1",
                                                           "C10",
                                                           "C2"};
            const std::string& code = codes[random() % codes.size()];
            if (random() % 3 == 0) {
                ASSERT_EQ(index.erase(id), map.erase(id) == 1) << id;
            } else if (random() % 2 == 0) {
                ASSERT_EQ(index.insert(id, code), map.emplace(id, code).second) << id;
            } else {
                // The insertion of a reply's rows: one number for each code.
                const uint32_t number = index.insertHashed(id, IdIndex::hashOf(id), code);
                const bool fresh = map.emplace(id, code).second;
                ASSERT_EQ(number != IdIndex::kRepeated, fresh) << id;
                if (fresh) {
                    ASSERT_EQ(numbers.emplace(code, number).first->second, number) << code;
                    ASSERT_EQ(codesOf.emplace(number, code).first->second, code) << number;
                    ASSERT_EQ(index.codeOf(number), code);
                    // The newest entry is the last one.
                    ASSERT_EQ(index.idAt(index.size() - 1), id);
                }
            }
            ASSERT_EQ(index.size(), map.size());
        }
        for (unsigned n = 0; n < 120; ++n) {
            const std::string id = idOf(n);
            const auto found = map.find(id);
            const std::string* code = index.find(id);
            ASSERT_EQ(code != nullptr, found != map.end()) << id << " round " << round;
            if (code) {
                EXPECT_EQ(*code, found->second) << id;
            }
        }
        index.clear();
        EXPECT_EQ(index.size(), 0u);
        EXPECT_FALSE(index.contains("R1"));
        EXPECT_TRUE(index.insert("R1", "C1")) << "usable after clearing";
        EXPECT_EQ(*index.find("R1"), "C1");
    }
}

// A reply's rows as a batch, against a plain list of ids in order: ids
// repeating within a batch and from before it (few held before, and many),
// lookups that make the slots
// before and after a batch, sales (erasures) and single insertions between
// the batches. Few distinct ids make repeats common; rounds of thousands
// of rows make the batch's doubtful ids many, true and false alike.
TEST(DeckIdIndex, BatchesOfRowsAgreeWithAPlainList) {
    std::mt19937 random(5);
    const std::vector<std::string> codes = {"C1", "C2", "P1", "LONGCODE-12345"};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        IdIndex index;
        std::vector<std::pair<std::string, std::string>> held;  // in the order of the entries
        std::unordered_map<std::string, std::string> present;
        const auto position = [&held](const std::string& id) {
            return std::find_if(held.begin(), held.end(),
                                [&id](const auto& e) { return e.first == id; });
        };
        const unsigned distinct = round % 3 == 0 ? 30000 : 40 + random() % 400;
        const auto anId = [&] {
            std::string id = "R";
            return id.append(std::to_string(random() % distinct));
        };
        const int steps = 1 + static_cast<int>(random() % 12);
        for (int step = 0; step < steps; ++step) {
            switch (random() % 4) {
                case 0: {
                    const std::string id = anId();
                    const bool fresh = present.emplace(id, "C1").second;
                    ASSERT_EQ(index.insert(id, "C1"), fresh) << id;
                    if (fresh) held.emplace_back(id, "C1");
                    break;
                }
                case 1: {
                    // A sale: the last entry takes the erased one's place.
                    const std::string id = anId();
                    const bool there = present.erase(id) == 1;
                    ASSERT_EQ(index.erase(id), there) << id;
                    if (there) {
                        const auto at = position(id);
                        *at = held.back();
                        held.pop_back();
                    }
                    break;
                }
                default: {
                    const size_t first = index.size();
                    const int rows = static_cast<int>(random() % (round % 3 == 0 ? 5000 : 300));
                    std::vector<uint32_t> expectedGone;
                    std::vector<std::pair<std::string, std::string>> batch;
                    std::unordered_map<std::string, std::string> inBatch;
                    index.beginRows();
                    for (int r = 0; r < rows; ++r) {
                        const std::string id = anId();
                        const std::string& code = codes[random() % codes.size()];
                        bool doubtful = false;
                        const uint32_t number =
                            index.appendRow(id, IdIndex::hashOf(id), code, &doubtful);
                        const bool before = present.count(id) == 1;
                        if (number == IdIndex::kRepeated) {
                            ASSERT_TRUE(before) << id;
                            continue;
                        }
                        ASSERT_EQ(index.codeOf(number), code);
                        if (before || !inBatch.emplace(id, code).second) {
                            ASSERT_TRUE(doubtful) << "a repeat is doubtful: " << id;
                            expectedGone.push_back(static_cast<uint32_t>(batch.size()));
                        }
                        batch.emplace_back(id, code);
                    }
                    ASSERT_EQ(index.endRows(), expectedGone);
                    for (size_t k = 0; k < batch.size(); ++k) {
                        if (!std::binary_search(expectedGone.begin(), expectedGone.end(), k)) {
                            held.push_back(batch[k]);
                            present.insert(batch[k]);
                        }
                    }
                    ASSERT_EQ(index.size(), held.size());
                    for (size_t k = first; k < held.size(); ++k) {
                        ASSERT_EQ(index.idAt(k), held[k].first) << k;
                    }
                    break;
                }
            }
            // Looked up now or only after the next steps: by a lookup, a
            // batch's entries get their slots.
            if (random() % 3 == 0) {
                const std::string id = anId();
                const auto at = present.find(id);
                const std::string* code = index.find(id);
                ASSERT_EQ(code != nullptr, at != present.end()) << id;
                if (code) {
                    EXPECT_EQ(*code, at->second);
                }
                EXPECT_TRUE(index.indexed());
            }
        }
        for (const auto& [id, code] : held) {
            const std::string* found = index.find(id);
            ASSERT_NE(found, nullptr) << id;
            EXPECT_EQ(*found, code) << id;
        }
        EXPECT_FALSE(index.contains("R-none"));
    }
}

TEST(DeckRow, RemovingWhatTheRowDoesNotHoldChangesNothing) {
    auto row = rowOf({"P", "A", "A"});
    auto stranger = std::make_shared<Fake>(Fake{"A", Kind::Creature, 99});
    EXPECT_FALSE(row.remove(stranger, "A"));
    EXPECT_FALSE(row.remove(stranger, "Z"));
    EXPECT_EQ(codes(row), "P A A");
    EXPECT_EQ(row.stackCount(), 2u);
    EXPECT_EQ(row.countOf(Kind::Creature), 2u);
}

TEST(DeckGeometry, DuelDeckPlacesOnAStageOfScaleOne) {
    struct Case {
        const char* what;
        size_t allCards;
        size_t places;
        std::vector<int> xs;
    };
    const Case cases[] = {
        {"5 single cards side by side", 5, 5, {15, 105, 195, 285, 375}},
        {"6 single cards spread", 6, 6, {15, 93, 171, 249, 327, 405}},
        {"three stacks of two", 6, 3, {15, 212, 409}},
        {"40 copies of one card", 40, 1, {15}},
        {"one card", 1, 1, {15}},
        {"no card", 0, 0, {}},
    };
    const int cardW = deckCardW(1);
    EXPECT_EQ(cardW, 85);
    EXPECT_EQ(deckCardH(1), 109);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(activePlaces(500, 1, cardW, c.allCards, c.places), c.xs);
    }
}

TEST(DeckGeometry, EveryDuelDeckPlaceStaysOnTheStage) {
    for (float stageW : {480.f, 500.f, 800.f, 1024.f, 1600.f}) {
        const float scale = stageW / 500;
        const int cardW = deckCardW(scale);
        for (size_t n = 1; n <= 40; ++n) {
            for (size_t all : {n, n * 2, size_t{40}}) {
                const auto xs = activePlaces(stageW, scale, cardW, all, n);
                ASSERT_EQ(xs.size(), n);
                EXPECT_GE(xs.front(), 0);
                EXPECT_LE(xs.back() + cardW, static_cast<int>(stageW)) << stageW << " " << n;
                for (size_t i = 1; i < n; ++i) EXPECT_GE(xs[i], xs[i - 1]);
            }
        }
    }
}

TEST(DeckGeometry, ReservePages) {
    struct Case {
        float stageW;
        ReservePage page;
    };
    const Case cases[] = {
        {500, {5, 30, 88}},
        {1024, {5, 57, 182}},
        {800, {5, 47, 141}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stageW);
        const float scale = c.stageW / 500;
        const auto page = reservePage(c.stageW, scale, deckCardW(scale));
        EXPECT_EQ(page.perRow, c.page.perRow);
        EXPECT_EQ(page.firstX, c.page.firstX);
        EXPECT_EQ(page.step, c.page.step);
        EXPECT_LE(page.firstX + page.perRow * page.step, static_cast<int>(c.stageW));
    }
}

TEST(DeckRequests, ParameterTextsByteForByte) {
    EXPECT_EQ(moveParams("45", {"123"}), "bag=45&id.0=123&");
    EXPECT_EQ(moveParams("R9", {"1", "2", "3"}), "bag=R9&id.0=1&id.1=2&id.2=3&");
    EXPECT_EQ(zoomMoveParams("123", "45"), "id.0=123&bag=45");
    EXPECT_EQ(albumParams("77"), "cardid=77");
    EXPECT_EQ(skillCostParams(skillCodes("SK-A,,SK-B,")), "&code.0=SK-A&code.1=SK-B&onlyunknown=1");
    EXPECT_EQ(skillCodes(",,"), std::vector<std::string>{});
    EXPECT_EQ(skillCodes("ONE"), std::vector<std::string>{"ONE"});
}

TEST(DeckRequests, OnlyPlainTokensNameCardsAndBags) {
    for (const char* good : {"123", "RUN-CRE_01", "b45"}) EXPECT_TRUE(isDeckToken(good)) << good;
    for (const char* bad : {"", "1&bag=2", "a=b", "x\"y", "A.B", "12\n", " 1"}) {
        EXPECT_FALSE(isDeckToken(bad)) << bad;
    }
}

}  // namespace
}  // namespace vh::deck
