#include "CoreScreenFixture.h"
#include "platform/classic/ClassicEffects.h"
#include "screens/ScreenTable.h"
#include "support/DeviceSizes.h"

namespace vh::test {
namespace {

// What lies outside the stage on purpose.
bool meantToOverhang(const std::string& name) {
    // Dimming layers reach past the stage so no edge shows; side bars fill
    // the margins; the manual's backing is the whole design stage, cut by a
    // screen of another shape.
    return name.starts_with("backDisable") || name == "lBlack" || name == "rBlack" ||
           name == "manbackground";
}

class Layout : public CoreScreens {
  protected:
    void SetUp() override {}

    // Opens a screen the way its openers do, over a full screen: through
    // the opener registered with it, else by its name.
    std::shared_ptr<DisplayObject> openLikeItsOpeners(std::string_view name) {
        auto host = app->transitionTo("VHLogin", "VHRooms");
        const std::string text =
            "A message long enough to wrap over a few lines of the dialog box, as the "
            "longer server errors do.";
        if (auto opener = app->screenFactory().testOpener(name)) {
            opener(*app, *host, text);
            if (ScreenFactory::isGpuName(name)) return app->getPreviousVHScreenEx(name);
            return app->getPreviousVHScreen(name);
        }
        if (auto c = app->getPreviousVHScreen(name)) return c;
        if (ScreenFactory::isGpuName(name)) {
            app->transitionToEx(std::nullopt, name);
            return app->getPreviousVHScreenEx(name);
        }
        return app->transitionTo(std::nullopt, name);
    }

    // Every visible object outside 0..stageW by 0..stageH of the usable area.
    void collectOutside(const DisplayObject& o, const DisplayObject& space, float topAllowance,
                        std::vector<std::string>& out) {
        if (!o.visible() || meantToOverhang(o.name())) return;
        // What a mask leaves out does not show (a scrolled list's rows): the
        // mask is what stays on the stage.
        const auto* effects = dynamic_cast<const ClassicEffects*>(&o);
        if (effects && effects->mask() && effects->mask()->parent()) {
            note(effects->mask()->name(), effects->mask()->bounds(&space), topAllowance, out);
            return;
        }
        if (auto c = dynamic_cast<const Container*>(&o)) {
            for (const auto& k : c->children()) collectOutside(*k, space, topAllowance, out);
            if (c->numChildren() > 0) return;
        }
        note(o.name(), o.bounds(&space), topAllowance, out);
    }
    void note(const std::string& name, const Rect& b, float topAllowance,
              std::vector<std::string>& out) {
        const float eps = 0.5f;
        if (b.x < -eps || b.y < -topAllowance - eps || b.right() > app->stageW + eps ||
            b.bottom() > app->stageH + eps) {
            out.push_back(name + " at " + std::to_string(b.x) + "," + std::to_string(b.y) + " " +
                          std::to_string(b.width) + "x" + std::to_string(b.height));
        }
    }
};

TEST_F(Layout, EveryRegisteredScreenStaysOnTheStage) {
    int opened = 0;
    for (const auto& d : kLayoutDevices) {
        BuildSettings flags;
        flags.isFash = !d.phone;
        // The client's own table, over the recording stand-ins.
        addAllScreens(factory);
        startAt(d.w, d.h, flags);
        std::vector<std::string_view> names;
        for (auto n : ScreenFactory::classicNames()) names.push_back(n);
        for (auto n : ScreenFactory::gpuNames()) names.push_back(n);
        for (auto name : names) {
            if (!app->screenFactory().hasClassic(name) && !app->screenFactory().hasGpu(name)) {
                continue;
            }
            SCOPED_TRACE(std::string(d.what) + " " + std::string(name));
            startAt(d.w, d.h, flags);
            auto screen = openLikeItsOpeners(name);
            ASSERT_TRUE(screen) << "registered but not opened";
            ++opened;
            // The message box hangs 10 design units above the top edge.
            float top = name == "VHDialogMessage" ? static_cast<float>(app->scaleVNumber(10)) : 0;
            std::vector<std::string> outside;
            const DisplayObject& space = ScreenFactory::isGpuName(name)
                                             ? static_cast<DisplayObject&>(*app->gpuRoot())
                                             : app->classicScreens();
            collectOutside(*screen, space, top, outside);
            EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside) << "\n" << dumpTree();
        }
    }
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace vh::test
