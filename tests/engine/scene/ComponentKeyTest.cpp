#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {
// A type whose own field is called "type", as a tile's kind is.
struct KindHolder : Behaviour {
    std::string type;
    static void Reflect(TypeBuilder<KindHolder>& t) { t.Base<Behaviour>().Field("type", &KindHolder::type); }
};
ENG_REGISTER_TYPE(KindHolder);
} // namespace

TEST(ComponentKey, ATypeWithAFieldCalledTypeIsNamedByComponentAndCopiesThatWay) {
    Json file = Json::parse(R"({"objects": [{"id": 1, "name": "Tile",
        "components": [{"component": "KindHolder", "type": "Stairs"}]}]})");
    ASSERT_TRUE(World::Get().ChangeSceneNow("Kinds", [&](Scene& s) { return SceneFile::Build(file, s, "kinds"); }));
    GameObject* tile = GameObject::Find("Tile");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->GetComponent<KindHolder>(), nullptr);
    EXPECT_EQ(tile->GetComponent<KindHolder>()->type, "Stairs");

    GameObject* copy = SceneFile::Instantiate(*tile);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<KindHolder>()->type, "Stairs");

    // Named by "type" alone, the field cannot be reached: the value is taken for a type name.
    LogCapture log;
    Json wrong = Json::parse(R"({"objects": [{"name": "Bad", "components": [{"type": "Stairs"}]}]})");
    EXPECT_FALSE(World::Get().ChangeSceneNow("Bad", [&](Scene& s) { return SceneFile::Build(wrong, s, "bad"); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"Stairs\""));
}
