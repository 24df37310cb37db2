// The map kept as two parallel lists: order, overwrites, removal, the walk
// over its values and its stored form.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/SerializableDictionary.h"

namespace {

using CorvaneCommon::SerializableDictionary_string_int;
using CorvaneCommon::SerializableDictionary_string_string;
using Json = nlohmann::ordered_json;
using StringInt = CorvaneCommon::SerializableDictionary<std::string, int>;

TEST(SerializableDictionaryTest, ANewMapIsEmptyAndStoresTwoEmptyLists) {
    SerializableDictionary_string_int map;
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.ToJson().dump(), R"({"_keys":[],"_values":[]})");
    EXPECT_EQ(map.GetValue("missing"), 0);
    EXPECT_EQ(map["missing"], 0);
    int value = 5;
    EXPECT_FALSE(map.TryGetValue("missing", value));
    EXPECT_EQ(value, 0);
}

TEST(SerializableDictionaryTest, WritesKeepTheOrderOfFirstInsertionAndRemovalClosesTheGap) {
    SerializableDictionary_string_int map;
    const std::vector<std::string> before = map.GetKeys();
    map.Set("a", 1);
    map.Add("b", 2);
    map.Set("a", 3);
    EXPECT_TRUE(before.empty()); // a copy taken earlier does not change
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.values(), (std::vector<int>{3, 2}));
    EXPECT_EQ(map.ToJson().dump(), R"({"_keys":["a","b"],"_values":[3,2]})");
    EXPECT_TRUE(map.ContainsValue(2));
    EXPECT_FALSE(map.ContainsValue(1));

    std::vector<int> walked;
    for (int v : map) walked.push_back(v);
    EXPECT_EQ(walked, (std::vector<int>{3, 2}));

    map.Remove("a");
    map.Remove("zzz");
    EXPECT_EQ(map.keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(map.values(), std::vector<int>{2});
    EXPECT_EQ(map.GetKey(0), "b");
    EXPECT_EQ(map.GetValue(std::size_t{0}), 2);
    EXPECT_THROW(map.GetKey(1), std::out_of_range);
    EXPECT_THROW(map.GetValue(std::size_t{3}), std::out_of_range);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
}

TEST(SerializableDictionaryTest, TheWalkNoticesChangesAndCannotBeReset) {
    SerializableDictionary_string_string map;
    map.Set("a", "x");
    map.Set("b", "y");
    auto walk = map.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), "x");
    map.Set("c", "z");
    EXPECT_THROW(walk.MoveNext(), std::logic_error);
    auto again = map.GetEnumerator();
    EXPECT_THROW(again.Reset(), std::logic_error);
    int n = 0;
    while (again.MoveNext()) ++n;
    EXPECT_EQ(n, 3);
}

TEST(SerializableDictionaryTest, AStoredRecordWithAKeyTwiceActsOnTheFirst) {
    StringInt map = StringInt::FromJson(Json::parse(R"({"_keys":["a","b","a"],"_values":[1,2,3]})"));
    EXPECT_EQ(map.GetValue("a"), 1);
    map.Set("a", 9);
    EXPECT_EQ(map.values(), (std::vector<int>{9, 2, 3}));
    map.Remove("a");
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(map.GetValue("a"), 3);
}

TEST(SerializableDictionaryTest, ReadingAStoredRecordChecksItsShape) {
    bool cut = false;
    StringInt uneven = StringInt::FromJson(Json::parse(R"({"_keys":["a","b"],"_values":[1]})"), &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(uneven.Count(), 1);
    EXPECT_EQ(StringInt::FromJson(Json::parse("{}")).Count(), 0);

    const char* bad[] = {R"([1, 2])", R"({"_keys":"a"})", R"({"_keys":["a"],"_values":["one"]})",
                         R"({"_keys":["a"],"_values":[1.5]})", R"({"_keys":["a"],"_values":[4294967296]})",
                         R"({"_keys":[1],"_values":[1]})"};
    for (const char* text : bad) EXPECT_THROW(StringInt::FromJson(Json::parse(text)), std::runtime_error) << text;
}

} // namespace
