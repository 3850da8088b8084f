#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "client/ClientAssembly.h"
#include "core/VHScreen.h"
#include "core/VHScreenEx.h"
#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/gpu/GpuQuad.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "platform/runtime/TimerService.h"
#include "support/DeviceSizes.h"
#include "support/GlClientRig.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr int kW = 640;
constexpr int kH = 400;
constexpr uint32_t kBackdrop = 0x40C040;

// A GPU screen that fills the stage with one colour.
class BackdropEx : public VHScreenEx {
  public:
    using VHScreenEx::VHScreenEx;
    void startLoad() override {
        addChild(std::make_shared<GpuQuad>(static_cast<float>(parentVorhast->stageW),
                                           static_cast<float>(parentVorhast->stageH), kBackdrop));
    }
};

int channel(uint32_t rgb, int i) {
    return static_cast<int>((rgb >> (16 - 8 * i)) & 0xFF);
}

// The whole client on the GL device over a GPU screen of one colour; what
// is laid over it is drawn with the classic layer composed above the GPU
// layer.
struct GlClient : test::GlClientRig {
    GlClient() : GlClientRig(kW, kH) {
        VorhastScreenPlatform p;
        p.screens.addGpu<BackdropEx>("VHShopEx");
        start(std::move(p));
    }
};

// An information dialog laid over a GPU screen: the screen dimmed, the box,
// the icon and the text.
TEST(DialogPicture, InformationDialogOverADimmedScreen) {
    GlClient client;
    ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
    auto& app = client.app;
    ASSERT_FALSE(app->contextCreatedFirstTimeCreated);
    auto screen = app->transitionToEx(std::nullopt, "VHShopEx");
    ASSERT_TRUE(screen);
    screen->showDialogInfo("The market is closed for the night.");
    std::vector<uint8_t> rgba = client.draw("dialog_over_dimmed_screen.png");
    auto at = [&](int x, int y) {
        const uint8_t* px = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        return std::array<int, 3>{px[0], px[1], px[2]};
    };

    // Away from the dialog the screen shows, darkened by the dimming layer
    // (#0a0e18 at 62 %).
    const int dim[3] = {0x0a, 0x0e, 0x18};
    auto corner = at(20, 20);
    for (int i = 0; i < 3; ++i) {
        int expected = static_cast<int>(channel(kBackdrop, i) * 0.38 + dim[i] * 0.62);
        EXPECT_NEAR(corner[i], expected, 10) << "channel " << i;
    }
    // The dialog is centred: its box is parchment right of the text, its
    // information icon a slate disc on the left.
    auto dialog = app->getPreviousVHScreen("VHDialogInfo");
    ASSERT_TRUE(dialog);
    Rect box = dialog->childByName("box")->bounds();
    EXPECT_NEAR(box.x + box.width / 2, kW / 2.0, 1);
    EXPECT_NEAR(box.y + box.height / 2, kH / 2.0, 1);
    auto paper = at(static_cast<int>(box.right() - 20), static_cast<int>(box.y + box.height / 2));
    EXPECT_GT(paper[0], 200);
    EXPECT_GT(paper[1], 180);
    EXPECT_GT(paper[2], 130);
    Rect icon = dialog->childByName("icon")->bounds();
    auto disc =
        at(static_cast<int>(icon.x + icon.width * 0.3), static_cast<int>(icon.y + icon.height / 2));
    EXPECT_LT(disc[0], 90);
    EXPECT_LT(disc[1], 100);
    EXPECT_GT(disc[2], disc[0]);
    // Some of the text is drawn in black on the paper.
    Rect label = dialog->childByName("msgLabel")->bounds();
    int dark = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.bottom()); ++y) {
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.right()); ++x) {
            auto c = at(x, y);
            if (c[0] < 80 && c[1] < 80 && c[2] < 80) ++dark;
        }
    }
    EXPECT_GT(dark, 30) << "no text pixels in the label";
}

// The frame of a stock dialog is as thick at the top and bottom as at the
// sides, however many lines its text takes. Saved for a look at both.
TEST(DialogPicture, TheFrameIsEvenOnOneLineAndOnMany) {
    std::string many;
    for (int i = 0; i < 9; ++i) many += "The market is closed for the night. ";
    struct Case {
        const char* file;
        std::string text;
    };
    const Case cases[] = {{"dialog_one_line.png", "Saved."}, {"dialog_many_lines.png", many}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        GlClient client;
        ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
        auto screen = client.app->transitionToEx(std::nullopt, "VHShopEx");
        ASSERT_TRUE(screen);
        screen->showDialogInfo(c.text);
        std::vector<uint8_t> rgba = client.draw(c.file);
        auto dialog = client.app->getPreviousVHScreen("VHDialogInfo");
        ASSERT_TRUE(dialog);
        Rect box = dialog->childByName("box")->bounds();
        // Pixels from the box's edge, going in, until the parchment face.
        auto paper = [&](int x, int y) {
            const uint8_t* px = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
            return px[0] > 200 && px[1] > 180 && px[2] > 130;
        };
        auto frame = [&](int x, int y, int dx, int dy) {
            int n = 0;
            while (n < 60 && !paper(x + n * dx, y + n * dy)) ++n;
            return n;
        };
        // A column right of the text, clear of it on every line.
        const int cx = static_cast<int>(box.x + box.width * 330 / 360);
        const int cy = static_cast<int>(box.y + box.height / 2);
        const int top = frame(cx, static_cast<int>(box.y) + 1, 0, 1);
        const int bottom = frame(cx, static_cast<int>(box.bottom()) - 2, 0, -1);
        const int left = frame(static_cast<int>(box.x) + 1, cy, 1, 0);
        const int right = frame(static_cast<int>(box.right()) - 2, cy, -1, 0);
        ASSERT_GT(left, 3) << "a frame is drawn";
        EXPECT_NEAR(top, left, 1);
        EXPECT_NEAR(bottom, left, 1);
        EXPECT_NEAR(right, left, 1);
        // Down that column the face is whole between the frame's inner lines:
        // no seam where the parts meet.
        const int inner = 2 * left;
        int seams = 0;
        for (int y = static_cast<int>(box.y) + inner; y < static_cast<int>(box.bottom()) - inner;
             ++y) {
            seams += paper(cx, y) ? 0 : 1;
        }
        EXPECT_EQ(seams, 0);
    }
}

// The lowest row of a picture with anything drawn in it, -1 when blank.
int lowestInkedRow(const BitmapData& b) {
    for (int y = b.height() - 1; y >= 0; --y) {
        for (int x = 0; x < b.width(); ++x) {
            if (b.pixel(x, y)[3] != 0) return y;
        }
    }
    return -1;
}

// With the running client's fonts, at a phone's and a desktop's size in both
// languages, the duel's tutorial texts in the boxes it opens them in: each
// text draws whole in its label (a label with room to spare draws the same
// pixels) and ends above the Continue button and the Skip box.
TEST(DialogPicture, TutorialTextsDrawWholeAboveTheControls) {
    struct Step {
        const char* key;
        int w, h;
    };
    const Step steps[] = {
        {"INFO_MAXIMUS", 200, 200},         {"INFO_OBSERVER_MODE", 250, 200},
        {"YELLOW_CARD", 220, 170},          {"HAND_FULL", 180, 140},
        {"DUELWELCOME1", 260, 150},         {"DUELWELCOME2", 250, 85},
        {"DUELSTARTED1", 250, 125},         {"DUELSTARTED3", 250, 170},
        {"DUELSTARTED4", 280, 190},         {"INVOKECRIATURE", 300, 185},
        {"INVOKECRIATUREZOOM", 300, 150},   {"ENDTURN1", 290, 160},
        {"INVOKEPOWER2", 270, 160},         {"ATTACK1", 340, 145},
        {"EXPLAIN_ATTACK_MECH", 230, 190},  {"TUT_DUEL_RESULT", 270, 280},
        {"ATTACKINGTOYOU", 250, 160},       {"FIRSTATTACKDONE", 360, 190},
        {"INVOKEDRANGECREATURE", 290, 180}, {"INVOKEDEFFECTSCREATURE", 320, 170},
        {"DEATHMODETUTO", 250, 150},        {"REMEMBERENDTURN", 230, 130},
    };
    for (const auto& device : test::kPictureDevices) {
        for (const char* language : test::kPictureLanguages) {
            SCOPED_TRACE(std::string(device.name) + " " + language);
            VirtualClock clock;
            TimerService timers(clock);
            HeadlessTcpFactory tcp;
            HeadlessHttpClient http(&clock);
            VorhastScreenPlatform p;
            p.kit = std::make_shared<ClassicScreenKit>(VH_TEST_ASSET_DIR);
            p.deviceLanguage = language;
            auto app = std::make_shared<Vorhast>(Vorhast::Services{clock, timers, tcp, http},
                                                 std::move(p));
            ClassicLayer classic(static_cast<float>(device.w), static_cast<float>(device.h));
            classic.stage()->addChild(app);
            ASSERT_GT(app->rescaleRatio, 0);
            VHLocale::initExtendedData();

            for (const auto& step : steps) {
                SCOPED_TRACE(step.key);
                auto t = std::static_pointer_cast<VHTutorialMsg>(
                    app->transitionTo(std::nullopt, "VHTutorialMsg"));
                ASSERT_TRUE(t);
                t->msgW = step.w;
                t->msgH = step.h;
                t->msgText = app->getNlsString(step.key);
                ASSERT_NE(t->msgText, step.key) << "a text of the table";
                t->setStepCode(step.key);
                t->showTutorial();
                auto label = std::static_pointer_cast<KitLabel>(t->childByName("msgLabel"));
                ASSERT_TRUE(label);

                // The label drawn alone at the scale the stage draws it at.
                const Matrix2D global = label->globalMatrix();
                const Matrix2D scale{global.a, global.b, global.c, global.d, 0, 0};
                const Rect box = label->localBounds();
                auto drawn = [&] {
                    BitmapData b(static_cast<int>(std::ceil(box.width * global.a)) + 8,
                                 static_cast<int>(std::ceil(box.height * global.d)) + 400);
                    ClassicLayer::drawInto(b, *label, scale);
                    return b;
                };
                const BitmapData asBuilt = drawn();
                label->setBoxSize(box.width, box.height + 400 / global.d);
                const BitmapData roomy = drawn();
                label->setBoxSize(box.width, box.height);
                const int inked = lowestInkedRow(roomy);
                ASSERT_GT(inked, 0);
                EXPECT_EQ(lowestInkedRow(asBuilt), inked) << "the label cuts its text";
                EXPECT_TRUE(asBuilt.bytes() == roomy.bytes()) << "the label cuts its text";

                // In the overlay's own space, which the controls share.
                const float textBottom =
                    label->y() + static_cast<float>(inked + 1) / global.d * label->scaleY();
                for (const char* name : {"btnAddNew", "muteMusicButton"}) {
                    EXPECT_LT(textBottom, t->childByName(name)->y()) << name;
                }
                app->unloadPreviousVHScreen("VHTutorialMsg");
            }
        }
    }
}

}  // namespace
}  // namespace vh
