// What a whole-file write flushes to the disk. A flush cannot be seen from
// the file system afterwards, so this program defines fsync itself: it
// forwards to the kernel and, while a test listens, records the folders
// flushed (and can make those flushes fail).
#include "engine/store/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"

namespace {

struct FolderFlushes {
    bool listening = false;
    int failWith = 0; // the errno every folder flush gives, 0 for none
    std::vector<std::string> folders;
};

FolderFlushes& Flushes() {
    static FolderFlushes f;
    return f;
}

} // namespace

extern "C" int fsync(int fd) {
    FolderFlushes& f = Flushes();
    struct stat st {};
    if (f.listening && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
        f.folders.push_back(n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?");
        if (f.failWith != 0) {
            errno = f.failWith;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace eng {
namespace {
namespace fs = std::filesystem;

class FilesSyncTest : public test::FreshDataFolder {
protected:
    void SetUp() override {
        FreshDataFolder::SetUp();
        top = fs::canonical(root);
        Flushes() = FolderFlushes{};
        Flushes().listening = true;
    }
    void TearDown() override {
        Flushes() = FolderFlushes{};
        FreshDataFolder::TearDown();
    }
    static std::vector<std::string> Flushed() { return std::exchange(Flushes().folders, {}); }

    fs::path top;
};

TEST_F(FilesSyncTest, EveryFolderAWriteMakesIsFlushedIntoItsParentAndTheRenameIntoItsFolder) {
    ASSERT_TRUE(Files::WriteAll(top / "a" / "b" / "c" / "save.json", "one"));
    EXPECT_EQ(Flushed(), (std::vector<std::string>{top.string(), (top / "a").string(), (top / "a" / "b").string(),
                                                   (top / "a" / "b" / "c").string()}));
    // The folders are there now: only the rename is flushed.
    ASSERT_TRUE(Files::WriteAll(top / "a" / "b" / "c" / "save.json", "two"));
    EXPECT_EQ(Flushed(), std::vector<std::string>{(top / "a" / "b" / "c").string()});
}

TEST_F(FilesSyncTest, AFolderFlushThatFailsFailsTheWrite) {
    Flushes().failWith = EIO;
    for (const fs::path& file : {top / "save.json", top / "new" / "save.json"}) {
        LogCapture log;
        EXPECT_FALSE(Files::WriteAll(file, "x")) << file;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << file;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << file;
    }
    EXPECT_FALSE(fs::exists(top / "new" / "save.json")); // nothing written into a folder that may not last

    // A file system that cannot flush folders at all says so with EINVAL.
    Flushes().failWith = EINVAL;
    LogCapture log;
    EXPECT_TRUE(Files::WriteAll(top / "other" / "save.json", "x"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace eng
