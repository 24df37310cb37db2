// The blob-store back end over the scripted store: how each answer becomes a
// record, the read mapping, conflicts, and what a reset does to answers in flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/ScriptedBlobStore.h"
#include "game/cloud/EditorBackend.h"
#include "game/cloud/PathData.h"
#include "game/velmora/VelmoraSystem.h"
#include "tests/support/MakeCloudService.h"

namespace {

using namespace CorvaneCommon::Cloud;
using CorvaneCommon::Cloud::VelmoraGames::VelmoraSystem;
namespace fs = std::filesystem;

// Runs the blob-store back end against a scripted store and collects what it delivers. The usual
// order is to seed the store or script a fault, call Fetch or Commit, let the store answer with
// ReleaseAll, then drain with Execute; the tests look at got_ only after that drain. Each
// Delivered is one callback's arguments, together with a look at the disk taken while the callback
// ran.
struct Delivered {
    ResultCode code;
    CloudResponseData response;
    // Sampled inside the callback, so it proves the cache file was already on disk at delivery,
    // not merely by the time of the assertion.
    bool fileExisted;
};

class VelmoraSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is built on the editor configuration and only lends its folders here; the
        // system under test is made directly over the scripted store.
        auto config = std::make_shared<CloudConfig>();
        config->platformConfig = std::make_shared<EditorConfig>();
        service_ = MakeCloudService(config);
        store_ = std::make_shared<eng::ScriptedBlobStore>();
        system_ = std::make_shared<VelmoraSystem>(*service_, store_);
    }
    // The returned callback holds a bare this, so it must not run after the fixture is gone. A
    // record without a file has an empty path and counts as no file.
    ResponseDelegate Keep() {
        return [this](ResultCode code, const CloudResponseData& response) {
            const auto path = response.FirstFileDataPath();
            got_.push_back({code, response, !path.empty() && fs::exists(path)});
        };
    }
    std::string CacheFolder() { return service_->GetComponentData<PathData>()->GetCacheDataPath(); }
    // The temporary stream is closed at the end of its statement, so the bytes are on disk before
    // the path is handed to Commit.
    std::string WriteLocal(const std::string& id, const std::string& text) {
        const auto path = fs::path(service_->GetComponentData<PathData>()->GetPersistentDataPath()) / id;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    CloudService* service_ = nullptr;
    std::shared_ptr<eng::ScriptedBlobStore> store_;
    std::shared_ptr<VelmoraSystem> system_;
    std::vector<Delivered> got_;
};

TEST_F(VelmoraSystemTest, CommittingAMissingLocalFileFailsWithTheDiskCodeWithoutAskingTheStore) {
    system_->Commit(CloudFileData("SaveSlot1_1", "/nowhere/SaveSlot1_1"), Keep());
    // Nothing held means no request reached the store: the missing file is found locally. That is
    // why no ReleaseAll is needed before the drain.
    EXPECT_EQ(store_->held(), 0u);
    system_->Execute();
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].code, ResultCode::Failure);
    EXPECT_EQ(got_[0].response.platformResultCode, -5);
    EXPECT_EQ(got_[0].response.errorMessage, "Cannot find SlotId=SaveSlot1_1 in path=/nowhere/SaveSlot1_1");
}

struct ReadCase {
    int code;
    ResultCode expected;
};
class VelmoraReadTable : public VelmoraSystemTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(VelmoraReadTable, StoreErrorsMapToResultCodes) {
    // A scripted fault applies to the next request made, so Script has to come before Fetch.
    store_->Script({eng::BlobFault::Kind::Error, GetParam().code, {}});
    system_->Fetch(CloudFileData("SaveSlot1_1"), Keep());
    store_->ReleaseAll();
    system_->Execute();
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].code, GetParam().expected);
    // The store's own number is kept whatever result code it maps to.
    EXPECT_EQ(got_[0].response.platformResultCode, GetParam().code);
    // Several numbers share plain Failure, such as -1002 and -7, so there the message must carry
    // the number as well.
    if (GetParam().expected == ResultCode::Failure) {
        EXPECT_NE(got_[0].response.errorMessage.find(std::to_string(GetParam().code)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, VelmoraReadTable,
                         ::testing::Values(ReadCase{-1001, ResultCode::FailureItemNotInCloud},
                                           ReadCase{-1002, ResultCode::Failure},
                                           ReadCase{-1003, ResultCode::FailureSlotSizeExceeded},
                                           ReadCase{-1004, ResultCode::FailureSlotIdNameInvalid},
                                           ReadCase{-7, ResultCode::Failure}));

TEST_F(VelmoraSystemTest, AReadBecomesACacheFileNamedAfterTheSlotAndOnlyForSlotIds) {
    eng::BlobBytes bytes{'s', 'a', 'v', 'e'};
    store_->Write("", "SaveSlot1_1", bytes, nullptr);
    store_->Write("", "../evil", bytes, nullptr);
    system_->Fetch(CloudFileData("SaveSlot1_1"), Keep());
    system_->Fetch(CloudFileData("SaveSlot1_2"), Keep());
    // Scripted after the first two fetches so that only the third gets it: the first still finds
    // its blob, and the second asks for a slot that was never written.
    store_->Script({eng::BlobFault::Kind::NoBytes, 0, {}});
    system_->Fetch(CloudFileData("SaveSlot1_3"), Keep());
    store_->ReleaseAll();
    system_->Execute();
    ASSERT_EQ(got_.size(), 3u);
    EXPECT_EQ(got_[0].code, ResultCode::Success);
    EXPECT_TRUE(got_[0].fileExisted);
    // The delivered path is absolute, so the expected one is made absolute before comparing.
    EXPECT_EQ(fs::path(got_[0].response.FirstFileDataPath()), fs::absolute(fs::path(CacheFolder()) / "SaveSlot1_1"));
    EXPECT_EQ(got_[0].response.FirstFileDataChangeTag(), "VelmoraChangeTag");
    EXPECT_EQ(got_[1].code, ResultCode::FailureItemNotInCloud);
    EXPECT_EQ(got_[2].code, ResultCode::Failure);  // success without bytes
}

TEST_F(VelmoraSystemTest, ANameThatIsNotASlotIdNeverBecomesAFile) {
    // In turn: too many digits before the underscore, too many after it, a step to the parent
    // folder, and a trailing extension.
    for (const std::string name : {"SaveSlot123_1", "SaveSlot1_12", "../SaveSlot1_1", "SaveSlot1_1.x"}) {
        got_.clear();
        // The store does answer with a byte, so the refusal must come from the name check and not
        // from a store error.
        store_->Script({eng::BlobFault::Kind::CorruptBytes, 0, {'x'}});
        system_->Fetch(CloudFileData(name), Keep());
        store_->ReleaseAll();
        system_->Execute();
        ASSERT_EQ(got_.size(), 1u) << name;
        EXPECT_EQ(got_[0].code, ResultCode::FailureSlotIdNameInvalid) << name;
    }
    // Looks at the whole folder, so a file written under some altered name would be caught too. It
    // relies on the folder being empty when the test starts.
    EXPECT_TRUE(fs::is_empty(CacheFolder()));
}

TEST_F(VelmoraSystemTest, AWriteWithAConflictGivesItsOwnRecordThenTheConflictWithTheCacheFileFirst) {
    const auto path = WriteLocal("SaveSlot1_1", "mine");
    std::vector<ResultCode> conflicts;
    bool conflictFileExisted = false;
    // The handler captures locals by reference, which holds because the only drain happens inside
    // this test.
    system_->conflictAction().Add(this, [&](const CloudResponseData& r) {
        conflicts.push_back(ResultCode::SuccessWithConflict);
        conflictFileExisted = fs::exists(r.FirstFileDataPath());
    });
    store_->Script({eng::BlobFault::Kind::Conflict, 0, {'t', 'h', 'e', 'i', 'r', 's'}});
    system_->Commit(CloudFileData("SaveSlot1_1", path), Keep());
    store_->ReleaseAll();
    system_->Execute();
    ASSERT_EQ(got_.size(), 1u);
    // The write's own record stays a plain Success; the conflict is reported only through
    // conflictAction.
    EXPECT_EQ(got_[0].code, ResultCode::Success);
    EXPECT_EQ(got_[0].response.FirstFileDataChangeTag(), "VelmoraChangeTag");
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_TRUE(conflictFileExisted);
    std::ifstream in(fs::path(CacheFolder()) / "SaveSlot1_1");
    std::string text;
    in >> text;
    // The cache file holds the store's bytes, not the local "mine" that was being committed.
    EXPECT_EQ(text, "theirs");
}

TEST_F(VelmoraSystemTest, AnswersInFlightAtAResetAreDroppedWithTheirCacheFiles) {
    store_->Write("", "SaveSlot1_1", {'a'}, nullptr);
    system_->Fetch(CloudFileData("SaveSlot1_1"), Keep());
    system_->Fetch(CloudFileData("SaveSlot1_2"), Keep());
    store_->ReleaseAll();  // the first answer is queued before the reset
    system_->Reset();
    store_->Script({eng::BlobFault::Kind::CorruptBytes, 0, {'b'}});
    system_->Fetch(CloudFileData("SaveSlot2_1"), Keep());
    system_->Reset();
    store_->ReleaseAll();  // this one arrives after the reset
    // The drain runs after both resets, so an answer that had survived either one would reach got_
    // here.
    system_->Execute();
    EXPECT_TRUE(got_.empty());
    EXPECT_FALSE(fs::exists(fs::path(CacheFolder()) / "SaveSlot1_1"));
    EXPECT_FALSE(fs::exists(fs::path(CacheFolder()) / "SaveSlot2_1"));
}

TEST_F(VelmoraSystemTest, ACompletionMayQueueMoreAndTheSameDrainDeliversIt) {
    system_->Commit(CloudFileData("SaveSlot1_1", "/nowhere/a"), [&](ResultCode, const CloudResponseData&) {
        // Queues at once from the main thread: a drain holding its lock would hang here.
        system_->Commit(CloudFileData("SaveSlot1_2", "/nowhere/b"), Keep());
    });
    system_->Execute();
    // Only the inner commit uses Keep, so a single record after a single Execute shows that the
    // drain picked up work queued while it was running.
    ASSERT_EQ(got_.size(), 1u);
    EXPECT_EQ(got_[0].response.FirstFileDataId(), "SaveSlot1_2");
}

} // namespace
