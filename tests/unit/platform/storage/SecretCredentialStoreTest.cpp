#include "platform/storage/SecretCredentialStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/storage/FilePreferenceStore.h"

namespace vh {
namespace {

bool pollUntil(CredentialStore& store, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
        store.poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::optional<std::string> readSecret(CredentialStore& store, const std::string& key) {
    std::optional<std::optional<std::string>> answer;
    store.read(key, [&](std::optional<std::string> secret) { answer = std::move(secret); });
    EXPECT_TRUE(pollUntil(store, [&] { return answer.has_value(); }));
    return answer.value_or(std::nullopt);
}

bool writeSecret(CredentialStore& store, const std::string& key, const std::string& secret) {
    std::optional<bool> answer;
    store.write(key, secret, [&](bool ok) { answer = ok; });
    EXPECT_TRUE(pollUntil(store, [&] { return answer.has_value(); }));
    return answer.value_or(false);
}

bool eraseSecret(CredentialStore& store, const std::string& key) {
    std::optional<bool> answer;
    store.erase(key, [&](bool ok) { answer = ok; });
    EXPECT_TRUE(pollUntil(store, [&] { return answer.has_value(); }));
    return answer.value_or(false);
}

// Every byte of every file below the folder, to look for a secret in clear.
bool anyFileContains(const std::filesystem::path& folder, const std::string& needle) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        if (content.find(needle) != std::string::npos) return true;
    }
    return false;
}

// Runs under scripts/test-keyring: a private session bus with a fresh,
// unlocked keyring whose files live below $HOME.
TEST(SecretCredentialStore, StoresReadsReplacesAndErasesASecret) {
    SecretCredentialStore store("VorhastTest");
    const std::string key = "so.data.pwd";
    ASSERT_TRUE(writeSecret(store, key, "first pa$$word \xc3\xa9"));
    EXPECT_TRUE(store.available());
    EXPECT_EQ(readSecret(store, key), std::optional<std::string>("first pa$$word \xc3\xa9"));
    ASSERT_TRUE(writeSecret(store, key, "second"));
    EXPECT_EQ(readSecret(store, key), std::optional<std::string>("second"));
    EXPECT_EQ(readSecret(store, "other"), std::nullopt);
    EXPECT_TRUE(eraseSecret(store, key));
    EXPECT_EQ(readSecret(store, key), std::nullopt);
    EXPECT_TRUE(eraseSecret(store, key)) << "erasing nothing is not a failure";
}

TEST(SecretCredentialStore, NoFileHoldsTheStoredPasswordInClear) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const std::filesystem::path storage = std::filesystem::path(home) / "storage";
    const std::string password = "Unmistakable-Pw-4711";
    {
        SecretCredentialStore store("VorhastTest");
        FilePreferenceStore preferences(storage, "Vorhast");
        preferences.set("user", "amy");
        // Each test uses its own key: CTest may run them at the same time.
        ASSERT_TRUE(writeSecret(store, "clear-text-check", password));
        EXPECT_EQ(readSecret(store, "clear-text-check"), std::optional<std::string>(password));
    }
    // The keyring's own files live below $HOME too; they must be encrypted.
    EXPECT_FALSE(anyFileContains(home, password));
    EXPECT_TRUE(anyFileContains(storage, "amy"));
}

// The client quits right after the player changed the remembered password or
// switched remembering off: the store goes before any poll of the frame
// loop, yet what was asked last is what the keyring keeps.
TEST(SecretCredentialStore, WritesAndErasesAskedJustBeforeExitAreDone) {
    const std::string key = "asked-before-exit";
    {
        SecretCredentialStore store("VorhastTest");
        ASSERT_TRUE(writeSecret(store, key, "first"));
    }
    {
        SecretCredentialStore store("VorhastTest");
        store.write(key, "second", nullptr);
        EXPECT_TRUE(store.completePending(std::chrono::seconds(10)));
    }
    {
        SecretCredentialStore store("VorhastTest");
        EXPECT_EQ(readSecret(store, key), std::optional<std::string>("second"));
        store.erase(key, nullptr);
        EXPECT_TRUE(store.completePending(std::chrono::seconds(10)));
    }
    SecretCredentialStore store("VorhastTest");
    EXPECT_EQ(readSecret(store, key), std::nullopt);
}

TEST(SecretCredentialStore, ADroppedStoreNeverCallsBack) {
    bool called = false;
    {
        SecretCredentialStore store("VorhastTest");
        store.read("dropped-store", [&](std::optional<std::string>) { called = true; });
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace vh
