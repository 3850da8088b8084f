#include "HubFixture.h"
#include "support/DeviceSizes.h"

namespace vh::test {
namespace {

// What reaches past the stage on purpose: the city picture, cut above and
// below on a wide stage, the bottom bar, wider than the design, the Kingdoms
// building, which starts left of the picture, the dimmers and the side bars
// of a wide stage.
bool meantToOverhang(const std::string& name) {
    return name == "background2" || name == "backControls" || name == "btnKingdom" ||
           name.starts_with("backDisable") || name == "lBlack" || name == "rBlack";
}

using HubLayout = Hub;

// With each building's buttons revealed in turn, every control, label and
// banner the hub shows lies on the stage, at every size.
TEST_F(HubLayout, EveryPartShownStaysOnTheStage) {
    void (VHRooms::*const reveals[])() = {&VHRooms::kingdomClicked, &VHRooms::duelsClicked,
                                          &VHRooms::btnTopClicked, &VHRooms::homeClicked,
                                          &VHRooms::buyCardsClicked};
    for (const auto& d : kLayoutDevices) {
        SCOPED_TRACE(d.what);
        BuildSettings flags;
        flags.isFash = !d.phone;
        startAt(d.w, d.h, flags);
        app->player().apply([&](PlayerRecord& r) {
            r.globalKingdomId = "K1";
            r.globalPlayerLevel = 4;
        });
        VHRooms::campaignEnabledMessage = true;
        app->newsPending = true;
        enter();
        for (size_t r = 0; r < std::size(reveals); ++r) {
            SCOPED_TRACE("reveal " + std::to_string(r));
            (hub.get()->*reveals[r])();
            std::vector<std::string> outside;
            for (const auto& o : hub->children()) {
                if (!o->visible() || meantToOverhang(o->name())) continue;
                Rect b = o->bounds(&app->classicScreens());
                const float eps = 0.5f;
                if (b.x < -eps || b.y < -eps || b.right() > app->stageW + eps ||
                    b.bottom() > app->stageH + eps) {
                    outside.push_back(o->name() + " at " + std::to_string(b.x) + "," +
                                      std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
                                      std::to_string(b.height));
                }
            }
            EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
        }
    }
}

// The player's own nick, of any length, stays in the frame: whole when it
// fits, else set smaller and cut.
TEST_F(HubLayout, TheOwnNickStaysInTheFrame) {
    struct Case {
        const char* nick;
        bool whole;
    };
    for (const char* language : {"en", "es"}) {
        for (const Case& c : {Case{"Ann", true}, Case{"Bartholomew_the_Unyielding_of_Oak", false},
                              Case{"Guillermina Fernández-Castellanos", false}}) {
            SCOPED_TRACE(std::string(language) + " " + c.nick);
            deviceLanguage = language;
            startAt(1024, 768);
            app->globalPlayer = c.nick;
            enter();
            auto name = std::dynamic_pointer_cast<KitLabel>(hub->childByName("txtPlayerName"));
            ASSERT_TRUE(name);
            EXPECT_LE(name->textWidth() * 1.1f, name->width() / app->rescaleRatio) << name->text();
            EXPECT_EQ(name->text() == c.nick, c.whole) << name->text();
        }
    }
}

}  // namespace
}  // namespace vh::test

namespace vh::test {
namespace {

// In both languages every building's name fits its plate, and the labels of
// the buttons one building reveals never meet.
TEST_F(HubLayout, NamesFitTheirPlatesAndRevealedLabelsNeverMeet) {
    struct Plate {
        const char* text;
        const char* banner;
    };
    const Plate plates[] = {
        {"txtKingdom", "btnBackKingdom"}, {"txtTop", "btnBackTops"},
        {"txtDuels", "btnBackDuels"},     {"txtTournaments", "btnBackTournaments"},
        {"txtHome", "btnBackHome"},       {"txtMarket", "btnBackMarket"}};
    const std::vector<std::vector<const char*>> rows = {
        {"MyKingdomBanner", "ConquestBanner"},
        {"goDuelsBanner", "goCampBanner"},
        {"goPlayerTopBanner", "goKingdomTopBanner"},
        {"trainBanner", "deckBanner", "albumBanner"},
        {"BuyPacksBanner", "MarketOffersBanner"}};
    for (const char* language : {"en", "es"}) {
        SCOPED_TRACE(language);
        deviceLanguage = language;
        startAt(1024, 768);
        enter();
        const float ratio = app->rescaleRatio;
        for (const auto& p : plates) {
            auto text = std::dynamic_pointer_cast<KitLabel>(hub->childByName(p.text));
            auto banner = hub->childByName(p.banner);
            ASSERT_TRUE(text && banner) << p.text;
            // The face is drawn a little wider than it measures.
            EXPECT_LE(text->textWidth() * 1.1f, banner->width() / ratio) << text->text();
        }
        for (const auto& row : rows) {
            for (size_t i = 1; i < row.size(); ++i) {
                Rect left = hub->childByName(row[i - 1])->bounds(hub.get());
                Rect right = hub->childByName(row[i])->bounds(hub.get());
                EXPECT_LE(left.right(), right.x) << row[i - 1] << " meets " << row[i];
            }
        }
    }
}

}  // namespace
}  // namespace vh::test
