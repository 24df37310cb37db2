// The sync engine against the simulated cloud: the download conflict test,
// sync outcomes, resolves, and what waits for the cloud while it cannot be
// reached.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/SettingsStore.h"
#include "game/cloud/CloudConstant.h"
#include "game/cloud/CloudPreferences.h"
#include "game/cloud/FileStorageData.h"
#include "game/cloud/SyncFile.h"
#include "game/cloud/SyncQueues.h"
#include "tests/game/cloud/CloudRig.h"

namespace {

using namespace cloudtest;

// Records what a sync callback delivered. The code starts as Failure, so an expected Failure
// proves nothing by itself; the tests pair it with the number of calls or with other effects.
struct Answer {
    int calls = 0;
    ResultCode code = ResultCode::Failure;
    std::vector<std::string> ids;
    SyncResponse Take() {
        // The callback points back at this object, which therefore has to live until the last
        // answer has arrived. Several callbacks taken from one Answer share the same fields.
        return [this](ResultCode c, const std::vector<std::string>& i) {
            ++calls;
            code = c;
            ids = i;
        };
    }
};

class SyncEngineTest : public ::testing::Test {
protected:
    void SetUp() override { Start(SimulatedConfig()); }
    void Start(std::shared_ptr<CloudConfig> config) {
        // The configuration is kept because the service shares it: a test can change a setting
        // after the start and the engine sees it.
        config_ = config;
        rig.Make(std::move(config));
    }
    // A cloud copy as another device (or this one) left it.
    std::string PutCloudCopy(const std::string& id, const std::string& payload, const std::string& stamp,
                             const std::string& device = "other-device") {
        CloudMetadata meta;
        meta.SetString(CloudConstant::TIME_STAMP_KEY, stamp);
        meta.SetString(CloudConstant::DEVICE_UNIQUE_ID_KEY, device);
        // Encode is used rather than WriteFile, which would replace the chosen stamp with the
        // current time. The bytes go straight into the simulated cloud's folder, past the engine,
        // so no change tag is recorded locally.
        EXPECT_TRUE(eng::Files::WriteBytes(rig.CloudCopy(id), *SyncFileWriter::Encode(meta, ToBytes(payload))));
        // The token is derived from the file, so it can be computed only after the write. It is
        // the tag a download of this copy reports.
        return EditorBaseCloudSystem::GenerateServerTokenFromFile(rig.CloudCopy(id).string());
    }
    // A local save with a fixed time stamp.
    void SaveLocal(const std::string& id, const std::string& payload, std::int64_t stamp) {
        // Saving stamps the metadata from the tick source, so the source is replaced for this one
        // save and cleared afterwards.
        CloudMetadata::SetTickSource([stamp] { return stamp; });
        CloudMetadata meta;
        // The final true stops the save from being uploaded, which leaves the cloud's side for the
        // test to arrange.
        ASSERT_TRUE(rig.sync().Save(id, meta, ToBytes(payload), nullptr, true));
        CloudMetadata::SetTickSource(nullptr);
    }
    std::string Local(const std::string& id) {
        std::shared_ptr<CloudMetadata> meta;
        std::vector<std::uint8_t> data;
        // The marker separates a save that cannot be loaded from one with an empty payload.
        return rig.sync().Load(id, meta, data) ? Text(data) : "<none>";
    }
    std::string Cloud(const std::string& id) {
        std::shared_ptr<CloudMetadata> meta;
        std::vector<std::uint8_t> data;
        return SyncFileReader::ReadFile(rig.CloudCopy(id), meta, data) ? Text(data) : "<none>";
    }
    // The component is fetched on each call, so it belongs to the service currently in the rig,
    // also after a test replaces it.
    CloudPreferences& prefs() { return *rig.service->GetComponentData<CloudPreferences>(); }

    CloudRig rig;
    std::shared_ptr<CloudConfig> config_;
};

struct ConflictCase {
    const char* name;
    // NoTag means the id was not matched with the cloud before, SameTag that the cloud copy is the
    // one last seen, and OtherTag that the cloud has changed since.
    enum Tag { NoTag, SameTag, OtherTag } tag;
    bool checkDevice;
    bool otherDevice;
    bool equalStamps;
    bool conflict;
};
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class DownloadConflictTable : public SyncEngineTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(DownloadConflictTable, TheChangeTagDeviceAndTimeStampDecide) {
    const ConflictCase& c = GetParam();
    // The switch is flipped after the service has started and still applies, because the
    // configuration object is shared.
    config_->checkDeviceUniqueId = c.checkDevice;
    CloudMetadata::SetThisDeviceIdentifier("this-device");
    // The local stamp is 1000 in each case, while the cloud copy has 1000 or 2000.
    SaveLocal("SaveSlot1_1", "local", 1000);
    const std::string tag =
        PutCloudCopy("SaveSlot1_1", "cloud", c.equalStamps ? "1000" : "2000", c.otherDevice ? "other" : "this-device");
    if (c.tag == ConflictCase::SameTag) prefs().SetChangeTag("SaveSlot1_1", tag);
    if (c.tag == ConflictCase::OtherTag) prefs().SetChangeTag("SaveSlot1_1", "older");
    Answer answer;
    rig.sync().DownloadSystem()->DownloadId("SaveSlot1_1", answer.Take());
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(answer.calls, 1);
    // A conflict found by a download is a kind of success: the copy arrived and now waits for a
    // decision.
    EXPECT_EQ(answer.code, c.conflict ? ResultCode::SuccessWithConflict : ResultCode::Success);
    EXPECT_EQ(rig.sync().HasConflict("SaveSlot1_1"), c.conflict);
    EXPECT_EQ(Local("SaveSlot1_1"), "local"); // the local file is never replaced by a download of a known id
    // Without a conflict the cloud's tag is remembered even where it differed before, so the next
    // download sees a matching tag.
    if (!c.conflict) EXPECT_EQ(prefs().GetChangeTag("SaveSlot1_1"), tag);
}

// Equal stamps do not conflict, whatever the tag or device. With different stamps a missing or
// changed tag conflicts at once. A matching tag conflicts only if the device check is on and
// another device wrote the copy, which is why SameTagOtherDevice conflicts and SameTagThisDevice
// does not.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadConflictTable,
    ::testing::Values(
        // A local file never matched with the cloud is a candidate: the other device's save is not dropped.
        ConflictCase{"NoTagOtherStamp", ConflictCase::NoTag, false, true, false, true},
        ConflictCase{"NoTagEqualStamp", ConflictCase::NoTag, false, true, true, false},
        ConflictCase{"OtherTagOtherStamp", ConflictCase::OtherTag, false, false, false, true},
        ConflictCase{"OtherTagEqualStamp", ConflictCase::OtherTag, false, false, true, false},
        ConflictCase{"SameTagDeviceUnchecked", ConflictCase::SameTag, false, true, false, false},
        ConflictCase{"SameTagOtherDevice", ConflictCase::SameTag, true, true, false, true},
        ConflictCase{"SameTagOtherDeviceEqualStamp", ConflictCase::SameTag, true, true, true, false},
        ConflictCase{"SameTagThisDevice", ConflictCase::SameTag, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncEngineTest, ADownloadOfAnUnknownIdIsStoredLocallyWithItsTag) {
    const std::string tag = PutCloudCopy("SaveSlot1_1", "cloud", "5");
    Answer answer;
    // No local file exists for this id, so there is nothing to compare and the copy is taken over,
    // although another device wrote it.
    rig.sync().DownloadSystem()->DownloadId("SaveSlot1_1", answer.Take());
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(answer.code, ResultCode::Success);
    EXPECT_EQ(Local("SaveSlot1_1"), "cloud");
    EXPECT_EQ(prefs().GetChangeTag("SaveSlot1_1"), tag);
}

TEST_F(SyncEngineTest, SyncOutcomes) {
    // Nothing of interest in the cloud: Success, no ids, and every local file goes up.
    SaveLocal("SaveSlot1_1", "a", 1);
    Answer sync;
    rig.sync().SyncWithIds({"SaveSlot1_1"}, sync.Take());
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(sync.code, ResultCode::Success);
    EXPECT_TRUE(sync.ids.empty());
    EXPECT_EQ(Cloud("SaveSlot1_1"), "a");

    // Three ids, one of which cannot be read: the batch says Failure (never a
    // plain Success), names the two that made it, and the failed one's local file goes up.
    SaveLocal("SaveSlot3_1", "local3", 1);
    PutCloudCopy("SaveSlot2_1", "two", "2");
    // One byte is less than the two-byte length field, so this copy cannot be decoded.
    eng::Files::WriteAll(rig.CloudCopy("SaveSlot3_1"), "x");
    std::vector<std::string> order;
    // The listener and the callback write to the same list, which records their order and not just
    // their number.
    rig.sync().OnConflict().Add(this, [&](const std::string& id) { order.push_back("conflict " + id); });
    Answer three;
    rig.sync().SyncAll([&](ResultCode r, const std::vector<std::string>& ids) {
        order.push_back("done");
        three.Take()(r, ids);
    });
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(three.calls, 1);
    EXPECT_EQ(three.code, ResultCode::Failure);
    // SaveSlot1_1 is named because the first sync put it into the cloud.
    EXPECT_EQ(three.ids, (std::vector<std::string>{"SaveSlot1_1", "SaveSlot2_1"}));
    // The local save replaces the unreadable cloud copy, so one damaged file does not block its
    // slot for good.
    EXPECT_EQ(Cloud("SaveSlot3_1"), "local3");
    EXPECT_EQ(Local("SaveSlot2_1"), "two");

    // A one-id sync that conflicts: Success with the id, the conflict event after the callback.
    order.clear();
    // The tag remembered from the download above belongs to the older copy, and the stamps are 3
    // and 9, so this download must conflict.
    PutCloudCopy("SaveSlot2_1", "two again", "3");
    SaveLocal("SaveSlot2_1", "mine", 9);
    Answer one;
    rig.sync().SyncWithIds({"SaveSlot2_1"}, [&](ResultCode r, const std::vector<std::string>& ids) {
        order.push_back("done");
        one.Take()(r, ids);
    });
    ASSERT_TRUE(rig.Settle());
    // A sync reports plain Success here, unlike a direct download of a conflicting id; the
    // conflict is told through the id list and the event.
    EXPECT_EQ(one.code, ResultCode::Success);
    EXPECT_EQ(one.ids, std::vector<std::string>{"SaveSlot2_1"});
    // The caller hears that the sync is over before the conflict is announced, so a listener may
    // start to resolve it.
    EXPECT_EQ(order, (std::vector<std::string>{"done", "conflict SaveSlot2_1"}));
    EXPECT_EQ(Cloud("SaveSlot2_1"), "two again"); // a conflicting file is not uploaded
}

TEST_F(SyncEngineTest, ASyncWhereEveryDownloadFailsUploadsNothing) {
    SaveLocal("SaveSlot1_1", "local", 1);
    // Both cloud copies are a single byte, so no download in this batch can succeed.
    eng::Files::WriteAll(rig.CloudCopy("SaveSlot1_1"), "x");
    eng::Files::WriteAll(rig.CloudCopy("SaveSlot2_1"), "y");
    Answer sync;
    rig.sync().SyncAll(sync.Take());
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(sync.code, ResultCode::Failure);
    EXPECT_TRUE(sync.ids.empty());
    EXPECT_EQ(eng::Files::ReadAll(rig.CloudCopy("SaveSlot1_1")), "x");
}

TEST_F(SyncEngineTest, ARefusedSecondSyncKeepsTheFirstOnesFilter) {
    SaveLocal("SaveSlot1_1", "a", 1);
    SaveLocal("SaveSlot2_1", "b", 1);
    Answer first, second;
    rig.sync().SyncWithIds({"SaveSlot1_1"}, first.Take());
    // No frame runs between the two calls, so the first sync is still under way and the second is
    // refused at once.
    rig.sync().SyncWithIds({"SaveSlot2_1"}, second.Take());
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.code, ResultCode::Failure);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(first.code, ResultCode::Success);
    EXPECT_EQ(Cloud("SaveSlot1_1"), "a");
    // Had the refused call replaced the id filter, this file would have gone up with the first
    // sync.
    EXPECT_EQ(Cloud("SaveSlot2_1"), "<none>");
}

TEST_F(SyncEngineTest, ResolveVariants) {
    // Brings an id into conflict: the stamps are 1 and 2 and no tag is known. The download is
    // started without a callback, which is allowed.
    auto conflicted = [&](const std::string& id) {
        SaveLocal(id, "local", 1);
        PutCloudCopy(id, "cloud", "2");
        rig.sync().DownloadSystem()->DownloadId(id, nullptr);
        ASSERT_TRUE(rig.Settle());
        ASSERT_TRUE(rig.sync().HasConflict(id));
    };
    Answer a, b, c;
    conflicted("SaveSlot1_1");
    rig.sync().ResolveWithLocal("SaveSlot1_1", a.Take());
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(a.code, ResultCode::Success);
    // Keeping the local save has to overwrite the cloud's copy, or the next download would meet
    // the same conflict.
    EXPECT_EQ(Cloud("SaveSlot1_1"), "local");

    // Taking the cloud's copy after a download conflict sends nothing.
    conflicted("SaveSlot2_1");
    rig.sync().ResolveWithCloud("SaveSlot2_1", b.Take());
    // The cloud's copy is already in the cache, so the answer comes without a frame passing and
    // nothing is queued.
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(Local("SaveSlot2_1"), "cloud");
    EXPECT_FALSE(rig.sync().HasConflict("SaveSlot2_1"));
    EXPECT_FALSE(rig.sync().IsBusy());

    conflicted("SaveSlot3_1");
    CloudMetadata meta;
    rig.sync().ResolveWithMerge("SaveSlot3_1", meta, ToBytes("merged"), c.Take());
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(c.code, ResultCode::Success);
    // The merged data is written locally and then uploaded, so both sides end up equal.
    EXPECT_EQ(Local("SaveSlot3_1"), "merged");
    EXPECT_EQ(Cloud("SaveSlot3_1"), "merged");
}

TEST_F(SyncEngineTest, AMergeThatCannotBeWrittenAnswersFailureAndKeepsTheCloudCopy) {
    SaveLocal("SaveSlot1_1", "local", 1);
    PutCloudCopy("SaveSlot1_1", "cloud", "2");
    rig.sync().DownloadSystem()->DownloadId("SaveSlot1_1", nullptr);
    ASSERT_TRUE(rig.Settle());
    // The save file's place is taken by a folder: the write cannot land.
    const auto local = rig.account() / "SaveSlot1_1.sav";
    std::filesystem::remove(local);
    // The inner folder keeps the blocking folder from being empty, so it cannot simply be removed
    // or replaced by the save file.
    std::filesystem::create_directories(local / "blocked");
    eng::LogCapture log;
    Answer answer;
    CloudMetadata meta;
    rig.sync().ResolveWithMerge("SaveSlot1_1", meta, ToBytes("merged"), answer.Take());
    // The failure is reported at once, without a request to the cloud.
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.code, ResultCode::Failure);
    std::shared_ptr<CloudMetadata> cloudMeta;
    std::vector<std::uint8_t> cloudData;
    // The cached copy may be dropped only after the merge is on disk. Kept here, it still allows
    // the conflict to be resolved another way.
    EXPECT_TRUE(rig.files().GetConflictFromCache("SaveSlot1_1", cloudMeta, cloudData));
    EXPECT_EQ(Text(cloudData), "cloud");
}

TEST_F(SyncEngineTest, ASaveMapsItsIdOnlyOnceTheFileIsWritten) {
    // A folder in the file's place makes the local write fail before the id was ever saved.
    std::filesystem::create_directories(rig.account() / "SaveSlot1_1.sav" / "blocked");
    eng::LogCapture log;
    Answer answer;
    CloudMetadata meta;
    EXPECT_FALSE(rig.sync().Save("SaveSlot1_1", meta, ToBytes("x"), answer.Take(), false));
    EXPECT_EQ(answer.code, ResultCode::Failure);
    // A mapped id without a file would make later syncs treat a save as present that does not
    // exist.
    EXPECT_FALSE(rig.service->GetComponentData<LocalStorageData>()->ContainsId("SaveSlot1_1"));
    EXPECT_FALSE(rig.sync().IsBusy());
}

TEST_F(SyncEngineTest, AnUploadRefusedByTheLimitGoesUpOnceTheQueueFrees) {
    Answer first, second;
    CloudMetadata m1, m2;
    ASSERT_TRUE(rig.sync().Save("SaveSlot1_1", m1, ToBytes("one"), first.Take(), false));
    // The call returns true because the local write succeeded. Only the upload was refused, as the
    // first one still holds the queue, and the callback reports that.
    ASSERT_TRUE(rig.sync().Save("SaveSlot2_1", m2, ToBytes("two"), second.Take(), false));
    EXPECT_EQ(second.code, ResultCode::FailureExceededUploadLimit);
    EXPECT_EQ(Local("SaveSlot2_1"), "two");
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(first.code, ResultCode::Success);
    // The refusal was this callback's one answer, and the later upload does not call it again.
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(Cloud("SaveSlot2_1"), "two");
}

TEST_F(SyncEngineTest, OfflineSavesAndDeletesAreSentWhenTheCloudComesBack) {
    PutCloudCopy("SaveSlot2_1", "old", "1");
    // Requests are blocked before the save and the delete, so both have to be remembered for
    // later.
    rig.service->BlockCloudRequests(true);
    Answer save, del, sync;
    CloudMetadata meta;
    ASSERT_TRUE(rig.sync().Save("SaveSlot1_1", meta, ToBytes("offline"), save.Take(), false));
    rig.sync().Delete("SaveSlot2_1", del.Take());
    rig.sync().SyncAll(sync.Take());
    // While the cloud is blocked the local work counts as the result, so the callers are answered
    // without waiting.
    EXPECT_EQ(save.code, ResultCode::Success);
    EXPECT_EQ(del.code, ResultCode::Success);
    EXPECT_EQ(sync.code, ResultCode::Success);
    // Thirty frames give a wrongly sent request time to show up in the cloud.
    rig.Frames(30);
    EXPECT_EQ(Cloud("SaveSlot1_1"), "<none>");
    rig.service->BlockCloudRequests(false);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(Cloud("SaveSlot1_1"), "offline");
    EXPECT_FALSE(eng::Files::Exists(rig.CloudCopy("SaveSlot2_1"))); // the cloud's copy does not come back
    // Each code above changed to Success, so each callback ran at least once. A sum of 3 then
    // means none ran again when the waiting requests went out.
    EXPECT_EQ(save.calls + del.calls + sync.calls, 3);
}

TEST_F(SyncEngineTest, AResetAnswersDroppedCallbacksAndALateAnswerIsCreditedToNobody) {
    // Answers of requests from before the reset still arrive afterwards.
    auto config = SimulatedConfig();
    std::static_pointer_cast<EditorConfig>(config->platformConfig)->keepOperationsOnReset = true;
    // The fixture's service is removed first, because a second one would give way to it and the
    // changed configuration would not be used.
    eng::World::Reset();
    rig.Make(config);
    Answer before, after;
    CloudMetadata m1, m2;
    ASSERT_TRUE(rig.sync().Save("SaveSlot1_1", m1, ToBytes("before"), before.Take(), false));
    rig.Frames(1); // the commit is in flight
    // Exactly one operation is under way, so the reset really happens between a request and its
    // answer.
    ASSERT_EQ(rig.editor()->PendingOperations(), 1u);
    rig.service->ResetAndReinitialise();
    EXPECT_EQ(before.calls, 1);
    // A reset drops the queue but still answers the callback, so the caller is not left waiting.
    EXPECT_EQ(before.code, ResultCode::Failure);
    ASSERT_TRUE(rig.sync().Save("SaveSlot2_1", m2, ToBytes("after"), after.Take(), false));
    ASSERT_TRUE(rig.Settle());
    // The late answer of the old commit must not reach the callback a second time.
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(after.calls, 1);
    EXPECT_EQ(after.code, ResultCode::Success);
    EXPECT_EQ(Cloud("SaveSlot2_1"), "after");
    // The late commit's tag is not taken for the other id.
    EXPECT_EQ(prefs().GetChangeTag("SaveSlot2_1"),
              EditorBaseCloudSystem::GenerateServerTokenFromFile(rig.CloudCopy("SaveSlot2_1").string()));
}

TEST_F(SyncEngineTest, OnePendingRequestPerIdAndWhatACallbackStartsIsNeverErased) {
    // The test talks to the cloud layer directly, below the sync queues, which would hide how
    // requests are kept per id.
    IBaseCloud& cloud = *rig.service->GetBaseCloud();
    SaveLocal("SaveSlot1_1", "x", 1);
    const std::string path = (rig.account() / "SaveSlot1_1.sav").string();
    std::vector<ResultCode> fetches;
    cloud.Fetch(CloudFileData("SaveSlot1_1"), [&](ResultCode r, const CloudResponseData&) { fetches.push_back(r); });
    cloud.Fetch(CloudFileData("SaveSlot1_1"), [&](ResultCode r, const CloudResponseData&) { fetches.push_back(r); });
    EXPECT_EQ(fetches, std::vector<ResultCode>{ResultCode::Failure}); // refused at once
    ASSERT_TRUE(rig.Settle());
    // The file was saved only locally, so the accepted fetch finds nothing in the cloud and says
    // so.
    EXPECT_EQ(fetches, (std::vector<ResultCode>{ResultCode::Failure, ResultCode::FailureItemNotInCloud}));

    // A commit whose callback commits the same id again: the second one is not lost.
    int commits = 0;
    // The callback refers to itself by reference, so it is a named std::function that lives until
    // the cloud has settled.
    std::function<void(ResultCode, const CloudResponseData&)> again = [&](ResultCode, const CloudResponseData&) {
        // Only the first answer commits again. The request must be removed before its callback
        // runs; removing it afterwards would erase the new one with the same id.
        if (++commits == 1) cloud.Commit(CloudFileData("SaveSlot1_1", path), again);
    };
    cloud.Commit(CloudFileData("SaveSlot1_1", path), again);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(commits, 2);
    // Both commits were answered, so no request may be left behind to block the id.
    EXPECT_EQ(rig.service->GetComponentData<Requests>()->Count(), 0u);
}

} // namespace

namespace {

TEST(SyncQueueTest, ALateDuplicateAnswerIsNeverCreditedToTheNextId) {
    CloudRig rig;
    auto config = SimulatedConfig();
    // A probability of 1 makes each answer arrive twice, so each id but the last has a duplicate
    // that can meet the next id's upload.
    std::static_pointer_cast<EditorConfig>(config->platformConfig)->duplicateProbability = 1;
    rig.Make(config);
    std::vector<std::string> ids;
    for (int n = 1; n <= 6; ++n) {
        ids.push_back("SaveSlot" + std::to_string(n) + "_1");
        CloudMetadata meta;
        // The saves stay local, so the batch below is the first to send them.
        ASSERT_TRUE(rig.sync().Save(ids.back(), meta, ToBytes("v" + std::to_string(n)), nullptr, true));
    }
    int calls = 0;
    std::vector<std::string> inCloudWhenDone;
    rig.service->GetSystem<SyncUploadSystem>()->UploadIds(ids, [&](ResultCode, const std::vector<std::string>&) {
        ++calls;
        // The cloud is inspected inside the callback, because after settling the late uploads
        // would be there too and hide a batch that ended early.
        for (const std::string& id : ids)
            if (eng::Files::Exists(rig.CloudCopy(id))) inCloudWhenDone.push_back(id);
    });
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(calls, 1);
    // Were a duplicate for one id counted as the answer for the next, the callback would run
    // before the last files had arrived.
    EXPECT_EQ(inCloudWhenDone, ids); // the batch ended only once every id had its own answer
}

} // namespace

namespace {

TEST(SyncConflictTest, AConflictTheCloudReportsWhileCommittingIsResolvedThroughTheCloud) {
    CloudRig rig;
    // The second argument makes the commit meet a conflict reported by the cloud, in contrast to
    // one found by comparing a download.
    rig.Make(SimulatedConfig(0, 1));
    std::vector<std::string> conflicts;
    rig.sync().OnConflict().Add(&conflicts, [&](const std::string& id) { conflicts.push_back(id); });
    CloudMetadata meta;
    Answer commit;
    ASSERT_TRUE(rig.sync().Save("SaveSlot1_1", meta, ToBytes("mine"), commit.Take(), false));
    ASSERT_TRUE(rig.Settle());
    // The commit answers Failure, and the conflict itself is announced through the event and the
    // flag.
    EXPECT_EQ(commit.code, ResultCode::Failure);
    ASSERT_EQ(conflicts, std::vector<std::string>{"SaveSlot1_1"});
    ASSERT_TRUE(rig.files().HasConflictedFlag("SaveSlot1_1"));

    // The simulated conflict is switched off, so that the resolve is not answered with another
    // one.
    rig.editor()->SetConflictProbabilty(0);
    Answer resolve;
    rig.sync().ResolveWithCloud("SaveSlot1_1", resolve.Take());
    // After a download conflict the same call answers at once. Here the cloud itself reported the
    // conflict and has to settle it first.
    EXPECT_EQ(resolve.calls, 0); // it waits for the cloud's resolve
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(resolve.code, ResultCode::Success);
    EXPECT_FALSE(rig.sync().HasConflict("SaveSlot1_1"));
    // The complete files are compared, so metadata and payload must both match after the resolve.
    EXPECT_EQ(eng::Files::ReadBytes(rig.CloudCopy("SaveSlot1_1")), eng::Files::ReadBytes(rig.account() / "SaveSlot1_1.sav"));
}

} // namespace
