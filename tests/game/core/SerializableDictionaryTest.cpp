// The map kept as two parallel lists: order, overwrites, removal, the walk
// over its values and its stored form.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/SerializableDictionary.h"

namespace {

using CorvaneCommon::SerializableDictionary_string_int;
using CorvaneCommon::SerializableDictionary_string_string;
using Json = nlohmann::ordered_json;
using StringInt = CorvaneCommon::SerializableDictionary<std::string, int>;

// Asking for a missing key does not throw but gives the value type's default, here 0.
TEST(SerializableDictionaryTest, ANewMapIsEmptyAndStoresTwoEmptyLists) {
    SerializableDictionary_string_int map;
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.ToJson().dump(), R"({"_keys":[],"_values":[]})");
    EXPECT_EQ(map.GetValue("missing"), 0);
    EXPECT_EQ(map["missing"], 0);
    // Starts at 5 to show that a failed lookup overwrites the caller's variable with the default
    // and does not leave it alone.
    int value = 5;
    EXPECT_FALSE(map.TryGetValue("missing", value));
    EXPECT_EQ(value, 0);
}

// Writing an existing key changes its value in place. After a=1, b=2 and a=3 the keys are still a,
// b and the values are 3, 2, so the two lists keep matching by index.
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
    // A range loop over the map gives the values in key order, not pairs or keys.
    for (int v : map) walked.push_back(v);
    EXPECT_EQ(walked, (std::vector<int>{3, 2}));

    map.Remove("a");
    // Removing a key the map does not hold changes nothing and does not throw.
    map.Remove("zzz");
    EXPECT_EQ(map.keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(map.values(), std::vector<int>{2});
    EXPECT_EQ(map.GetKey(0), "b");
    // The size_t argument picks the lookup by position, while a text picks the lookup by key. With
    // one entry left, 0 is the last valid position, and from 1 on the call throws, unlike a lookup
    // by a missing key.
    EXPECT_EQ(map.GetValue(std::size_t{0}), 2);
    EXPECT_THROW(map.GetKey(1), std::out_of_range);
    EXPECT_THROW(map.GetValue(std::size_t{3}), std::out_of_range);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
}

// A write during a walk makes its next step throw, so a walk cannot run on over lists that have
// changed.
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
    // Reset is refused, but the walk remains usable and still passes all three values afterwards.
    EXPECT_THROW(again.Reset(), std::logic_error);
    int n = 0;
    while (again.MoveNext()) ++n;
    EXPECT_EQ(n, 3);
}

// Reading does not merge repeated keys. The write turns the values 1, 2, 3 into 9, 2, 3, and the
// removal takes out the first pair alone, after which the second a, with value 3, comes to light.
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
    // Lists of different length are not an error: the longer one is cut to the shorter and the
    // flag reports it. Here b has no value and is dropped.
    StringInt uneven = StringInt::FromJson(Json::parse(R"({"_keys":["a","b"],"_values":[1]})"), &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(uneven.Count(), 1);
    // An absent list counts as empty, so an empty object gives an empty map.
    EXPECT_EQ(StringInt::FromJson(Json::parse("{}")).Count(), 0);

    // In order: no object at all, keys that are not a list, a text as a value, a fraction for an
    // int, a number one past 32 bits, and a number as a key.
    const char* bad[] = {R"([1, 2])", R"({"_keys":"a"})", R"({"_keys":["a"],"_values":["one"]})",
                         R"({"_keys":["a"],"_values":[1.5]})", R"({"_keys":["a"],"_values":[4294967296]})",
                         R"({"_keys":[1],"_values":[1]})"};
    for (const char* text : bad) EXPECT_THROW(StringInt::FromJson(Json::parse(text)), std::runtime_error) << text;
}

// Each stored number must fit the value type as it is: unsigned numbers near
// 2^64 must not wrap round into range, and a float must stay finite.
TEST(SerializableDictionaryTest, AStoredNumberTheValueTypeCannotHoldIsDamage) {
    using StringFloat = CorvaneCommon::SerializableDictionary<std::string, float>;
    using StringUnsigned = CorvaneCommon::SerializableDictionary<std::string, std::uint16_t>;
    // The value is pasted in as raw JSON, so the parser decides whether it is a signed, unsigned
    // or floating number, as it would for a real record.
    auto record = [](const std::string& value) { return Json::parse(R"({"_keys":["a"],"_values":[)" + value + "]}"); };
    struct Case {
        std::string value;
        bool asInt, asFloat, asUnsigned16;
    };
    // The second value is 2^64 - 2^31, which would become -2147483648 if it were cut down to an
    // int. The limits of int and of the 16-bit type are tried on both sides, such as 65535 and
    // 65536. For float, 1e300 and -1e39 are too large, while 3.4028234663852886e38 is its largest
    // finite value and still fits.
    const Case cases[] = {
        {"18446744073709551615", false, true, false}, {"18446744071562067968", false, true, false},
        {"9223372036854775808", false, true, false},  {"2147483648", false, true, false},
        {"-2147483649", false, true, false},          {"2147483647", true, true, false},
        {"-2147483648", true, true, false},           {"65535", true, true, true},
        {"65536", true, true, false},                 {"-1", true, true, false},
        {"0.5", false, true, false},                  {"1e300", false, false, false},
        {"-1e39", false, false, false},               {"3.4028234663852886e38", false, true, false},
        {"\"1\"", false, false, false},                {"true", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.asInt) EXPECT_NO_THROW(StringInt::FromJson(record(c.value)));
        else EXPECT_THROW(StringInt::FromJson(record(c.value)), std::runtime_error);
        if (c.asFloat) EXPECT_NO_THROW(StringFloat::FromJson(record(c.value)));
        else EXPECT_THROW(StringFloat::FromJson(record(c.value)), std::runtime_error);
        if (c.asUnsigned16) EXPECT_NO_THROW(StringUnsigned::FromJson(record(c.value)));
        else EXPECT_THROW(StringUnsigned::FromJson(record(c.value)), std::runtime_error);
    }
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(StringInt::FromJson(record("-2147483648")).GetValue("a"), -2147483647 - 1);
    EXPECT_EQ(StringFloat::FromJson(record("0.5")).GetValue("a"), 0.5f);
}

} // namespace
