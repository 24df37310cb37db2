/*
 * Exercises two blob stores that answer through completion callbacks. The local store keeps blobs
 * in a folder per player and answers from its own thread, so its tests block on a future for each
 * result. The scripted store holds its answers until they are released, which lets a test choose
 * faults, order and thread. A result can carry an error, a conflict, bytes or names, and the tests
 * check these fields separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "engine/platform/LocalBlobStore.h"
#include "engine/platform/ScriptedBlobStore.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Copies the characters one to one without a terminator, so "abc" gives three bytes.
BlobBytes Bytes(const std::string& text) { return BlobBytes(text.begin(), text.end()); }

// Runs one request and waits for its completion (the store's thread answers).
template <typename Start>
BlobResult Await(Start start) {
    // The callback holds the promise by reference, which works because get() below keeps this
    // frame alive until the answer is set. A completion that did not come would block here
    // forever, and a second one would make set_value throw.
    std::promise<BlobResult> answer;
    auto future = answer.get_future();
    start([&answer](BlobResult result) { answer.set_value(std::move(result)); });
    return future.get();
}

class LocalBlobStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests do not share a folder. Removing
        // it first clears what an aborted run may have left.
        root_ = fs::temp_directory_path() /
                ("blobstore-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    BlobResult Write(LocalBlobStore& store, const std::string& name, const std::string& text) {
        return Await([&](BlobCompletion done) { store.Write("p1", name, Bytes(text), done); });
    }
    BlobResult Read(LocalBlobStore& store, const std::string& name) {
        return Await([&](BlobCompletion done) { store.Read("p1", name, done); });
    }

    fs::path root_;
};

TEST_F(LocalBlobStoreTest, WriteReadListDeleteRoundTripOffTheCallersThread) {
    LocalBlobStore store(root_);
    const auto caller = std::this_thread::get_id();
    std::thread::id answeredOn;
    auto written = Await([&](BlobCompletion done) {
        // Notes the thread before passing the result on. Setting the promise happens before get()
        // returns, so the test can read answeredOn without a lock.
        store.Write("p1", "SaveSlot1_1", Bytes("abc"), [&, done](BlobResult r) {
            answeredOn = std::this_thread::get_id();
            done(std::move(r));
        });
    });
    EXPECT_FALSE(written.error);
    EXPECT_NE(answeredOn, caller);

    auto read = Read(store, "SaveSlot1_1");
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, Bytes("abc"));

    auto listed = Await([&](BlobCompletion done) { store.List("p1", done); });
    EXPECT_EQ(listed.names, std::vector<std::string>{"SaveSlot1_1"});

    auto deleted = Await([&](BlobCompletion done) { store.Delete("p1", "SaveSlot1_1", done); });
    EXPECT_FALSE(deleted.error);
    auto gone = Read(store, "SaveSlot1_1");
    ASSERT_TRUE(gone.error);
    // A deleted name reads as missing, with an error code of its own that is distinct from an
    // input or output failure.
    EXPECT_EQ(gone.error->code, BlobErrorCode::NameNotFound);
}

TEST_F(LocalBlobStoreTest, AnEntryThatCannotBeReadIsAnIoErrorNotAnEmptyBlob) {
    LocalBlobStore store(root_);
    // A folder where the blob's file would be: the name exists, but its content cannot be read.
    // The read must report Io rather than NameNotFound, and the listing leaves the entry out.
    fs::create_directories(root_ / "p1" / "SaveSlot1_1");
    auto read = Read(store, "SaveSlot1_1");
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->code, BlobErrorCode::Io);
    EXPECT_FALSE(read.bytes);
    auto listed = Await([&](BlobCompletion done) { store.List("p1", done); });
    EXPECT_TRUE(listed.names.empty());
}

TEST_F(LocalBlobStoreTest, RefusesNamesThatLeaveThePlayersFolderAndEnforcesLimits) {
    // At most 4 bytes in a blob and at most 1 blob, as the writes below show.
    LocalBlobStore store(root_, LocalBlobStoreLimits{4, 1});
    // Covers a parent path, a separator, a leading dot, an empty name, the parent folder itself
    // and a name of 65 characters.
    for (const std::string& name : std::vector<std::string>{"../escape", "a/b", ".rev", "", "..", std::string(65, 'a')}) {
        auto result = Write(store, name, "x");
        ASSERT_TRUE(result.error) << name;
        EXPECT_EQ(result.error->code, BlobErrorCode::NameInvalid) << name;
    }
    EXPECT_FALSE(fs::exists(root_ / "escape"));
    // The player's name becomes part of the path too, so it is held to the same rule.
    auto badPlayer = Await([&](BlobCompletion done) { store.List("../p1", done); });
    ASSERT_TRUE(badPlayer.error);
    EXPECT_EQ(badPlayer.error->code, BlobErrorCode::NameInvalid);

    auto tooBig = Write(store, "A", "12345");
    ASSERT_TRUE(tooBig.error);
    EXPECT_EQ(tooBig.error->code, BlobErrorCode::SizeLimitExceeded);
    // Four bytes is exactly the limit and passes. This write also uses up the single blob allowed,
    // which is why "B" is refused next.
    EXPECT_FALSE(Write(store, "A", "1234").error);
    auto tooMany = Write(store, "B", "1");
    ASSERT_TRUE(tooMany.error);
    EXPECT_EQ(tooMany.error->code, BlobErrorCode::LimitExceeded);
    // Replacing an existing blob is not a new one.
    EXPECT_FALSE(Write(store, "A", "5").error);
}

TEST_F(LocalBlobStoreTest, TwoDevicesOnOneFolderSeeEachOthersWritesAndConflictUntilResolved) {
    // Two stores on one folder stand for two devices. What each has seen is tracked per store, so
    // a write by one can be out of date for the other.
    LocalBlobStore first(root_);
    LocalBlobStore second(root_);
    ASSERT_FALSE(Write(first, "SaveSlot1_1", "one").error);

    auto seen = Read(second, "SaveSlot1_1");
    ASSERT_TRUE(seen.bytes);
    EXPECT_EQ(*seen.bytes, Bytes("one"));
    // The second store has just read "one", so its write builds on the current content and is
    // accepted.
    ASSERT_FALSE(Write(second, "SaveSlot1_1", "two").error);

    // The first device never saw "two": its write is a conflict and changes nothing.
    auto clash = Write(first, "SaveSlot1_1", "three");
    // A conflict is not an error: the error field stays empty, so a caller must look at the
    // conflict field to learn that nothing was written.
    EXPECT_FALSE(clash.error);
    ASSERT_TRUE(clash.conflict);
    EXPECT_EQ(clash.conflict->local, Bytes("three"));
    EXPECT_EQ(clash.conflict->remote, Bytes("two"));
    EXPECT_EQ(*Read(second, "SaveSlot1_1").bytes, Bytes("two"));

    // No bytes are passed here: the store still has "three" from the refused write and now puts it
    // in place of "two".
    auto resolved = Await([&](BlobCompletion done) { first.ResolveKeepLocal("p1", "SaveSlot1_1", done); });
    EXPECT_FALSE(resolved.error);
    EXPECT_EQ(*Read(second, "SaveSlot1_1").bytes, Bytes("three"));
}

TEST_F(LocalBlobStoreTest, CompletionsComeInRequestOrderAndTheDestructorFinishesQueuedWork) {
    std::vector<int> order;
    // The callbacks run on the store's thread, so the list they append to is guarded.
    std::mutex orderMutex;
    {
        // The inner scope is the wait: leaving it destroys the store, which must finish the 20
        // queued writes first. The list and mutex are declared outside so that they outlive the
        // callbacks.
        LocalBlobStore store(root_);
        for (int i = 0; i < 20; ++i)
            store.Write("p1", "S" + std::to_string(i), Bytes("x"), [&, i](BlobResult) {
                std::lock_guard lock(orderMutex);
                order.push_back(i);
            });
    }
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(ScriptedBlobStore, ScriptedFaultsShapeTheAnswers) {
    ScriptedBlobStore store;
    std::vector<BlobResult> answers;
    auto keep = [&](BlobResult r) { answers.push_back(std::move(r)); };

    store.Write("p", "S", Bytes("a"), keep);
    // A scripted fault shapes the request made right after it; the first write above has none and
    // succeeds.
    store.Script({BlobFault::Kind::Error, -1002, {}});
    store.Write("p", "S", Bytes("b"), keep);
    store.Script({BlobFault::Kind::Conflict, 0, Bytes("theirs")});
    store.Write("p", "S", Bytes("c"), keep);
    store.Script({BlobFault::Kind::NoBytes, 0, {}});
    store.Read("p", "S", keep);
    store.Script({BlobFault::Kind::CorruptBytes, 0, Bytes("\xff")});
    store.Read("p", "S", keep);
    store.Script({BlobFault::Kind::Hang, 0, {}});
    store.Read("p", "S", keep);
    store.Script({BlobFault::Kind::Duplicate, 0, {}});
    store.List("p", keep);
    // Nothing is answered while the store holds the requests, not even the faulted ones.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(store.held(), 7u);

    store.ReleaseAll();
    // Five requests answer once, the hanging read does not answer and the duplicated list answers
    // twice: 5 + 0 + 2 = 7. Entries 5 and 6 are therefore both the list.
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_FALSE(answers[0].error);
    ASSERT_TRUE(answers[1].error);
    EXPECT_EQ(answers[1].error->code, -1002);
    ASSERT_TRUE(answers[2].conflict);
    EXPECT_EQ(answers[2].conflict->remote, Bytes("theirs"));
    // A read can succeed without bytes, so a missing error does not prove that there is content.
    EXPECT_FALSE(answers[3].error);
    EXPECT_FALSE(answers[3].bytes);
    EXPECT_EQ(answers[4].bytes, Bytes("\xff"));
    EXPECT_EQ(answers[5].names, std::vector<std::string>{"S"});
    EXPECT_EQ(answers[6].names, std::vector<std::string>{"S"});
    // Only the unfaulted write reached the store.
    EXPECT_EQ(store.blobs("p").at("S"), Bytes("a"));
}

TEST(ScriptedBlobStore, ReleasesReversedOnAnotherThread) {
    ScriptedBlobStore store;
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    for (const char* name : {"A", "B", "C"})
        store.Write("p", name, Bytes("x"), [&, name](BlobResult) {
            order.push_back(name);
            threads.push_back(std::this_thread::get_id());
        });
    // The callbacks fill both vectors on another thread without a lock, so this call must not
    // return until they have finished.
    store.ReleaseAllReversed();
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    for (auto id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

} // namespace
