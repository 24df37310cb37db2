// The event-name normaliser, the program runner and the spare UI dispatcher remover.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "engine/input/EventSystem.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/CommandLineUtility.h"
#include "game/core/EditorButton.h"
#include "game/core/RemoveExtraEventSystem.h"
#include "game/core/StringExtensions.h"

namespace {

using CorvaneCommon::CommandLineResult;
using CorvaneCommon::CommandLineUtility;
using CorvaneCommon::StringExtensions;

// Covers small helpers that share no state: an event-name normaliser, a runner for external
// programs, an argument splitter, a component that removes a second event system, and a button
// description read from JSON. The runner tests start real programs such as sh, printf and pwd, so
// they need a Unix-like system. Execute reports a failed start by throwing, while ExecuteOnThread
// turns it into a result for its callback.
TEST(FixEventNameForCA, LowersTheFirstAndUnderscoresLaterStopsAndHyphens) {
    // In "Level.Complete-Now" the L is lowered and the later stop and hyphen become underscores,
    // but C and N keep their case. A leading stop or hyphen stays, because replacement begins
    // after the first character.
    const std::pair<const char*, const char*> cases[] = {
        {"Level.Complete-Now", "level_Complete_Now"}, {"A", "a"}, {".x", ".x"}, {"", ""},
        {"-A-b", "-A_b"}, {"Two Words.X", "two Words_X"}, {"Ünicode.x", "Ünicode_x"}};
    for (auto [in, out] : cases) EXPECT_EQ(StringExtensions::FixEventNameForCA(in), out) << in;
}

TEST(CommandLine, ReportsExitCodeAndBothStreams) {
    CommandLineResult r = CommandLineUtility::Execute("sh", "-c \"printf out; printf err >&2; exit 3\"");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.output, "out");
    EXPECT_EQ(r.error, "err");
    EXPECT_EQ(r.ToString(), "KESTROW_COMMON:: Exit Code=3 Output=out Error=err");
}

TEST(CommandLine, AQuietProgramGivesEmptyTextsAndArgumentsNeedNoShell) {
    CommandLineResult quiet = CommandLineUtility::Execute("true", "");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.error, "");
    // No shell: '$HOME' and ';' reach the program as they are.
    CommandLineResult echo = CommandLineUtility::Execute("printf", "\"%s|\" \"a b\" $HOME ;");
    // printf reuses its format for each remaining argument, so three arguments give three pieces
    // ending in a bar.
    EXPECT_EQ(echo.output, "a b|$HOME|;|");
}

TEST(CommandLine, MoreThanAMegabyteOnStandardErrorDoesNotStall) {
    // Three million bytes overfill a pipe. A runner that read standard output to its end before
    // touching standard error would wait for a program that is itself blocked on writing.
    CommandLineResult r =
        CommandLineUtility::Execute("sh", "-c \"head -c 3000000 /dev/zero | tr '\\\\0' e >&2; echo done\"");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.error.size(), 3000000u);
    EXPECT_EQ(r.output, "done\n");
}

TEST(CommandLine, TheWorkingDirectoryIsUsedWhenGiven) {
    EXPECT_EQ(CommandLineUtility::Execute("pwd", "", "/usr").output, "/usr\n");
}

TEST(CommandLine, AProgramThatCannotRunThrowsToTheCaller) {
    EXPECT_THROW(CommandLineUtility::Execute("/no/such/program", ""), std::system_error);
}

TEST(CommandLine, OnThreadTrimsAndAnswersEvenWhenTheProgramCannotRun) {
    // The callbacks capture these by reference, so the get calls below must wait for both answers
    // before the promises go out of scope.
    std::promise<CommandLineResult> ran, failed;
    CommandLineUtility::ExecuteOnThread("sh", "-c \"echo '  hi  '; exit 2\"",
                                        [&](const CommandLineResult& r) { ran.set_value(r); });
    CommandLineUtility::ExecuteOnThread("/no/such/program", "",
                                        [&](const CommandLineResult& r) { failed.set_value(r); });
    CommandLineResult ok = ran.get_future().get();
    EXPECT_EQ(ok.exitCode, 2);
    // The echoed spaces and the newline are trimmed here, whereas Execute above keeps the newline
    // in "done\n".
    EXPECT_EQ(ok.output, "hi");
    CommandLineResult bad = failed.get_future().get();
    EXPECT_EQ(bad.exitCode, -1);
    EXPECT_NE(bad.error.find("/no/such/program"), std::string::npos);
}

TEST(CommandLine, SplitsArgumentLines) {
    // Runs of spaces separate arguments, an escaped quote is kept as a character, a quoted pair
    // with nothing inside still counts as an argument, and the trailing space adds none.
    EXPECT_EQ(CommandLineUtility::SplitArguments("  a  \"b c\" d\\\"e \"\" "),
              (std::vector<std::string>{"a", "b c", "d\"e", ""}));
}

TEST(RemoveExtraEventSystem, DestroysOnlyTheObjectWithoutTheCurrentDispatcher) {
    auto* first = eng::GameObject::Create("First");
    first->AddComponent<eng::EventSystem>();
    first->AddComponent<RemoveExtraEventSystem>();
    auto* second = eng::GameObject::Create("Second");
    second->AddComponent<eng::EventSystem>();
    second->AddComponent<RemoveExtraEventSystem>();
    // Refs turn false once their object is destroyed, so second can be checked without touching a
    // dead pointer.
    eng::Ref<eng::GameObject> firstRef(first), secondRef(second);
    eng::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(firstRef);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(eng::EventSystem::current()->gameObject(), first);
}

struct WithButton {
    // Both starting values differ from those in the JSON, so a field left unread would show.
    CorvaneCommon::EditorButton rebuild{"EditorMeshBuild", false};
    int size = 0;
    static void Reflect(eng::TypeBuilder<WithButton>& t) {
        t.Field("rebuild", &WithButton::rebuild).Field("size", &WithButton::size);
    }
};

TEST(EditorButton, IsReadAsDataBesideTheFieldsThatMatter) {
    WithButton w;
    eng::FromJson(eng::Json::parse(R"({"rebuild": {"method": "UpdateMesh", "runtimeOnly": true}, "size": 4})"), w);
    EXPECT_EQ(w.rebuild.method, "UpdateMesh");
    EXPECT_TRUE(w.rebuild.runtimeOnly);
    EXPECT_EQ(w.size, 4);
}

} // namespace
