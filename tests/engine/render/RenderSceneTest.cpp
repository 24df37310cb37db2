/*
 * Builds a small level from JSON text and checks what the render components and RenderModel make
 * of it. The fixture points the assets folder at the test data, Build feeds the text to SceneFile
 * for the active scene, and the tests then find objects by name and compare their meshes,
 * materials and bounds. Pointer comparisons are deliberate throughout: they tell a shared mesh or
 * material from an equal copy. Later tests save and clone an object, and check which renderers a
 * camera gets and in what order. The line renderer test stands apart and needs no level.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"

using namespace eng;

namespace {

// The assets path has to be set before Build runs, because the level names meshes and materials
// that are loaded from the fixture folder.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override { Folders::SetAssetsPath(std::filesystem::path(TEST_FIXTURES_DIR) / "fixtures" / "assets"); }

    static bool Build(const char* text) { return SceneFile::Build(Json::parse(text), World::Get().activeScene(), "test"); }
};

// Several values here are paired with checks below. "Floor" and "materials/Floor" name the same
// material file in two ways, the ramp is disabled, and the label has no material. The floor's
// scale of 4 turns the 10 by 10 plane into the 40 by 40 bounds expected later.
const char* kLevel = R"({"objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "position": [-10, 12, -10], "rotation": [30, 45, 0],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                   "backgroundColor": "#203040", "depth": -1, "cullingMask": 3, "rect": [0, 0, 1, 1], "aspect": 0}]},
  {"id": 2, "name": "Floor", "scale": [4, 1, 4],
   "components": [{"type": "MeshFilter", "mesh": "Plane"},
                  {"type": "MeshRenderer", "materials": [{"asset": "Floor"}]}]},
  {"id": 3, "name": "Block", "position": [0, 0.5, 0],
   "components": [{"type": "MeshFilter", "mesh": "Cube"},
                  {"type": "MeshRenderer", "sortingOrder": 2,
                   "materials": [{"asset": "materials/Floor"}, {"shader": "Unlit/Color", "color": [1, 0, 0]}]}]},
  {"id": 4, "name": "Ramp", "layer": 1,
   "components": [{"type": "MeshFilter", "mesh": "Ramp"}, {"type": "MeshRenderer", "enabled": false}]},
  {"id": 5, "name": "Sun", "rotation": [50, -30, 0],
   "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.5, "color": [1, 0.9, 0.8]}]},
  {"id": 6, "name": "Label", "position": [0, 2, 0],
   "components": [{"type": "TextMesh", "text": "Hello\nthere", "anchor": "MiddleCenter", "fontSize": 20,
                   "characterSize": 0.5, "alignment": "Center"}]}
]})";

} // namespace

TEST_F(RenderScene, LevelDataPlacesCameraMeshesAndMaterials) {
    ASSERT_TRUE(Build(kLevel));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    // The blue byte of "#203040" is hexadecimal 40, which is 64.
    EXPECT_NEAR(cam->backgroundColor.b, 64.0f / 255.0f, 1e-6f);
    EXPECT_EQ(cam->cullingMask, 3);
    // An aspect of 0 in the data means the camera takes the screen's, here 1080 by 1920.
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

    auto* floor = GameObject::Find("Floor")->GetComponent<MeshRenderer>();
    auto* block = GameObject::Find("Block")->GetComponent<MeshRenderer>();
    EXPECT_EQ(floor->mesh(), Mesh::Primitive(PrimitiveType::Plane).get());
    EXPECT_EQ(block->mesh(), Mesh::Primitive(PrimitiveType::Cube).get());
    ASSERT_EQ(block->sharedMaterials().size(), 2u);
    EXPECT_EQ(block->sharedMaterial(), floor->sharedMaterial()) << "one file, one shared material";
    EXPECT_FLOAT_EQ(floor->sharedMaterial()->GetFloat("_Blend"), 0.75f);
    EXPECT_EQ(block->sharedMaterials()[1]->shader()->name, "Unlit/Color");
    EXPECT_EQ(block->sharedMaterials()[1]->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(block->sortingOrder(), 2);

    // World bounds follow the transform.
    EXPECT_EQ(floor->bounds().size(), Vector3(40, 0, 40));
    EXPECT_EQ(block->bounds().center, Vector3(0, 0.5f, 0));

    auto* ramp = GameObject::Find("Ramp")->GetComponent<MeshRenderer>();
    EXPECT_FALSE(ramp->enabled());
    EXPECT_EQ(ramp->mesh()->sourceName(), "meshes/Ramp") << "named by its path, one instance a file";

    auto lights = RenderModel::Lights();
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0]->intensity, 1.5f);

    auto* label = GameObject::Find("Label")->GetComponent<TextMesh>();
    EXPECT_EQ(label->Lines(), (std::vector<std::string>{"Hello", "there"}));
    EXPECT_EQ(label->anchor, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(label->emSize(), 1.0f);
    // The label's object stands at y = 2, so a text block centred on its origin has its middle
    // there too.
    EXPECT_NEAR(label->bounds().center.y, 2.0f, 1e-6f) << "a middle-centre block sits on the origin";
}

TEST_F(RenderScene, UnknownMeshOrMaterialIsALoadError) {
    LogCapture log;
    EXPECT_FALSE(Build(R"({"objects": [{"name": "X", "components": [{"type": "MeshFilter", "mesh": "Teapot"}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Teapot"));
    // The misspelt key "colour" has to stop the load. If unknown keys were skipped, the material
    // would quietly keep its default colour.
    EXPECT_FALSE(Build(R"({"objects": [{"name": "Y", "components":
        [{"type": "MeshRenderer", "materials": [{"shader": "Standard", "colour": [1, 0, 0]}]}]}]})"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "colour"));
    // The general type behind MeshRenderer cannot be created by name from a level.
    EXPECT_FALSE(Build(R"({"objects": [{"name": "Z", "components": [{"type": "Renderer"}]}]})"));
}

TEST_F(RenderScene, CopiesKeepPrimitiveAndSharedFileMaterial) {
    ASSERT_TRUE(Build(kLevel));
    GameObject* block = GameObject::Find("Block");
    const Json saved = SceneFile::Serialize(*block);
    const std::string text = saved.dump();
    // The searches expect compact JSON, with no space after the colon. The cube is saved by its
    // name instead of as vertex lists, which is what lets the copy find the shared mesh again.
    EXPECT_NE(text.find("\"mesh\":\"Cube\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"asset\":\"materials/Floor\""), std::string::npos) << text;

    GameObject* copy = SceneFile::Instantiate(*block);
    ASSERT_NE(copy, nullptr);
    auto* r = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->mesh(), Mesh::Primitive(PrimitiveType::Cube).get());
    EXPECT_EQ(r->sharedMaterial(), block->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_EQ(r->sharedMaterials()[1]->color(), Color(1, 0, 0, 1));
    EXPECT_NE(r->sharedMaterials()[1], block->GetComponent<MeshRenderer>()->sharedMaterials()[1])
        << "an inline material is the copy's own";
}

TEST_F(RenderScene, RenderersForACameraFollowLayersQueuesAndDistance) {
    ASSERT_TRUE(Build(kLevel));
    Camera* cam = Camera::main();
    auto names = [](const std::vector<Renderer*>& rs) {
        std::vector<std::string> out;
        for (auto* r : rs) out.push_back(r->gameObject()->name());
        return out;
    };
    // The disabled ramp is left out; the label's material is missing, so it queues as opaque.
    EXPECT_EQ(names(RenderModel::Renderers()), (std::vector<std::string>{"Floor", "Block", "Label"}));

    // All the glass quads share this material, so queue and sorting order are equal and only
    // distance, layer and active state tell them apart.
    auto glass = std::make_shared<Material>("Sprites/Default");
    auto makeGlass = [&](const char* name, Vector3 at, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(glass);
        return go;
    };
    // Placing the quads along the view direction makes the factor in each call the distance from
    // the camera.
    const Vector3 eye = cam->transform()->position(), fwd = cam->transform()->forward();
    makeGlass("NearGlass", eye + fwd * 5.0f, 0);
    makeGlass("FarGlass", eye + fwd * 20.0f, 1);
    makeGlass("HiddenGlass", eye + fwd * 10.0f, 2); // layer 2 is outside the mask 3
    GameObject* off = makeGlass("InactiveGlass", eye + fwd * 30.0f, 0);
    off->SetActive(false);
    auto overlay = std::make_shared<Material>("Sprites/Default");
    // At distance 50 the overlay is the farthest quad and would come first by distance; its higher
    // queue puts it last.
    overlay->SetRenderQueue(3500);
    GameObject* top = makeGlass("Overlay", eye + fwd * 50.0f, 0);
    top->GetComponent<MeshRenderer>()->SetSharedMaterial(overlay);

    // Opaque renderers come first, then glass from far to near: 20 before 5. Block stays ahead of
    // Label although its sorting order is 2, so that order neither lifts it past the transparent
    // queue nor moves it here.
    EXPECT_EQ(names(RenderModel::RenderersFor(*cam)),
              (std::vector<std::string>{"Floor", "Block", "Label", "FarGlass", "NearGlass", "Overlay"}));

    // Sorting order ranks before distance among transparent renderers.
    GameObject::Find("NearGlass")->GetComponent<MeshRenderer>()->SetSortingOrder(-1);
    EXPECT_EQ(names(RenderModel::RenderersFor(*cam)),
              (std::vector<std::string>{"Floor", "Block", "Label", "NearGlass", "FarGlass", "Overlay"}));
}

TEST(LineRendererBounds, WorldPointsIgnoreTheTransformLocalPointsFollowIt) {
    GameObject* go = GameObject::Create("Line");
    go->transform()->SetPosition({100, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    line->SetWidth(0.5f, 0.1f);
    // The bounds grow on every axis by half of the wider end, 0.5 / 2 = 0.25. This holds at the
    // narrow end too: 4 becomes 4.25, not 4.05.
    EXPECT_EQ(line->bounds().min(), Vector3(-0.25f, -0.25f, -0.25f));
    EXPECT_EQ(line->bounds().max(), Vector3(4.25f, 2.25f, 0.25f));
    // Halfway along, the width is the mean of 0.5 and 0.1.
    EXPECT_NEAR(line->WidthAt(0.5f), 0.3f, 1e-6f);

    line->useWorldSpace = false;
    // The local point (4, 2, 0) is scaled by 2 and then moved by 100 along x: 4 x 2 + 100 = 108.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(108, 4, 0));
    EXPECT_EQ(line->bounds().center, Vector3(104, 2, 0));
    // Growing the count from 2 to 3 adds a point at the origin. Reading index 5, beyond the end,
    // gives the same zero vector.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3(0.0f));
    EXPECT_EQ(line->GetPosition(5), Vector3(0.0f));
}
