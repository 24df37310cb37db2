/*
 * Runs Files against a real folder and looks at the outcome from outside too, through raw reads
 * and folder listings. A write goes to a temporary file beside its target, which is then renamed
 * over it, so several tests check what is left in the folder. They also fix how failure is told: a
 * false or empty result with one logged error for each failed call. Deleting a missing file or
 * listing a missing folder logs nothing.
 */
#include "engine/store/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

class FilesTest : public test::FreshDataFolder {};

TEST_F(FilesTest, WriteAllMakesFoldersAndReplacesWholeLeavingNoTemporaryFile) {
    LogCapture log;
    const fs::path file = root / "deep" / "er" / "save.json";
    ASSERT_TRUE(Files::WriteAll(file, "a long first content that is longer than the second"));
    // Shorter on purpose: written over the old bytes in place, it would leave "shortg first
    // content" and so on.
    ASSERT_TRUE(Files::WriteAll(file, "short"));
    EXPECT_EQ(ReadRaw(file), "short");
    EXPECT_EQ(Files::ReadAll(file), "short");
    EXPECT_EQ(Entries(file.parent_path()), std::vector<std::string>{"save.json"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(FilesTest, WriteAllKeepsEmbeddedNulsAndEmptyContent) {
    const fs::path file = root / "x.bin";
    // The s suffix keeps all six characters; as a plain C string the content would end after "a".
    const std::string content = "a\0b\0\0c"s;
    ASSERT_TRUE(Files::WriteAll(file, content));
    EXPECT_EQ(Files::ReadAll(file), content);
    ASSERT_TRUE(Files::WriteAll(file, ""));
    // An empty file gives an empty string, which is a value and not the nullopt of a failed read.
    EXPECT_EQ(Files::ReadAll(file), "");
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(FilesTest, BytesRoundTripEveryValue) {
    std::vector<uint8_t> bytes;
    // 300 times 256 makes 76800 bytes, with every value in them, so any translation of line ends
    // or stop at a zero byte would show.
    for (int rep = 0; rep < 300; ++rep) // larger than one read buffer
        for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
    const fs::path file = root / "all.bin";
    ASSERT_TRUE(Files::WriteBytes(file, bytes));
    EXPECT_EQ(Files::ReadBytes(file), bytes);
    EXPECT_EQ(Entries(root), std::vector<std::string>{"all.bin"});
}

TEST_F(FilesTest, FailedWriteLeavesNothingBehindAndSaysSo) {
    // The target is a folder: the rename over it fails after the temporary
    // file was written, which must then be removed.
    const fs::path target = root / "folder";
    // The inner folder is there to show that the failed write leaves the target's contents alone.
    fs::create_directories(target / "inside");
    LogCapture log;
    EXPECT_FALSE(Files::WriteAll(target, "content"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, target.string()));
    EXPECT_EQ(Entries(root), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

TEST_F(FilesTest, WriteUnderARegularFileFails) {
    WriteRaw(root / "plain", "x");
    LogCapture log;
    // A regular file cannot be a parent folder, so each of the two writes fails and logs its own
    // error.
    EXPECT_FALSE(Files::WriteAll(root / "plain" / "child.txt", "y"));
    EXPECT_FALSE(Files::WriteBytes(root / "plain" / "child.bin", std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(ReadRaw(root / "plain"), "x");
}

TEST_F(FilesTest, UnreadablePathsGiveNulloptAndAnErrorNamingThem) {
    fs::create_directories(root / "a-folder");
    WriteRaw(root / "plain", "x");
    // Three ways to fail: nothing there, a folder, and a path that runs through a file. On Linux a
    // folder can be opened for reading and only the read itself fails, so checking the open alone
    // would not catch it.
    for (const fs::path& path : {root / "missing.txt", root / "a-folder", root / "plain" / "below-a-file"}) {
        LogCapture log;
        EXPECT_FALSE(Files::ReadAll(path).has_value()) << path;
        EXPECT_FALSE(Files::ReadBytes(path).has_value()) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string())) << path;
    }
}

TEST_F(FilesTest, FileWithoutReadPermissionIsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const fs::path file = root / "locked.txt";
    WriteRaw(file, "secret");
    // The file can still be removed afterwards, since that needs rights on its folder and not on
    // the file.
    fs::permissions(file, fs::perms::none);
    LogCapture log;
    EXPECT_FALSE(Files::ReadAll(file).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
}

// Only the names the writer itself makes for the target, ".<name>.tmp-<pid>-<n>",
// are its leftovers; every near miss belongs to someone else.
TEST_F(FilesTest, AWriteRemovesOnlyTheStaleTemporaryFilesOfItsTarget) {
    const fs::path target = root / "save.json";
    // Nobody holds a lock on these, which is what makes them stale; the next test covers one that
    // is held.
    const std::vector<std::string> stale{".save.json.tmp-123-4", ".save.json.tmp-99999999-0"};
    // Each breaks the pattern in one place: no leading dot, text after the last number, no second
    // number, an empty or non-digit pid, an empty last number, or another target's name.
    // ".save.jsonx.tmp-1-2" shows that the name must match in full, not just at its start.
    const std::vector<std::string> others{"save.json.tmp-123-4",     ".save.json.tmp-123-4.bak", ".save.json.tmp-123",
                                          ".save.json.tmp--4",       ".save.json.tmp-12a-4",     ".save.json.tmp-1-",
                                          ".other.json.tmp-123-4",   ".save.jsonx.tmp-1-2",      "save.json.damaged",
                                          ".save.json.tmp-123-4-5", "notes.txt"};
    for (const auto& name : stale) WriteRaw(root / name, "half a write");
    for (const auto& name : others) WriteRaw(root / name, "keep me");
    fs::create_directories(root / ".save.json.tmp-5-6"); // the right name, but a folder

    LogCapture log;
    ASSERT_TRUE(Files::WriteAll(target, "new"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The stale names are left out, so the comparison fails if either survives. The list is sorted
    // to match the order of Entries.
    std::vector<std::string> expected = others;
    expected.push_back(".save.json.tmp-5-6");
    expected.push_back("save.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(root), expected);
    for (const auto& name : others) EXPECT_EQ(ReadRaw(root / name), "keep me") << name;
    EXPECT_EQ(ReadRaw(target), "new");
    // The write has already swept the folder, and the matching subfolder is neither removed nor
    // counted.
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 0);
}

TEST_F(FilesTest, ATemporaryFileAWriteStillHoldsIsNotRemoved) {
    const fs::path target = root / "save.json";
    const fs::path inFlight = root / ".save.json.tmp-7-8";
    WriteRaw(inFlight, "being written");
    // Held the way a writer in another process holds its temporary file.
    int fd = ::open(inFlight.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An flock belongs to the opened file, not to the process, so a second open within this
    // program meets it just as another process would. LOCK_NB makes the test fail instead of hang
    // if the lock is taken.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 0);
    // A write does the same sweep: it must pass over the held file and still succeed.
    ASSERT_TRUE(Files::WriteAll(target, "x"));
    EXPECT_TRUE(fs::exists(inFlight));
    ::close(fd); // that writer is gone
    // Closing the only descriptor released the lock, so the same file now counts as stale.
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 1);
    EXPECT_FALSE(fs::exists(inFlight));
    // A target in a folder that does not exist has nothing left behind.
    EXPECT_EQ(Files::RemoveStaleTemporaries(root / "missing" / "x.json"), 0);
}

TEST_F(FilesTest, KeepDamagedNumbersItsCopiesAndKeepsTheSameContentOnce) {
    const fs::path file = root / "store.sav";
    LogCapture log;
    EXPECT_EQ(Files::KeepDamaged(file, "first"), root / "store.sav.damaged");
    EXPECT_EQ(Files::KeepDamaged(file, "second"), root / "store.sav.damaged.1");
    EXPECT_EQ(Files::KeepDamaged(file, "first"), root / "store.sav.damaged"); // found again: already kept
    // Empty content is kept like any other. It gets number 2 because the repeated "first" used
    // none up.
    EXPECT_EQ(Files::KeepDamaged(file, ""), root / "store.sav.damaged.2");
    EXPECT_EQ(ReadRaw(root / "store.sav.damaged"), "first");
    EXPECT_EQ(ReadRaw(root / "store.sav.damaged.1"), "second");
    EXPECT_EQ(ReadRaw(root / "store.sav.damaged.2"), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A copy that cannot be written is no copy.
    WriteRaw(root / "plain", "x");
    EXPECT_FALSE(Files::KeepDamaged(root / "plain" / "store.sav", "third"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "plain").string()));
}

TEST_F(FilesTest, ExistsAndDelete) {
    const fs::path file = root / "f.txt";
    LogCapture log;
    EXPECT_FALSE(Files::Exists(file));
    // False can mean nothing was there or the removal failed; only the second, as with the full
    // folder below, logs an error.
    EXPECT_FALSE(Files::Delete(file)); // nothing to delete is not an error
    ASSERT_TRUE(Files::WriteAll(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    fs::create_directories(root / "full" / "child");
    EXPECT_FALSE(Files::Delete(root / "full"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::exists(root / "full" / "child"));
}

TEST_F(FilesTest, CreateDirectories) {
    LogCapture log;
    EXPECT_TRUE(Files::CreateDirectories(root / "a" / "b"));
    // True means the folder is there, not that this call made it, unlike
    // std::filesystem::create_directories.
    EXPECT_TRUE(Files::CreateDirectories(root / "a" / "b")); // already there
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    WriteRaw(root / "plain", "x");
    EXPECT_FALSE(Files::CreateDirectories(root / "plain" / "sub"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(FilesTest, ListFilesSortedAndFilteredByEnding) {
    // Near misses for the ending: "x.json.bak" has it in the middle, "d.JSON" differs in case, and
    // "json" has no dot.
    for (const char* name : {"b.json", "a.json", "c.txt", "x.json.bak", "d.JSON", "json"}) WriteRaw(root / name, "");
    // Has the right ending but is a folder, so no listing may include it.
    fs::create_directories(root / "sub.json");
    auto names = [](const std::vector<fs::path>& paths) {
        std::vector<std::string> out;
        for (const auto& p : paths) out.push_back(p.filename().string());
        return out;
    };
    const std::vector<std::string> json{"a.json", "b.json"};
    EXPECT_EQ(names(Files::ListFiles(root, "json")), json);
    // The ending works with or without its dot.
    EXPECT_EQ(names(Files::ListFiles(root, ".json")), json);
    EXPECT_EQ(names(Files::ListFiles(root)), (std::vector<std::string>{"a.json", "b.json", "c.txt", "d.JSON", "json", "x.json.bak"}));
    // Results carry the folder they were listed from, so they can be opened as they are.
    EXPECT_EQ(Files::ListFiles(root, "json").front(), root / "a.json");

    LogCapture log;
    EXPECT_TRUE(Files::ListFiles(root / "missing").empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace eng
