// A process saving in a loop, killed at arbitrary points of its writes: the
// save file it leaves is always the old save or the new one, never a mix.
#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncFile.h"
#include "tests/game/cloud/CloudRig.h"

namespace {

using namespace cloudtest;

// Saves generation 1, 2, 3, ... and reports each finished save on the pipe, until killed.
[[noreturn]] void SaveForever(ISaveSlotSystem& slots, int out, std::uint32_t from) {
    for (std::uint32_t generation = from;; ++generation) {
        // Payloads of different sizes, so a torn write could not pass for a whole one.
        const std::string payload = "generation " + std::to_string(generation) + std::string(generation % 7 * 300, '#');
        if (!slots.Save(*slots.SaveSlots()[0], ToBytes(payload), 0, nullptr, true)) _exit(3);
        if (write(out, &generation, sizeof generation) != sizeof generation) _exit(4);
    }
}

std::uint32_t GenerationOf(const std::string& payload) {
    return static_cast<std::uint32_t>(std::stoul(payload.substr(payload.find(' ') + 1)));
}

TEST(KillTest, EverySurvivingSaveFileIsTheOldOrTheNewSave) {
    CloudRig rig;
    rig.Make(OfflineCloudConfig());
    const auto file = rig.account() / "SaveSlot1_1.sav";
    std::mt19937 random(7);
    std::uint32_t next = 1;
    for (int round = 0; round < 200; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            SaveForever(rig.slots(), channel[1], next);
        }
        close(channel[1]);
        // Let it finish a few saves, then kill it somewhere inside the next one.
        const int saves = 1 + static_cast<int>(random() % 3);
        std::uint32_t last = 0;
        for (int i = 0; i < saves; ++i) ASSERT_EQ(read(channel[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child may have reported more saves before it died.
        std::uint32_t more = 0;
        while (read(channel[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) last = more;
        close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed on its own: " << status;

        std::shared_ptr<CloudMetadata> meta;
        std::vector<std::uint8_t> payload;
        ASSERT_TRUE(SyncFileReader::ReadFile(file, meta, payload)) << "round " << round;
        const std::uint32_t found = GenerationOf(Text(payload));
        EXPECT_TRUE(found == last || found == last + 1) << "round " << round << ": " << found << " after " << last;
        next = found + 1;
    }
    // A service starting on what is left maps the file and reads it.
    rig.files().RefreshAll();
    rig.slots().LoadSlotsFromLocalStorage();
    EXPECT_TRUE(rig.slots().GetData(*rig.slots().SaveSlots()[0], 0));
}

} // namespace
