#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/DiskFileStore.h"
#include "platform/storage/SecretCredentialStore.h"

namespace vh {
namespace {

namespace fs = std::filesystem;

bool isInside(const fs::path& path, const fs::path& folder) {
    const fs::path p = fs::weakly_canonical(path);
    const fs::path f = fs::weakly_canonical(folder);
    auto [end, _] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    return end == f.end();
}

// The tests run as the user who runs them; whatever the client would keep in
// that user's home, or ask that user's keyring, must land in a home of the
// test's own.
TEST(TestIsolation, HomeIsTheTestsOwnAndNoKeyringAnswers) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    ASSERT_FALSE(fs::equivalent(home, account->pw_dir)) << "HOME is the account's own: " << home;
    ASSERT_TRUE(isInside(home, fs::temp_directory_path())) << home;

    // Where the client keeps its preference file.
    const auto folders = DiskFileStore::applicationFolders("assets", "Vorhast", "Vorhast");
    EXPECT_TRUE(isInside(folders.storage, home)) << folders.storage;

    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != 0) {
        EXPECT_FALSE(fs::exists(fs::path(runtime) / "bus")) << runtime;
    }
    SecretCredentialStore store("VorhastTest", std::chrono::seconds(5));
    std::optional<std::optional<std::string>> read;
    store.read("so.data.pwd", [&](std::optional<std::string> s) { read = s; });
    for (int i = 0; i < 5000 && !read; ++i) {
        store.poll();
        usleep(1000);
    }
    ASSERT_TRUE(read.has_value()) << "bus " << (bus ? bus : "<none>");
    EXPECT_EQ(*read, std::nullopt);
    EXPECT_FALSE(store.available()) << "a keyring answered on " << (bus ? bus : "<none>");
}

}  // namespace
}  // namespace vh
