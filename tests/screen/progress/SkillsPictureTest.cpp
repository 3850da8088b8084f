#include <gtest/gtest.h>

#include "../hub/HubGlRig.h"
#include "core/Vorhast.h"
#include "screens/progress/VHSkillSlot.h"
#include "screens/progress/VHSkills.h"
#include "support/DeviceSizes.h"
#include "support/TextsFit.h"

namespace vh {
namespace {

// The client with the training camp open, Wren at level 4 with 12 learn
// points and Mulligan forbidden.
struct SkillsClient : test::HubGlRig {
    SkillsClient(const test::PictureDevice& d, const char* language)
        : HubGlRig(d.w, d.h, d.phone, language, "skillspicture") {
        app->globalPlayer = "Wren";
        app->player().apply([](PlayerRecord& r) {
            r.globalPlayerLevel = 4;
            r.globalPlayerLearnPoints = 12;
            r.globalForbidenSkills.emplace();
            (*r.globalForbidenSkills)["SKILL-A-MULLIGAN"] = "1";
        });
        settle();
    }
    void answer(const std::string& rule, const std::string& params) {
        send("rc," + rule + ",0,0,\"" + params + "\"");
    }
};

// The Avatar list with a learned, a not learned and a forbidden row and the
// zoomed row's promotion offer; then the learn offer of a Power row, saved
// to be looked at.
TEST(SkillsPicture, EachRowStateAndTheZoomedRow) {
    test::forEachPicture([&](const auto& d, const char* language, const std::string& suffix) {
        SkillsClient c(d, language);
        ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
        const float ratio = c.app->rescaleRatio;
        auto screen =
            std::dynamic_pointer_cast<VHSkills>(c.app->transitionTo(std::nullopt, "VHSkills"));
        ASSERT_TRUE(screen);
        c.send(
            "col,skill.getplayerskillsvalues,a,b,c,0,2@@@1,2,3,4,5,6,\"77\",\"SKILL-A-PV\",\"4\"@@@"
            "1,2,3,4,5,6,\"78\",\"SKILL-A-ADDRUNESTART\",\"10\"@@@");
        c.answer("skill.getplayerskillinfo", "rc=true&costxp=4&max=10&value=4");
        test::expectTextsFit(*screen, ratio);
        c.draw("skills_screen" + suffix);

        screen->btnPowerClicked();
        c.send("col,player.getskillwisdom,a,b,c,0,1@@@1,2,3,4,5,6,\"SKILL-P-LIFE\"@@@");
        c.answer("player.learnskillcost", "rc=true&cost=3&level=2");
        test::expectTextsFit(*screen, ratio);
        c.draw("skills_learn" + suffix);
    });
}

}  // namespace
}  // namespace vh
