/*
 * Checks how a single name is joined to a folder and which names are turned away. A refused name
 * gives an empty result and logs one error that quotes it, while an accepted one becomes a direct
 * child of the folder. Refusals are driven by a table, and the later tests cover accepted names,
 * odd folder forms and joining several names in a row. LogCapture objects are set up before the
 * calls so that the errors can be counted.
 */
#include "engine/store/SafePath.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;

struct RefusedName {
    // A std::string and not a char pointer, since two of the names hold a zero byte that would
    // otherwise end them early.
    std::string name;
    std::string shownAs; // how the error must name it
};

void PrintTo(const RefusedName& r, std::ostream* os) { *os << r.shownAs; }

class SafePathRefuses : public ::testing::TestWithParam<RefusedName> {};

TEST_P(SafePathRefuses, NameWithOneErrorNamingIt) {
    LogCapture log;
    auto joined = SafePath::Join("/data/saves", GetParam().name);
    // The dereference runs when the expectation fails, which is just when there is a value to
    // print.
    EXPECT_FALSE(joined.has_value()) << joined->string();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().shownAs)) << ::testing::PrintToString(log.Messages(LogLevel::Error));
    EXPECT_TRUE(SafePath::Problem(GetParam().name).has_value());
}

// Two dots in a row are refused wherever they stand, as in "a..b", and so is a backslash. In the
// shown form a backslash is doubled and a zero byte becomes \x00. The s suffix matters: without it
// the name with a zero byte after the a would shrink to the plain name "a".
INSTANTIATE_TEST_SUITE_P(Table, SafePathRefuses,
                         ::testing::Values(RefusedName{"", "\"\""},
                                           RefusedName{"/abs", "\"/abs\""},
                                           RefusedName{"/", "\"/\""},
                                           RefusedName{"a/b", "\"a/b\""},
                                           RefusedName{"a/", "\"a/\""},
                                           RefusedName{"..", "\"..\""},
                                           RefusedName{"../x", "\"../x\""},
                                           RefusedName{"a..b", "\"a..b\""},
                                           RefusedName{"...", "\"...\""},
                                           RefusedName{"x..", "\"x..\""},
                                           RefusedName{".", "\".\""},
                                           RefusedName{"a\\b", "\"a\\\\b\""},
                                           RefusedName{"..\\up", "\"..\\\\up\""},
                                           RefusedName{"a\0b"s, "\"a\\x00b\""},
                                           RefusedName{"\0"s, "\"\\x00\""}));

TEST(SafePath, AcceptsPlainNamesInsideTheFolder) {
    LogCapture log;
    const fs::path folder = "/data/saves";
    for (std::string name : {"profile.json", ".hidden", "a b", "ünïcødé", "a.b.c", "user-42_x", "~", "-", "a:b"}) {
        auto joined = SafePath::Join(folder, name);
        ASSERT_TRUE(joined.has_value()) << name;
        EXPECT_EQ(*joined, folder / name);
        // The name adds exactly one level, so nothing lands deeper or outside.
        EXPECT_EQ(joined->parent_path(), folder);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SafePath, FolderFormsDoNotChangeTheCheck) {
    // Relative, trailing separator, and a folder that itself steps up: only the
    // name is judged, the folder is taken as given.
    EXPECT_EQ(SafePath::Join("data/", "x"), fs::path("data/x"));
    EXPECT_EQ(SafePath::Join("", "x"), fs::path("x"));
    EXPECT_EQ(SafePath::Join("../shared", "x"), fs::path("../shared/x"));
    EXPECT_EQ(SafePath::Join("/", "x"), fs::path("/x"));
}

TEST(SafePath, JoinAllStopsAtTheFirstRefusedName) {
    {
        LogCapture log;
        EXPECT_EQ(SafePath::JoinAll("/root", {"accounts", "u1", "save.json"}), fs::path("/root/accounts/u1/save.json"));
        EXPECT_EQ(SafePath::JoinAll("/root", std::vector<std::string>{"a", "b"}), fs::path("/root/a/b"));
        // With no names there is nothing to judge, and the folder comes back unchanged.
        EXPECT_EQ(SafePath::JoinAll("/root", {}), fs::path("/root"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    {
        LogCapture log;
        EXPECT_FALSE(SafePath::JoinAll("/root", {"accounts", "..", "etc"}).has_value());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"..\""));
        EXPECT_FALSE(log.ContainsAny("etc")); // nothing after the refusal is tried
    }
    {
        LogCapture log;
        EXPECT_FALSE(SafePath::JoinAll("/root", std::vector<std::string>{"a", "b/c"}).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"b/c\""));
    }
}

} // namespace
} // namespace eng
