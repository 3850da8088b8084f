#include "platform/storage/FilePreferenceStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/storage/AtomicFile.h"
#include "unit/platform/storage/TempFolder.h"

namespace vh {
namespace {

void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FilePreferenceStore, ValuesSurviveARestartAndAbsentStaysApartFromEmpty) {
    test::TempFolder folder;
    {
        FilePreferenceStore store(folder.path(), "Vorhast");
        ASSERT_TRUE(store.set("user", ""));
        ASSERT_TRUE(store.set("servermap", "1.host=a\nport=\"4100\"&x=\xc3\xa9"));
        ASSERT_TRUE(store.set("cardsize", "CS_MEDIUM"));
        ASSERT_TRUE(store.remove("cardsize"));
    }
    FilePreferenceStore reopened(folder.path(), "Vorhast");
    EXPECT_EQ(reopened.get("user"), std::optional<std::string>(""));
    EXPECT_EQ(reopened.get("servermap"),
              std::optional<std::string>("1.host=a\nport=\"4100\"&x=\xc3\xa9"));
    EXPECT_EQ(reopened.get("cardsize"), std::nullopt);
    EXPECT_EQ(reopened.get("mutemusic"), std::nullopt);
    EXPECT_EQ(reopened.properties(), (std::vector<std::string>{"servermap", "user"}));
}

TEST(FilePreferenceStore, ATornOrCorruptFileGivesAnEmptyStoreThatStillWorks) {
    const std::vector<std::string> contents = {
        "",     "{\"user\": \"bob\", \"mutemusic\": \"1", "[\"user\", \"bob\"]",
        "null", std::string("\0\0\0\xff\xfe", 5),         "{\"user\": \"\xff\"}",
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(testing::PrintToString(content));
        test::TempFolder folder;
        writeRaw(folder.path() / "Vorhast.json", content);
        FilePreferenceStore store(folder.path(), "Vorhast");
        EXPECT_TRUE(store.properties().empty());
        ASSERT_TRUE(store.set("user", "amy"));
        EXPECT_EQ(FilePreferenceStore(folder.path(), "Vorhast").get("user"),
                  std::optional<std::string>("amy"));
    }
}

TEST(FilePreferenceStore, NonTextValuesWrittenByHandReadAsText) {
    test::TempFolder folder;
    writeRaw(folder.path() / "Vorhast.json",
             R"({"resol": 800, "mutemusic": true, "user": "bob", "odd": null, "deep": {"a": 1}})");
    FilePreferenceStore store(folder.path(), "Vorhast");
    EXPECT_EQ(store.get("resol"), std::optional<std::string>("800"));
    EXPECT_EQ(store.get("mutemusic"), std::optional<std::string>("true"));
    EXPECT_EQ(store.get("odd"), std::nullopt);
    EXPECT_EQ(store.get("deep"), std::nullopt);
}

TEST(FilePreferenceStore, AWriterKilledBeforeTheRenameLeavesTheOldValues) {
    test::TempFolder folder;
    {
        FilePreferenceStore store(folder.path(), "Vorhast");
        store.set("user", "old");
    }
    const auto file = folder.path() / "Vorhast.json";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The new content is on disk in the temporary file; the process dies
        // before the rename.
        AtomicFile::writeTemporary(file, FilePreferenceStore::encode({{"user", "new"}}));
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(AtomicFile::temporaryFor(file)));

    FilePreferenceStore afterCrash(folder.path(), "Vorhast");
    EXPECT_EQ(afterCrash.get("user"), std::optional<std::string>("old"));
    ASSERT_TRUE(afterCrash.set("mutesounds", "1"));
    FilePreferenceStore later(folder.path(), "Vorhast");
    EXPECT_EQ(later.get("user"), std::optional<std::string>("old"));
    EXPECT_EQ(later.get("mutesounds"), std::optional<std::string>("1"));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryFor(file)));
}

// The file is replaced behind the store's back, so a write shows as the
// marker being gone.
TEST(FilePreferenceStore, OnlyAChangeOfTheValuesWritesTheFile) {
    test::TempFolder folder;
    const auto file = folder.path() / "Vorhast.json";
    writeRaw(file, R"({"user": "bob", "mutemusic": "1"})");
    FilePreferenceStore store(folder.path(), "Vorhast");
    const std::string marker = R"({"user": "marker"})";
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool writes;
    };
    const Case cases[] = {
        {"a flush after nothing changed", [&] { return store.flush(); }, false},
        {"the value it holds", [&] { return store.set("user", "bob"); }, false},
        {"removing what is not there", [&] { return store.remove("cardsize"); }, false},
        {"a new value", [&] { return store.set("user", "amy"); }, true},
        {"the same again", [&] { return store.set("user", "amy"); }, false},
        {"a removal", [&] { return store.remove("mutemusic"); }, true},
    };
    for (const Case& c : cases) {
        writeRaw(file, marker);
        EXPECT_TRUE(c.call()) << c.what;
        const auto text = AtomicFile::read(file, 1 << 20);
        EXPECT_EQ(text != std::optional<std::string>(marker), c.writes) << c.what;
    }
    EXPECT_EQ(FilePreferenceStore(folder.path(), "Vorhast").properties(),
              (std::vector<std::string>{"user"}));

    // A store whose file did not exist writes on its first flush.
    test::TempFolder empty;
    FilePreferenceStore fresh(empty.path(), "Vorhast");
    EXPECT_TRUE(fresh.flush());
    EXPECT_TRUE(std::filesystem::exists(empty.path() / "Vorhast.json"));
}

TEST(FilePreferenceStore, ARefusedWriteKeepsTheValueForThisRun) {
    test::TempFolder folder;
    const auto blocked = folder.path() / "not-a-folder";
    writeRaw(blocked, "file");
    FilePreferenceStore store(blocked, "Vorhast");
    EXPECT_FALSE(store.set("user", "amy"));
    EXPECT_EQ(store.get("user"), std::optional<std::string>("amy"));

    FilePreferenceStore badName(folder.path(), "../Vorhast");
    EXPECT_FALSE(badName.set("user", "amy"));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "Vorhast.json"));
}

// Without a storage folder nothing is read from or written to the folder
// the client was started in.
TEST(FilePreferenceStore, WithoutAFolderNoFileIsReadOrWritten) {
    test::TempFolder folder;
    writeRaw(folder.path() / "Vorhast.json", R"({"servermap": "1.@@planted@@\n"})");
    const auto started = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    FilePreferenceStore store("", "Vorhast");
    const bool written = store.set("user", "amy");
    std::filesystem::current_path(started);
    EXPECT_EQ(store.get("servermap"), std::nullopt);
    EXPECT_FALSE(written);
    EXPECT_EQ(FilePreferenceStore(folder.path(), "Vorhast").get("user"), std::nullopt);
}

// A value that would make the file larger than the store reads back is not
// written: the file keeps what it held, so the next start loses nothing.
TEST(FilePreferenceStore, AWriteLargerThanItReadsBackKeepsTheFileAsItWas) {
    test::TempFolder folder;
    {
        FilePreferenceStore store(folder.path(), "Vorhast");
        ASSERT_TRUE(store.set("user", "amy"));
        EXPECT_FALSE(store.set("servermap", std::string(5 << 20, 'x')));
    }
    FilePreferenceStore reopened(folder.path(), "Vorhast");
    EXPECT_EQ(reopened.get("user"), std::optional<std::string>("amy"));
    EXPECT_EQ(reopened.get("servermap"), std::nullopt);
}

}  // namespace
}  // namespace vh
