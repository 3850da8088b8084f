/*
 * Checks which window size a resolution text gives on a given screen, whether the host's version
 * text names another version, and whether landscape gets locked. The window and version rules run
 * as tables of inputs and expected results, with a trace for each row. The other tests hand in
 * headless objects for the system and the orientation service and then read back the state these
 * recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "core/stage/InstallerVersion.h"
#include "core/stage/InstallerWindow.h"
#include "core/stage/VorhastSetStage.h"
#include "platform/system/HeadlessOrientation.h"
#include "platform/system/HeadlessSystem.h"

namespace vh {
namespace {

using Size = InstallerWindow::Size;

TEST(InstallerWindow, ChoiceOfResolutionWithFallBacksForSmallScreens) {
    struct Case {
        std::optional<std::string> resol;
        Size screen;
        Size window;
        bool fullscreen;
    };
    // An unset, empty or unlisted text such as 1280 gives 800 x 600. The rows one pixel apart fix
    // the boundary: a size stays while its height minus 1 is not above the screen height, so 600
    // fits a height of 599 but not 598.
    const Case cases[] = {
        {"640", {1920, 1080}, {640, 480}, false},
        {"800", {1920, 1080}, {800, 600}, false},
        {"1024", {1920, 1080}, {1024, 768}, false},
        {std::nullopt, {1920, 1080}, {800, 600}, false},
        {"", {1920, 1080}, {800, 600}, false},
        {"1280", {1920, 1080}, {800, 600}, false},
        {"full", {1366, 768}, {1366, 768}, true},
        // 768 - 1 does not exceed a 767-pixel screen; 1024 x 768 stays.
        {"1024", {1366, 767}, {1024, 768}, false},
        // One pixel less and 1024 x 768 no longer fits: 800 x 600.
        {"1024", {1366, 766}, {800, 600}, false},
        // Too small for 800 x 600 as well: 640 x 480.
        {"1024", {1024, 598}, {640, 480}, false},
        {"800", {1024, 598}, {640, 480}, false},
        {std::nullopt, {1024, 599}, {800, 600}, false},
        // Nothing smaller is offered: the last fall-back stays.
        {"800", {320, 240}, {640, 480}, false},
        // An unknown screen cuts nothing.
        {"1024", {0, 0}, {1024, 768}, false},
    };
    for (const auto& c : cases) {
        // The unset text gets a label of its own, so a failure message tells it apart from the
        // empty one.
        SCOPED_TRACE(c.resol.value_or("<unset>") + " on " + std::to_string(c.screen.width) + "x" +
                     std::to_string(c.screen.height));
        const auto plan = InstallerWindow::plan(c.resol, c.screen);
        EXPECT_EQ(plan.size, c.window);
        EXPECT_EQ(plan.fullscreen, c.fullscreen);
    }
}

TEST(InstallerWindow, UsableSizeLeavesTheWindowFrame) {
    // The frame takes 5 pixels of width and 25 of height: 800 - 5 = 795 and 600 - 25 = 575. The
    // parentheses around Size keep the macro from splitting its braces at the comma.
    EXPECT_EQ(InstallerWindow::usableSize({800, 600}), (Size{795, 575}));
    EXPECT_EQ(InstallerWindow::usableSize({1366, 768}), (Size{1361, 743}));
}

TEST(InstallerWindow, SizesTheDeviceWindowOrGoesFullScreen) {
    HeadlessSystem system;
    // 768 - 1 = 767 exceeds 720 but 600 - 1 = 599 does not, so a request for 1024 ends at 800 x
    // 600.
    system.setScreenSize({1280, 720});
    EXPECT_EQ(InstallerWindow::apply(system, "1024"), (Size{800, 600}));
    EXPECT_EQ(system.windowSize(), (Size{800, 600}));
    EXPECT_FALSE(system.fullscreen());

    EXPECT_EQ(InstallerWindow::apply(system, "full"), (Size{1280, 720}));
    EXPECT_TRUE(system.fullscreen());
    EXPECT_EQ(system.windowSize(), (Size{1280, 720}));

    // Back from full screen to a window.
    EXPECT_EQ(InstallerWindow::apply(system, "640"), (Size{640, 480}));
    EXPECT_FALSE(system.fullscreen());
}

TEST(InstallerVersion, ObsoleteOnlyWhenTheHostNamesAnotherVersion) {
    struct Case {
        std::string text;
        bool obsolete;
    };
    // Blanks are cut only at the ends, so two versions on two lines are unreadable, not obsolete.
    // The last row passes its length because the text would otherwise stop at the null character
    // and read as 2.2, a well-formed version that differs.
    const Case cases[] = {
        {"2.1.1", false},
        {"2.1.1\n", false},
        {"\n2.1.1", false},
        {"2.2.0", true},
        {"2.2.0\n", true},
        {"2.0", true},
        // Line endings and blanks around the version are not part of it.
        {"2.1.1\r\n", false},
        {"2.1.1\n\n", false},
        {"2.1.1  ", false},
        {" \t2.1.1\r\n\r\n", false},
        {"2.2.0\r\n", true},
        // An empty or unreadable answer names no version at all.
        {"", false},
        {" \r\n", false},
        {"<html><body>Not Found</body></html>", false},
        {"2.1.1\n2.2.0", false},
        {"2..1", false},
        {".2.1", false},
        {"2.1.", false},
        {"v2.2.0", false},
        {std::string("2.2\0.0", 6), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(InstallerVersion::isObsolete(c.text, "2.1.1"), c.obsolete);
    }
}

TEST(InstallerVersion, AddressCarriesTheVersionAndTheTime) {
    EXPECT_EQ(InstallerVersion::url("http://content.test/vh/", "2.1.1", 1800000000123),
              "http://content.test/vh/installer_version.txt?2.1.1&1800000000123");
}

// Fails by throwing, where the headless service is told to refuse.
class ThrowingOrientation final : public OrientationService {
  public:
    bool lockLandscape() override { throw std::runtime_error("no orientation service"); }
};

TEST(VorhastSetStage, OnlyTheIOSBuildLocksLandscapeAndAFailureIsIgnored) {
    HeadlessOrientation orientation;
    EXPECT_FALSE(VorhastSetStage::applyFor(false, orientation));
    EXPECT_EQ(orientation.landscapeLocks(), 0);
    EXPECT_TRUE(VorhastSetStage::applyFor(true, orientation));
    EXPECT_EQ(orientation.landscapeLocks(), 1);

    orientation.setRefuse(true);
    // The result says that a lock was tried, not that it worked: the refused attempt still returns
    // true and is still counted.
    EXPECT_TRUE(VorhastSetStage::applyFor(true, orientation));
    EXPECT_EQ(orientation.landscapeLocks(), 2);

    ThrowingOrientation throwing;
    EXPECT_NO_THROW(VorhastSetStage::applyFor(true, throwing));
}

}  // namespace
}  // namespace vh
