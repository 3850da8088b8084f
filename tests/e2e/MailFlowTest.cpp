#include <filesystem>

#include "e2e/support/AccountScreens.h"

namespace vh::e2e {
namespace {

// A 1000 x 750 window, whose stage is the whole design: the hub's mail
// button; the mailbox (480 x 290, centred under its title) with New, which
// is Send in the writer, the writer's Friends, subject and body; the
// friend picker (460 x 290) with its first two rows' Select and its OK.
constexpr DesignBox kMailButton{415, 2, 35, 35};
constexpr DesignBox kMailbox{10, 52.5, 480, 290};
constexpr DesignBox kNewOrSend{40, 302.5, 32, 32};
constexpr DesignBox kFriends{390, 85.5, 32, 32};
constexpr DesignBox kSubject{140, 120.5, 240, 22};
constexpr DesignBox kBody{140, 150.5, 320, 146};
constexpr DesignBox kPicker{20, 52.5, 460, 290};
constexpr DesignBox kFirstSelect{260, 118.5, 90, 22};
constexpr DesignBox kSecondSelect{260, 147.5, 90, 22};
constexpr DesignBox kPickerOk{414, 300.5, 36, 36};

class MailFlow : public AccountScreens {};

// From the hub: the mailbox opens, New opens the writer, Friends the
// picker, where the first two friends are chosen; with a subject and a
// body typed, Send reaches the stand-in with both nicks.
TEST_F(MailFlow, AMailToTwoPickedFriendsReachesTheServer) {
    auto& standin = startStandin({.scenario = scenario("demo.txt")});
    ASSERT_TRUE(standin.ok());
    auto& client = enterHubAsWren(standin);
    EXPECT_TRUE(waitForStill(client, kMailbox));
    clickDesign(client, centreX(kMailButton), centreY(kMailButton));
    EXPECT_TRUE(standin.waitForJournal("exec,message.rgetmessages,"));
    EXPECT_TRUE(waitForStill(client, kMailbox));
    step("mailbox");
    clickDesign(client, centreX(kNewOrSend), centreY(kNewOrSend));
    EXPECT_TRUE(waitForStill(client, kMailbox));
    clickDesign(client, centreX(kFriends), centreY(kFriends));
    EXPECT_TRUE(waitForStill(client, kPicker));
    step("picker");
    clickDesign(client, centreX(kFirstSelect), centreY(kFirstSelect));
    clickDesign(client, centreX(kSecondSelect), centreY(kSecondSelect));
    EXPECT_TRUE(waitForStill(client, kPicker));
    clickDesign(client, centreX(kPickerOk), centreY(kPickerOk));
    EXPECT_TRUE(waitForStill(client, kMailbox));
    clickDesign(client, centreX(kSubject), centreY(kSubject));
    display().type("Hello");
    clickDesign(client, centreX(kBody), centreY(kBody));
    display().type("See you");
    EXPECT_TRUE(waitForStill(client, kMailbox));
    step("written");
    std::filesystem::create_directories(VH_E2E_ARTIFACTS);
    shot().savePng(std::filesystem::path(VH_E2E_ARTIFACTS) / "mail_written.png");
    clickDesign(client, centreX(kNewOrSend), centreY(kNewOrSend));
    EXPECT_TRUE(standin.waitForJournal(
        "exec,message.rcreatemessage,DEMO1,NONE,\"to=Tordek,Mira,&subject=Hello&text=See you"));
}

}  // namespace
}  // namespace vh::e2e
