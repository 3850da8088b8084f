/*
 * Checks that preferences are written through to a plain store while the password goes to a
 * separate credential store that answers later. Both stores belong to the fixture and outlive the
 * preferences objects, so building a second object over them stands for a restart. Credential
 * answers arrive when a test calls poll(), which lets it choose what happens before and after the
 * password is known. One test swaps the memory store for a real file to look at the bytes on disk.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/prefs/VHPreferences.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/MemoryCredentialStore.h"
#include "platform/storage/MemoryPreferenceStore.h"

namespace vh {
namespace {

class VHPreferencesTest : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemoryCredentialStore> secrets = std::make_shared<MemoryCredentialStore>();

    // Builds the preferences as a program start would and polls once, so the password read begun
    // by the constructor is already answered. Tests that need the time before that answer
    // construct VHPreferences themselves.
    std::unique_ptr<VHPreferences> start() {
        auto prefs = std::make_unique<VHPreferences>(store, secrets);
        secrets->poll();
        return prefs;
    }

    // Fails when any stored property or value holds the text.
    void expectNowhereInStore(const std::string& text) {
        for (const auto& property : store->properties()) {
            EXPECT_EQ(property.find(text), std::string::npos) << property;
            EXPECT_EQ(store->get(property).value_or("").find(text), std::string::npos) << property;
        }
    }
};

// Three answers must stay apart: nullopt for a key never set, "" for one set to empty text, and
// nullopt again for an unknown name even after a set. Names need the exact prefix and case, so the
// bare property "mutemusic" is unknown as a key.
TEST_F(VHPreferencesTest, TellsNeverSetFromEmptyFromUnknown) {
    auto prefs = start();
    EXPECT_EQ(prefs->getPreference("so.data.mutemusic"), std::nullopt);

    prefs->setPreference("so.data.mutemusic", "");
    EXPECT_EQ(prefs->getPreference("so.data.mutemusic"), "");
    EXPECT_EQ(store->get("mutemusic"), "");

    prefs->setPreference("so.data.mutemusic", "1");
    EXPECT_EQ(prefs->getPreference("so.data.mutemusic"), "1");

    const int writesBefore = store->writeCount();
    for (const char* unknown : {"so.data.volume", "mutemusic", "so.data.", "so.data.MUTEMUSIC",
                                "SO.DATA.mutemusic", ""}) {
        prefs->setPreference(unknown, "x");
        EXPECT_EQ(prefs->getPreference(unknown), std::nullopt) << unknown;
    }
    EXPECT_EQ(store->properties(), std::vector<std::string>{"mutemusic"});
    EXPECT_EQ(store->get("mutemusic"), "1");
    // Every set writes through, also one that stores nothing.
    EXPECT_EQ(store->writeCount(), writesBefore + 6);
}

TEST_F(VHPreferencesTest, StoresEveryListedKeyUnderItsProperty) {
    auto prefs = start();
    for (const char* property :
         {"user", "mutemusic", "mutesounds", "nversion", "servermap", "tutostepx1", "tutostepx2",
          "tutostepx3", "resol", "cardsize", "tutoshandfull", "tutosyellowc", "lastvhv"}) {
        const std::string key = std::string("so.data.") + property;
        const int writesBefore = store->writeCount();
        prefs->setPreference(key, std::string("v-") + property);
        EXPECT_GT(store->writeCount(), writesBefore) << key;
        EXPECT_EQ(store->get(property), std::string("v-") + property);
        EXPECT_EQ(prefs->getPreference(key), std::string("v-") + property);
    }
}

// Each start() result is a temporary that dies at the end of its statement, so a value has to
// reach the shared stores without any later call on the object that set it.
TEST_F(VHPreferencesTest, ValuesSurviveARestart) {
    start()->setPreference("so.data.cardsize", "CS_BIG");
    start()->setPreference("so.data.pwd", "s3cret");
    auto again = start();
    EXPECT_EQ(again->getPreference("so.data.cardsize"), "CS_BIG");
    EXPECT_EQ(again->getPreference("so.data.pwd"), "s3cret");
}

TEST_F(VHPreferencesTest, PasswordGoesToTheCredentialStoreOnly) {
    auto prefs = start();
    prefs->setPreference("so.data.user", "ana@example.org");
    const int writesBefore = store->writeCount();
    prefs->setPreference("so.data.pwd", "s3cret-pw");
    secrets->poll();

    EXPECT_EQ(secrets->peek("pwd"), "s3cret-pw");
    EXPECT_EQ(prefs->getPreference("so.data.pwd"), "s3cret-pw");
    // Setting the password still counts as one write of the plain store, although neither its
    // value nor its name may turn up there.
    EXPECT_EQ(store->writeCount(), writesBefore + 1);
    expectNowhereInStore("s3cret-pw");
    expectNowhereInStore("pwd");
}

TEST_F(VHPreferencesTest, PasswordNeverReachesThePreferenceFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vh-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and the folder path may be taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    auto file = std::make_shared<FilePreferenceStore>(folder, "Vorhast");
    {
        // The inner scope destroys these preferences before the file is read, as an ended program
        // would.
        VHPreferences prefs(file, secrets);
        secrets->poll();
        prefs.setPreference("so.data.user", "ana@example.org");
        prefs.setPreference("so.data.pwd", "s3cret-pw");
        prefs.setPreference("so.data.cardsize", "CS_BIG");
        secrets->poll();
    }
    std::ifstream in(file->file(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // Finding the user name proves that the file was written and read; without it, an empty stream
    // would pass the two absence checks below.
    EXPECT_NE(content.str().find("ana@example.org"), std::string::npos) << content.str();
    EXPECT_EQ(content.str().find("s3cret-pw"), std::string::npos) << content.str();
    EXPECT_EQ(content.str().find("pwd"), std::string::npos) << content.str();

    // A restart finds both again, each in its own store.
    VHPreferences again(std::make_shared<FilePreferenceStore>(folder, "Vorhast"), secrets);
    secrets->poll();
    EXPECT_EQ(again.getPreference("so.data.user"), "ana@example.org");
    EXPECT_EQ(again.getPreference("so.data.pwd"), "s3cret-pw");
    // The checks since the folder was made are EXPECTs, so a failed one still gets here and the
    // folder is removed.
    std::filesystem::remove_all(folder);
}

TEST_F(VHPreferencesTest, EmptyPasswordForgetsTheRememberedOne) {
    auto prefs = start();
    prefs->setPreference("so.data.user", "ana");
    prefs->setPreference("so.data.pwd", "s3cret");
    secrets->poll();

    // A login with remembering off stores "" for both.
    prefs->setPreference("so.data.user", "");
    prefs->setPreference("so.data.pwd", "");
    secrets->poll();
    EXPECT_EQ(prefs->getPreference("so.data.user"), "");
    // Empty text means different things for the two keys: the user stays stored as "", while the
    // password entry is erased and reads as never set.
    EXPECT_EQ(prefs->getPreference("so.data.pwd"), std::nullopt);
    EXPECT_EQ(secrets->peek("pwd"), std::nullopt);
    EXPECT_EQ(start()->getPreference("so.data.pwd"), std::nullopt);
}

TEST_F(VHPreferencesTest, PasswordIsKnownOnceTheCredentialStoreAnswers) {
    start()->setPreference("so.data.pwd", "s3cret");
    secrets->poll();

    // Built without start(), so that the read is still waiting for its answer.
    VHPreferences prefs(store, secrets);
    int calls = 0;
    prefs.whenPasswordLoaded([&] { ++calls; });
    EXPECT_FALSE(prefs.passwordLoaded());
    EXPECT_EQ(prefs.getPreference("so.data.pwd"), std::nullopt);
    EXPECT_EQ(calls, 0);

    secrets->poll();
    EXPECT_TRUE(prefs.passwordLoaded());
    EXPECT_EQ(prefs.getPreference("so.data.pwd"), "s3cret");
    EXPECT_EQ(calls, 1);
    // Once the password is loaded, a new listener is called at once, with no further poll; the
    // first one is not called again.
    prefs.whenPasswordLoaded([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

// Runs once with a new password and once with none, which is set as "". In both passes the
// constructor's read is unanswered when the change is made, and its answer must not bring "old"
// back.
TEST_F(VHPreferencesTest, ALateReadDoesNotUndoAPasswordChange) {
    for (std::optional<std::string> changed :
         {std::optional<std::string>("new"), std::optional<std::string>()}) {
        // A fresh store for each pass keeps the first pass's password out of the second. It must
        // be replaced before start(), which hands the current one to the preferences.
        secrets = std::make_shared<MemoryCredentialStore>();
        start()->setPreference("so.data.pwd", "old");
        secrets->poll();

        VHPreferences prefs(store, secrets);
        prefs.setPreference("so.data.pwd", changed.value_or(""));  // before the read answers
        secrets->poll();
        EXPECT_EQ(prefs.getPreference("so.data.pwd"), changed);
        EXPECT_EQ(secrets->peek("pwd"), changed);
    }
}

// With the credential store unavailable the password is dropped: it must not fall back to the
// plain store.
TEST_F(VHPreferencesTest, WithoutAProtectedStoreThePasswordIsNotRemembered) {
    secrets->setAvailable(false);
    start()->setPreference("so.data.pwd", "s3cret");
    secrets->poll();
    EXPECT_EQ(start()->getPreference("so.data.pwd"), std::nullopt);
    expectNowhereInStore("s3cret");
}

TEST_F(VHPreferencesTest, AnswerAfterDestructionIsIgnored) {
    {
        VHPreferences prefs(store, secrets);
        prefs.whenPasswordLoaded([] { FAIL() << "reached a destroyed listener"; });
    }
    secrets->poll();
    // Shows that the poll did handle the waiting read, so the listener's silence is not just an
    // answer still pending.
    EXPECT_EQ(secrets->pendingCount(), 0u);
}

}  // namespace
}  // namespace vh
