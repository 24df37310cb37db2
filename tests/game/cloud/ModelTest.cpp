// The cloud model over the simulated cloud, whose faults come from its
// configuration: failures, conflicts, duplicates, and answers kept across a
// reset.
#include "tests/game/cloud/CloudModel.h"

namespace {

using namespace cloudtest;

class SimulatedBackend : public ModelBackend {
public:
    explicit SimulatedBackend(std::uint32_t seed) {
        _config = SimulatedConfig(0.15f, 0.1f);
        // The cast holds because SimulatedConfig puts an EditorConfig there. Both pointers share
        // one object, so later writes through _editor also change what Config hands out.
        _editor = std::static_pointer_cast<EditorConfig>(_config->platformConfig);
        _editor->duplicateProbability = 0.1f;
        _editor->keepOperationsOnReset = true;
        _editor->seed = seed;
    }
    // Both devices get the same object, so a restart after StopFaults starts with the zeroed
    // probabilities instead of bringing the faults back.
    std::shared_ptr<CloudConfig> Config(int) override { return _config; }
    void StopFaults() override {
        _editor->failProbability = 0;
        _editor->conflictProbability = 0;
        _editor->duplicateProbability = 0;
    }
    bool Idle(CloudService& service) override { return Editor(service).PendingOperations() == 0; }
    std::vector<std::uint8_t> Cloud(CloudService& service, const std::string& id) override {
        const auto copy = service.GetPersistentDataPath() / (id + "_cloudCopy");
        // A slot without a cloud copy reads as empty, just as the model reads a missing save, so a
        // slot deleted everywhere counts as agreed.
        if (!eng::Files::Exists(copy)) return {};
        return eng::Files::ReadBytes(copy).value_or(std::vector<std::uint8_t>{});
    }

private:
    static EditorBaseCloudSystem& Editor(CloudService& service) {
        return *dynamic_cast<EditorBaseCloudSystem*>(service.GetSystem<BaseCloudSystem>());
    }
    std::shared_ptr<CloudConfig> _config;
    std::shared_ptr<EditorConfig> _editor;
};

class CloudModelTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(CloudModelTest, RandomRunsWithFaultsSettleWithNothingLost) {
    // One seed drives both the model's choices and the back end's configuration.
    SimulatedBackend backend(GetParam());
    RunModel(backend, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, CloudModelTest, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
