#include "../hub/ScenarioReplies.h"
#include "ListsFixture.h"
#include "standin/Scenario.h"

namespace vh::test {
namespace {

// The lists' scenarios and the demo session as the stand-in plays them.
class ListsScenario : public ServedByScenario<Lists, 4, 2> {
  protected:
    void SetUp() override {
        Lists::SetUp();
        joinKingdom("K7");
    }
    template <class List>
    std::shared_ptr<List> served(const char* file) {
        // The order matters: the scenario must be loaded before anything is answered from it, and
        // opening the list makes the request that serve() then answers.
        replies.load(file);
        loginAs("Wren");
        auto list = overHub<List>();
        serve();
        return list;
    }
};

TEST_F(ListsScenario, TheScenariosParse) {
    for (const char* file :
         {"production-0.txt", "production-6.txt", "production-7.txt", "production-20.txt",
          "events-0.txt", "events-6.txt", "events-7.txt", "events-12.txt", "events-30.txt"}) {
        // Loads each file by itself, so a broken one is reported with its parse error rather than
        // as a list that stays empty.
        std::string error;
        EXPECT_TRUE(standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/" + file, &error))
            << file << ": " << error;
    }
}

TEST_F(ListsScenario, EachScenarioFillsItsPages) {
    struct Case {
        const char* file;
        bool events;
        const char* page;
        size_t rows;
    };
    // Pages hold 6 rows: 20 rows make three full pages and one of 2, hence 1/4, and 30 make
    // exactly five.
    const Case cases[] = {
        {"production-0.txt", false, "- Page 1/1-", 0},
        {"production-6.txt", false, "- Page 1/1-", 6},
        {"production-7.txt", false, "- Page 1/2-", 6},
        {"production-20.txt", false, "- Page 1/4-", 6},
        {"events-0.txt", true, "- Page 1/1-", 0},
        {"events-6.txt", true, "- Page 1/1-", 6},
        {"events-7.txt", true, "- Page 1/2-", 6},
        {"events-12.txt", true, "- Page 1/2-", 6},
        {"events-30.txt", true, "- Page 1/5-", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Both lists share this base, so one set of checks serves either kind.
        std::shared_ptr<ConquestList> list;
        if (c.events) {
            list = served<VHEvents>(c.file);
        } else {
            list = served<VHProduction>(c.file);
        }
        ASSERT_TRUE(list);
        EXPECT_EQ(text(*list, "pagesText"), c.page);
        EXPECT_EQ(rowsShown(*list), c.rows);
        list->btnCloseClicked();
    }
}

TEST_F(ListsScenario, TheBoxesAskForTheScenariosOtherForms) {
    auto production = served<VHProduction>("production-20.txt");
    press("villagesButton");
    serve();
    // The narrower answer replaces all 20 rows, so the page count drops from 4 to 1.
    EXPECT_EQ(text(*production, "pagesText"), "- Page 1/1-");
    EXPECT_EQ(rowsShown(*production), 6u) << "her own village's rows";
    production->btnCloseClicked();
    auto events = served<VHEvents>("events-30.txt");
    press("muteSoundsButton");
    serve();
    EXPECT_EQ(rowsShown(*events), 4u);
}

TEST_F(ListsScenario, TheDemoSessionReachesBothListsWithData) {
    auto production = served<VHProduction>("demo.txt");
    ASSERT_TRUE(production);
    // Only some data is required, not a fixed count, so the demo's rows can change without
    // breaking this test.
    EXPECT_GT(rowsShown(*production), 0u);
    production->btnCloseClicked();
    auto events = served<VHEvents>("demo.txt");
    ASSERT_TRUE(events);
    EXPECT_GT(rowsShown(*events), 0u);
}

}  // namespace
}  // namespace vh::test
