/*
 * Checks the rules for file names, then one contract that the disk store and the memory store must
 * both meet, then what holds for the disk alone. The contract tests run once per kind of store:
 * SetUp builds it with one packaged file in the App folder, and the tests use it only through the
 * FileStore interface. App can be read but not changed, while Storage takes writes. Answers to
 * asynchronous calls come out of poll(), so the tests call it in bounded loops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/storage/DiskFileStore.h"
#include "platform/storage/FileNames.h"
#include "platform/storage/MemoryFileStore.h"
#include "unit/platform/storage/TempFolder.h"

namespace vh {
namespace {

TEST(FileNames, RefusesEveryNameThatCouldLeaveItsFolder) {
    // plain means a single name directly inside a folder; relative also allows sub-folders
    // separated by a slash. Each plain name in the table is relative too, but "a/b" is only
    // relative.
    struct Case {
        std::string name;
        bool plain;
        bool relative;
    };
    // Backslashes and drive letters are refused although they are ordinary characters in a Linux
    // file name. The name with a zero byte is built with its length of 3, because a bare literal
    // would end at "a" and pass as plain.
    const std::vector<Case> cases = {
        {"vhimg_dark", true, true},
        {"cards3.txt", true, true},
        {"ext/boards/dark.png", false, true},
        {"..", false, false},
        {".", false, false},
        {"../x", false, false},
        {"ext/../../x", false, false},
        {"a/b", false, true},
        {"a\\b", false, false},
        {"..\\x", false, false},
        {"", false, false},
        {"/etc/passwd", false, false},
        {"C:x", false, false},
        {"a//b", false, false},
        {"a/", false, false},
        {std::string("a\0b", 3), false, false},
        {"line\nbreak", false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(FileNames::isPlainName(test.name), test.plain);
        EXPECT_EQ(FileNames::isRelativePath(test.name), test.relative);
    }
}

// The same contract on disk and in memory.
class FileStoreContract : public ::testing::TestWithParam<bool> {
  protected:
    // The parameter picks the store: true for disk, false for memory. Both start with the same
    // packaged file and an empty Storage folder.
    void SetUp() override {
        if (GetParam()) {
            std::filesystem::create_directories(folder_.path() / "app" / "ext");
            std::filesystem::create_directories(folder_.path() / "storage");
            std::ofstream(folder_.path() / "app" / "ext" / "x.png") << "png";
            auto disk = std::make_unique<DiskFileStore>(
                DiskFileStore::Folders{folder_.path() / "app", folder_.path() / "storage",
                                       folder_.path() / "documents"},
                4);
            store_ = std::move(disk);
        } else {
            auto memory = std::make_unique<MemoryFileStore>();
            // Uses put() because write() refuses the App folder.
            memory->put(Folder::App, "ext/x.png", "png");
            store_ = std::move(memory);
        }
    }
    // Declared before the store and so destroyed after it: a disk store finishes its queued writes
    // at its end and needs the folder until then.
    test::TempFolder folder_;
    std::unique_ptr<FileStore> store_;
};

TEST_P(FileStoreContract, WritesReadsListsAndRemovesPlainFiles) {
    FileStore& store = *store_;
    EXPECT_FALSE(store.exists(Folder::Storage, "cards3.txt"));
    ASSERT_TRUE(store.write(Folder::Storage, "cards3.txt", "v1"));
    // The length of 4 keeps the zero byte and the z behind it, so the read below shows that
    // content is not cut at a zero. It also replaces v1 instead of adding to it.
    ASSERT_TRUE(store.write(Folder::Storage, "cards3.txt", std::string("v2\0z", 4)));
    ASSERT_TRUE(store.write(Folder::Storage, "vhimg_dark", "old"));
    // A cache's write skips the sync but replaces the file all the same.
    ASSERT_TRUE(store.writeUnsynced(Folder::Storage, "vhimg_dark", "png"));
    EXPECT_EQ(store.read(Folder::Storage, "vhimg_dark"), std::optional<std::string>("png"));
    EXPECT_EQ(store.read(Folder::Storage, "cards3.txt"), std::string("v2\0z", 4));
    EXPECT_EQ(store.list(Folder::Storage), (std::vector<std::string>{"cards3.txt", "vhimg_dark"}));
    EXPECT_TRUE(store.remove(Folder::Storage, "vhimg_dark"));
    // The file is already gone, and removing nothing counts as failure.
    EXPECT_FALSE(store.remove(Folder::Storage, "vhimg_dark"));
    EXPECT_EQ(store.list(Folder::Storage), std::vector<std::string>{"cards3.txt"});

    EXPECT_EQ(store.read(Folder::App, "ext/x.png"), std::optional<std::string>("png"));
    // All three ways to change a packaged file must fail, and the read after them shows that its
    // content stayed.
    EXPECT_FALSE(store.write(Folder::App, "ext/x.png", "changed"));
    EXPECT_FALSE(store.writeUnsynced(Folder::App, "ext/x.png", "changed"));
    EXPECT_FALSE(store.remove(Folder::App, "ext/x.png"));
    EXPECT_EQ(store.read(Folder::App, "ext/x.png"), std::optional<std::string>("png"));
    EXPECT_TRUE(store.list(Folder::App).empty()) << "sub-folders are not files";
}

TEST_P(FileStoreContract, RefusedNamesFailLikeMissingFiles) {
    FileStore& store = *store_;
    // A real file for the refused names to miss: "../storage/x" would lead straight to it on disk
    // if it were followed.
    store.write(Folder::Storage, "x", "secret-ish");
    for (const std::string name : {"../x", "a/b", "a\\b", "", "/etc/hostname", "../storage/x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.write(Folder::Storage, name, "bad"));
        EXPECT_FALSE(store.writeUnsynced(Folder::Storage, name, "bad"));
        EXPECT_FALSE(store.exists(Folder::Storage, name));
        EXPECT_EQ(store.read(Folder::Storage, name), std::nullopt);
        EXPECT_FALSE(store.remove(Folder::Storage, name));
        EXPECT_EQ(store.read(Folder::App, name), std::nullopt);
        EXPECT_EQ(store.nativePath(Folder::App, name), std::nullopt);
    }
    // The same file seen from App: out of ext, out of app and into storage. Each part is an
    // ordinary name or "..", so the path must be refused as a whole.
    EXPECT_EQ(store.read(Folder::App, "ext/../../storage/x"), std::nullopt);
    EXPECT_EQ(store.list(Folder::Storage), std::vector<std::string>{"x"});
}

TEST_P(FileStoreContract, AsynchronousReadsAnswerOnALaterPoll) {
    FileStore& store = *store_;
    store.write(Folder::Storage, "big", "0123456789");
    // The outer optional tells whether the callback has run, the inner one whether the read found
    // a file.
    std::optional<std::optional<std::string>> big, missing;
    store.readAsync(Folder::Storage, "big", [&](std::optional<std::string> b) { big = b; });
    store.readAsync(Folder::Storage, "../big", [&](std::optional<std::string> b) { missing = b; });
    EXPECT_FALSE(big.has_value());
    // Bounded, so an answer that never comes fails the test instead of hanging it. The refused
    // read must have been answered by the time the good one is.
    for (int i = 0; i < 5 && !big; ++i) store.poll();
    ASSERT_TRUE(big.has_value() && missing.has_value());
    EXPECT_EQ(*big, std::optional<std::string>("0123456789"));
    EXPECT_EQ(*missing, std::nullopt);
}

// A background write only hands the bytes over: what it did is told on a
// later poll, in the order the writes were given, and a refused name or
// the read-only folder fail there like any other write.
TEST_P(FileStoreContract, BackgroundWritesAreToldOnALaterPoll) {
    FileStore& store = *store_;
    std::vector<std::pair<std::string, bool>> told;
    auto tell = [&](std::string what) {
        // what is captured by copy, since the parameter ends with this call while the callback
        // runs on a later poll.
        return [&told, what](bool written) { told.emplace_back(what, written); };
    };
    store.writeAsync(Folder::Storage, "vhimg_a", "first", tell("first"));
    store.writeAsync(Folder::Storage, "vhimg_a", std::string("second\0", 7), tell("second"));
    store.writeAsync(Folder::Storage, "../a", "bad", tell("refused"));
    store.writeAsync(Folder::App, "ext/x.png", "changed", tell("packaged"));
    // A write may go without a callback. It adds nothing to told, so the loop at the end looks for
    // its file instead.
    store.writeAsync(Folder::Storage, "vhimg_b", "b", nullptr);
    EXPECT_TRUE(told.empty()) << "answered inside the call";
    // Allows at least two seconds of 1 ms waits for writes done in the background, and leaves as
    // soon as four answers are in.
    for (int i = 0; i < 2000 && told.size() < 4; ++i) {
        store.poll();
        if (told.size() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(told.size(), 4u);
    // Sorted, so this compares which answers came and not their order. That the second write
    // landed last is shown by the content of vhimg_a below.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told,
              (std::vector<std::pair<std::string, bool>>{
                  {"first", true}, {"packaged", false}, {"refused", false}, {"second", true}}));
    EXPECT_EQ(store.read(Folder::Storage, "vhimg_a"), std::string("second\0", 7));
    EXPECT_EQ(store.read(Folder::App, "ext/x.png"), std::optional<std::string>("png"));
    for (int i = 0; i < 2000 && !store.exists(Folder::Storage, "vhimg_b"); ++i) {
        store.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(store.list(Folder::Storage), (std::vector<std::string>{"vhimg_a", "vhimg_b"}));
}

// Bool() yields false and true, so every contract test runs twice, with Memory or Disk in its
// name.
INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileStoreContract, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Disk" : "Memory";
                         });

TEST(DiskFileStore, ListingSkipsTheTemporariesOfAtomicWrites) {
    test::TempFolder folder;
    DiskFileStore store({folder.path(), folder.path(), folder.path()});
    // Planted directly under the name pattern of an atomic write's temporary, as an interrupted
    // write would leave it.
    std::ofstream(folder.path() / ".Vorhast.json.tmp") << "{";
    store.write(Folder::Storage, "a", "1");
    EXPECT_EQ(store.list(Folder::Storage), std::vector<std::string>{"a"});
}

// The store's end waits for the writes it was handed, so what a run
// downloaded last is on the disk when it leaves.
TEST(DiskFileStore, WritesStillQueuedAtTheEndAreFinished) {
    test::TempFolder folder;
    {
        DiskFileStore store({folder.path(), folder.path(), folder.path()});
        for (int i = 0; i < 20; ++i) {
            // Appended: GCC 12 at -O3 misreads "f" + a temporary as an
            // overlapping copy (-Wrestrict).
            std::string name = "f";
            name += std::to_string(i);
            // The store's end completes the write but does not call back: no poll() follows, and
            // by then whatever the callback refers to may be gone.
            store.writeAsync(Folder::Storage, name, std::string(100000, 'x'),
                             [](bool) { ADD_FAILURE() << "told after the store's end"; });
        }
    }
    // A second store on the same folder, built after the first has ended, sees only what reached
    // the disk.
    DiskFileStore after({folder.path(), folder.path(), folder.path()});
    EXPECT_EQ(after.list(Folder::Storage).size(), 20u);
    EXPECT_EQ(after.read(Folder::Storage, "f19"), std::string(100000, 'x'));
}

TEST(DiskFileStore, ApplicationFoldersFollowTheUsersDataAndDocumentsFolders) {
    test::TempFolder folder;
    ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (folder.path() / "docs").c_str(), 1);
    // Both variables have to be set before this call, which takes the user's folders from them and
    // also creates the storage folder.
    const auto folders =
        DiskFileStore::applicationFolders("/opt/vorhast/assets", "Vorhast", "Vorhast");
    EXPECT_EQ(folders.app, "/opt/vorhast/assets");
    // Appending "" gives the expected path a trailing slash like the one it is compared with;
    // without it the two would differ although they name the same folder.
    EXPECT_EQ(std::filesystem::path(folders.storage).lexically_normal(),
              (folder.path() / "data" / "Vorhast" / "Vorhast" / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(folders.storage));
    EXPECT_EQ(folders.documents, folder.path() / "docs");
}

}  // namespace
}  // namespace vh
