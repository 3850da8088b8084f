/*
 * Checks the preference store against real files in temporary folders. A restart is played by
 * building a second store on the same folder: a store reads its file when it is built and writes
 * it when a value changes. Content that cannot be read whole is copied aside at that first
 * reading, before any change can replace it. The raw helpers go past the store, to plant damaged
 * bytes and to see exactly what lies on the disk.
 */
#include "platform/storage/FilePreferenceStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "platform/storage/AtomicFile.h"
#include "unit/platform/storage/TempFolder.h"

namespace vh {
namespace {

void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the caller goes on. Binary mode keeps them unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FilePreferenceStore, ValuesSurviveARestartAndAbsentStaysApartFromEmpty) {
    test::TempFolder folder;
    {
        FilePreferenceStore store(folder.path(), "Vorhast");
        ASSERT_TRUE(store.set("user", ""));
        // Holds a line break and quotes, which JSON has to escape, and a two-byte UTF-8 character.
        ASSERT_TRUE(store.set("servermap", "1.host=a\nport=\"4100\"&x=\xc3\xa9"));
        ASSERT_TRUE(store.set("cardsize", "CS_MEDIUM"));
        ASSERT_TRUE(store.remove("cardsize"));
    }
    FilePreferenceStore reopened(folder.path(), "Vorhast");
    // An optional with an empty text in it is not nullopt: user was set to nothing, while cardsize
    // was removed and mutemusic never set.
    EXPECT_EQ(reopened.get("user"), std::optional<std::string>(""));
    EXPECT_EQ(reopened.get("servermap"),
              std::optional<std::string>("1.host=a\nport=\"4100\"&x=\xc3\xa9"));
    EXPECT_EQ(reopened.get("cardsize"), std::nullopt);
    EXPECT_EQ(reopened.get("mutemusic"), std::nullopt);
    // The names come sorted, not in the order they were set.
    EXPECT_EQ(reopened.properties(), (std::vector<std::string>{"servermap", "user"}));
}

std::string readRaw(const std::filesystem::path& path) {
    return AtomicFile::read(path, 64 << 20).value_or("<none>");
}

using Values = std::map<std::string, std::string>;

// A damaged file loses only what is damaged in it; the file as it was is
// kept beside the new one, which the next change writes.
TEST(FilePreferenceStore, AnUnreadableFileKeepsEverySettingItCanReadAndACopyOfItself) {
    // 5 MiB in one value, over what a single setting may hold.
    const std::string huge(5 << 20, 'x');
    std::string many = "{";
    Values manyValues;
    // Larger in all than any one setting may be, each of them small.
    for (int i = 0; i < 100000; ++i) {
        const std::string property = 'k' + std::to_string(i);
        manyValues[property] = "value of fifty-odd bytes, many times over";
        // A member takes up to 54 bytes, so 100000 of them make about 5.4 MB, more than the huge
        // value above. The file is accepted all the same, because the limit applies to each
        // setting.
        many.append(i ? ",\"" : "\"").append(property).append("\": \"");
        many.append(manyValues[property]).append("\"");
    }
    many += "}";
    // kept is what the store must still hold after reading content. copied tells whether the file
    // must also be set aside: it is false where the file reads as a whole JSON object, even if a
    // nested value in it has no text form and is left out.
    struct Case {
        const char* what;
        std::string content;
        Values kept;
        bool copied;
    };
    // A value cut off by the end of the file counts only if its own end is certain: "1" with its
    // closing quote is kept, while the same text without the quote is dropped. Valid JSON that is
    // not an object, such as null or an array, yields no settings and is copied.
    const Case cases[] = {
        {"empty", "", {}, true},
        {"torn inside a value", "{\"user\": \"bob\", \"mutemusic\": \"1", {{"user", "bob"}}, true},
        {"torn after a text",
         "{\"user\": \"bob\", \"mutemusic\": \"1\"",
         {{"mutemusic", "1"}, {"user", "bob"}},
         true},
        // The number may have had more digits.
        {"torn after a number", "{\"user\": \"bob\", \"resol\": 80", {{"user", "bob"}}, true},
        {"an array", "[\"user\", \"bob\"]", {}, true},
        {"null", "null", {}, true},
        {"binary", std::string("\0\0\0\xff\xfe", 5), {}, true},
        {"invalid UTF-8 in the only value", "{\"user\": \"\xff\"}", {}, true},
        {"invalid UTF-8 in one value of several",
         "{\"a\": \"1\", \"user\": \"b\xc3\x28ob\", \"z\": \"2\"}",
         {{"a", "1"}, {"z", "2"}},
         true},
        {"invalid UTF-8 in a name",
         "{\"a\": \"1\", \"\xe2\x82\": \"x\", \"z\": \"2\"}",
         {{"a", "1"}, {"z", "2"}},
         true},
        {"a member that is no JSON",
         "{\"a\": \"1\", oops, \"z\": 2}",
         {{"a", "1"}, {"z", "2"}},
         true},
        {"a separator inside a text or a nested value",
         "{\"a\": \"x,}\\\"y\", \"deep\": {\"b\": [1, {}]}, \"z\": \"2\"}",
         {{"a", "x,}\"y"}, {"z", "2"}},
         false},
        {"one setting over the size limit",
         "{\"a\": \"1\", \"big\": \"" + huge + "\", \"z\": \"2\"}",
         {{"a", "1"}, {"z", "2"}},
         true},
        {"a file over the size limit of small settings", many, manyValues, false},
        {"a byte order mark before it", "\xef\xbb\xbf{\"a\": \"1\"}", {{"a", "1"}}, false},
        {"text after the object", "{\"a\": \"1\"} x", {{"a", "1"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a copy left by one cannot satisfy the check of the next.
        test::TempFolder folder;
        const auto file = folder.path() / "Vorhast.json";
        writeRaw(file, c.content);
        FilePreferenceStore store(folder.path(), "Vorhast");
        Values read;
        // The dereference relies on properties() naming only settings for which get() has a value.
        for (const auto& p : store.properties()) read[p] = *store.get(p);
        // Compared inside EXPECT_TRUE, with the message cut to 200 characters, because EXPECT_EQ
        // would print megabytes for the large cases.
        EXPECT_TRUE(read == c.kept) << testing::PrintToString(read).substr(0, 200);
        // Checked before the first set(): reading alone makes the copy.
        EXPECT_EQ(std::filesystem::exists(store.unreadableCopy()), c.copied);
        if (c.copied) {
            EXPECT_TRUE(readRaw(store.unreadableCopy()) == c.content);
        }
        ASSERT_TRUE(store.set("new", "amy"));
        // The new file must hold the rescued values and the added one, and nothing else.
        Values written = c.kept;
        written["new"] = "amy";
        FilePreferenceStore reopened(folder.path(), "Vorhast");
        read.clear();
        for (const auto& p : reopened.properties()) read[p] = *reopened.get(p);
        EXPECT_TRUE(read == written);
        if (c.copied) {
            // Writing and reopening must leave the copy alone: the file is sound by now, so there
            // is nothing new to set aside.
            EXPECT_TRUE(readRaw(store.unreadableCopy()) == c.content);
        }
    }
}

// One copy is kept: the file that was unreadable last.
TEST(FilePreferenceStore, ALaterUnreadableFileReplacesTheCopyOfTheEarlierOne) {
    test::TempFolder folder;
    const auto file = folder.path() / "Vorhast.json";
    for (const std::string torn : {"{\"user\": \"bob", "{\"user\": \"amy"}) {
        // On the second pass this overwrites the sound file that the first pass saved, so the next
        // store finds damage again while a copy already exists.
        writeRaw(file, torn);
        FilePreferenceStore store(folder.path(), "Vorhast");
        EXPECT_TRUE(store.set("mutemusic", "1"));
        EXPECT_EQ(readRaw(store.unreadableCopy()), torn);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The full listing also shows that no temporary file and no second copy stays behind.
    EXPECT_EQ(names, (std::vector<std::string>{"Vorhast.json", "Vorhast.json.unreadable"}));
}

// Where no copy can be kept, the file is not replaced: its values stay for
// this run only, and the file waits as it was for a later start.
TEST(FilePreferenceStore, AnUnreadableFileThatCannotBeKeptIsNotReplaced) {
    test::TempFolder folder;
    const auto file = folder.path() / "Vorhast.json";
    const std::string torn = "{\"user\": \"bob\", \"mutemusic\": \"1";
    writeRaw(file, torn);
    // A folder with something in it blocks the copy's name: a file cannot be renamed over it, and
    // it cannot be removed as an empty folder could.
    std::filesystem::create_directories(folder.path() / "Vorhast.json.unreadable" / "in-the-way");
    FilePreferenceStore store(folder.path(), "Vorhast");
    EXPECT_EQ(store.get("user"), std::optional<std::string>("bob"));
    // False means that the value was not saved. It still changes in memory, as the next line
    // shows.
    EXPECT_FALSE(store.set("user", "amy"));
    EXPECT_EQ(store.get("user"), std::optional<std::string>("amy"));
    EXPECT_EQ(readRaw(file), torn);
}

TEST(FilePreferenceStore, NonTextValuesWrittenByHandReadAsText) {
    test::TempFolder folder;
    writeRaw(folder.path() / "Vorhast.json",
             R"({"resol": 800, "mutemusic": true, "user": "bob", "odd": null, "deep": {"a": 1}})");
    FilePreferenceStore store(folder.path(), "Vorhast");
    // Numbers and booleans come back in their JSON spelling, 800 as "800". Null and nested objects
    // have no such text and read as absent.
    EXPECT_EQ(store.get("resol"), std::optional<std::string>("800"));
    EXPECT_EQ(store.get("mutemusic"), std::optional<std::string>("true"));
    EXPECT_EQ(store.get("odd"), std::nullopt);
    EXPECT_EQ(store.get("deep"), std::nullopt);
}

TEST(FilePreferenceStore, AWriterKilledBeforeTheRenameLeavesTheOldValuesAndNoTemporaryFile) {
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
        // Ends the child without running destructors or exit handlers, so it neither cleans up the
        // folder that the parent still uses nor goes on with the tests.
        _exit(0);
    }
    int status = 0;
    // The parent waits until the child has ended, so the temporary file is complete when it is
    // looked for.
    waitpid(child, &status, 0);
    // Makes sure that the interrupted write really left its file; otherwise the later check that
    // it is gone would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(AtomicFile::temporaryFor(file)));

    FilePreferenceStore afterCrash(folder.path(), "Vorhast");
    EXPECT_EQ(afterCrash.get("user"), std::optional<std::string>("old"));
    // Gone at the start, whether or not anything is saved in this run.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::temporaryFor(file)));
    // This save uses the same temporary name, and the rename must take it away again.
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
    // The cases share one store and build on each other: "the same again" writes nothing only
    // because the case before it has already stored amy.
    const Case cases[] = {
        {"a flush after nothing changed", [&] { return store.flush(); }, false},
        {"the value it holds", [&] { return store.set("user", "bob"); }, false},
        {"removing what is not there", [&] { return store.remove("cardsize"); }, false},
        {"a new value", [&] { return store.set("user", "amy"); }, true},
        {"the same again", [&] { return store.set("user", "amy"); }, false},
        {"a removal", [&] { return store.remove("mutemusic"); }, true},
    };
    for (const Case& c : cases) {
        // Put back before each call, so every case is judged by its own write alone.
        writeRaw(file, marker);
        EXPECT_TRUE(c.call()) << c.what;
        const auto text = AtomicFile::read(file, 1 << 20);
        EXPECT_EQ(text != std::optional<std::string>(marker), c.writes) << c.what;
    }
    // The last case wrote the store's full set of values, from which mutemusic had just been
    // removed.
    EXPECT_EQ(FilePreferenceStore(folder.path(), "Vorhast").properties(),
              (std::vector<std::string>{"user"}));

    // A store whose file did not exist writes on its first flush.
    test::TempFolder empty;
    FilePreferenceStore fresh(empty.path(), "Vorhast");
    // No value has changed here; the missing file alone is the reason to write.
    EXPECT_TRUE(fresh.flush());
    EXPECT_TRUE(std::filesystem::exists(empty.path() / "Vorhast.json"));
}

TEST(FilePreferenceStore, ARefusedWriteKeepsTheValueForThisRun) {
    test::TempFolder folder;
    const auto blocked = folder.path() / "not-a-folder";
    writeRaw(blocked, "file");
    // The store's folder is a regular file, so nothing can be created below it, whatever rights
    // the user running the tests has.
    FilePreferenceStore store(blocked, "Vorhast");
    EXPECT_FALSE(store.set("user", "amy"));
    EXPECT_EQ(store.get("user"), std::optional<std::string>("amy"));

    // The name would lead out of the folder. The check below looks in the parent, where such a
    // file would have landed.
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
    // If an empty folder were taken as a relative path, the store would now find the planted file.
    // The working folder belongs to the whole process, so it is restored before the checks, and
    // the result of set() is kept until then.
    std::filesystem::current_path(folder.path());
    FilePreferenceStore store("", "Vorhast");
    const bool written = store.set("user", "amy");
    std::filesystem::current_path(started);
    EXPECT_EQ(store.get("servermap"), std::nullopt);
    EXPECT_FALSE(written);
    // The planted file has no user entry, so one found here could only come from the set() above.
    EXPECT_EQ(FilePreferenceStore(folder.path(), "Vorhast").get("user"), std::nullopt);
}

// A value that would make the file larger than the store reads back is not
// written: the file keeps what it held, so the next start loses nothing.
TEST(FilePreferenceStore, AWriteLargerThanItReadsBackKeepsTheFileAsItWas) {
    test::TempFolder folder;
    {
        FilePreferenceStore store(folder.path(), "Vorhast");
        ASSERT_TRUE(store.set("user", "amy"));
        // The same 5 MiB as the oversized setting in the damaged files above. The store refuses it
        // before the file is touched.
        EXPECT_FALSE(store.set("servermap", std::string(5 << 20, 'x')));
    }
    FilePreferenceStore reopened(folder.path(), "Vorhast");
    EXPECT_EQ(reopened.get("user"), std::optional<std::string>("amy"));
    EXPECT_EQ(reopened.get("servermap"), std::nullopt);
}

}  // namespace
}  // namespace vh
