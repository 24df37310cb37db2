// The render model's lists as renderers and lights come and go, and each
// camera's draw list: left out when outside the view volume, in scene order
// whatever the hierarchy did since the last frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModel.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace eng;

namespace {

using Names = std::vector<std::string>;

// Serves renderers and lights alike, as it needs nothing but gameObject()->name(). The order is
// kept and nothing is merged, so comparing names checks order as well as membership, and an object
// with two components appears twice.
template <class T>
Names NamesOf(const std::vector<T*>& items) {
    Names out;
    for (auto* x : items) out.push_back(x->gameObject()->name());
    return out;
}

// An unrotated camera at the origin, looking along +z with a square view:
// orthographic 5 units each way, or perspective with 60 degrees.
Camera* MakeCamera(bool orthographic) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographic = orthographic;
    cam->orthographicSize = 5.0f;
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100.0f;
    // A fixed aspect frees the view from the screen's shape and makes the half width equal to the
    // half height, so the limits worked out for x hold for y too.
    cam->SetAspect(1.0f);
    return cam;
}

// The cube is 1 unit wide, so it reaches half a unit to each side of the given point. The edge
// cases below depend on that half unit.
MeshRenderer* MakeCube(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    return go->AddComponent<MeshRenderer>();
}

// Asks for the camera's list anew on each call, so the answer includes whatever moved or turned
// since the last one.
bool Drawn(const Camera& cam, const Renderer* r) {
    for (Renderer* x : RenderModel::RenderersFor(cam))
        if (x == r) return true;
    return false;
}

// A unit cube somewhere, and whether each kind of camera draws it.
struct ViewCase {
    const char* label;
    Vector3 at;
    bool orthographic, perspective;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// ViewCase. Without it a failure would print the bytes of the struct instead of the label.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.label; }

// Adds nothing to its base: it gives the suite its name and sets ViewCase as the type that
// GetParam returns.
class DrawListView : public ::testing::TestWithParam<ViewCase> {};

} // namespace

TEST_P(DrawListView, CubeIsDrawnOnlyWhenItReachesIntoTheView) {
    const ViewCase& c = GetParam();
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(orthographic);
        MeshRenderer* cube = MakeCube("Cube", c.at);
        EXPECT_EQ(Drawn(*cam, cube), orthographic ? c.orthographic : c.perspective);
        // The same question put to the bounds directly, without going through the list, so the two
        // ways of asking must agree.
        EXPECT_EQ(RenderModel::MaySee(*cam, cube->bounds()), orthographic ? c.orthographic : c.perspective);
        EXPECT_EQ(RenderModel::Renderers(), std::vector<Renderer*>{cube}) << "culling is the camera's, not the model's";
        // Both objects have to go before the second pass, or the full list would then hold two
        // cubes and no longer equal the one expected.
        DestroyImmediate(cam->gameObject());
        DestroyImmediate(cube->gameObject());
    }
}

// The cube's half unit decides the close cases. 5.4 - 0.5 = 4.9 is inside the orthographic edge at
// 5, while -5.6 + 0.5 = -5.1 is outside. 101 - 0.5 = 100.5 is past the far plane at 100, and 0.1 +
// 0.5 = 0.6 reaches beyond the near plane at 0.3. The perspective half width is depth x tan 30,
// about 17.3 at 30 and 28.9 at 50, so offsets of 8 and 7 fit there but not in the orthographic
// box.
INSTANTIATE_TEST_SUITE_P(
    Places, DrawListView,
    ::testing::Values(ViewCase{"Ahead", {0, 0, 10}, true, true},
                      ViewCase{"Behind", {0, 0, -10}, false, false},
                      ViewCase{"FarToTheRight", {20, 0, 10}, false, false},
                      ViewCase{"HalfOverTheRightEdge", {5.4f, 0, 10}, true, true},
                      ViewCase{"JustPastTheLeftEdge", {-5.6f, 0, 3}, false, false},
                      ViewCase{"BeyondTheFarPlane", {0, 0, 101}, false, false},
                      ViewCase{"AcrossTheNearPlane", {0, 0, 0.1f}, true, true},
                      ViewCase{"ApartButInsideTheWideningCone", {8, 0, 30}, false, true},
                      ViewCase{"BelowButInsideTheWideningCone", {0, -7, 50}, false, true},
                      ViewCase{"AboveTheOrthographicBoxOnly", {0, 5.6f, 20}, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DrawList, MovingOrTurningBringsARendererBackIntoTheList) {
    Camera* cam = MakeCamera(false);
    // At depth 10 the perspective view reaches about 5.8 units to the side, so a cube at 30 is
    // well outside.
    MeshRenderer* cube = MakeCube("Cube", {30, 0, 10});
    EXPECT_FALSE(Drawn(*cam, cube));
    cube->transform()->SetPosition({0, 0, 10});
    EXPECT_TRUE(Drawn(*cam, cube));
    cube->transform()->SetPosition({0, 0, -10});
    EXPECT_FALSE(Drawn(*cam, cube));
    cam->transform()->SetEulerAngles({0, 180, 0}); // now facing it
    EXPECT_TRUE(Drawn(*cam, cube));
    // A parent moving carries the renderer out again.
    GameObject* holder = GameObject::Create("Holder");
    // The holder is still at the origin and unrotated, so taking it as parent does not move the
    // cube. It is the holder's own move that carries the cube out of view.
    cube->transform()->SetParent(holder->transform());
    holder->transform()->SetPosition({0, 500, 0});
    EXPECT_FALSE(Drawn(*cam, cube));
}

TEST(DrawList, RenderersLeaveWhenDestroyedDisabledOrInactiveAndComeBack) {
    Camera* cam = MakeCamera(true);
    MeshRenderer* a = MakeCube("A", {-2, 0, 10});
    MeshRenderer* b = MakeCube("B", {0, 0, 10});
    MeshRenderer* c = MakeCube("C", {2, 0, 10});
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"A", "B", "C"}));

    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"A"}));
    EXPECT_EQ(NamesOf(RenderModel::Renderers()), (Names{"A"}));
    // Renderers that come back take their scene place again instead of joining at the end, so the
    // order is A, B, C as before.
    b->SetEnabled(true);
    c->gameObject()->SetActive(true);
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"A", "B", "C"}));

    DestroyImmediate(b);                   // the renderer alone
    DestroyImmediate(a->gameObject());     // the whole object
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"C"}));
    // Unlike the two calls above, this one leaves the object in place for now, so a frame has to
    // run before the lists are checked.
    Destroy(c->gameObject());              // at the end of the frame
    World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(RenderModel::RenderersFor(*cam).empty());
    EXPECT_TRUE(RenderModel::Renderers().empty());

    MeshRenderer* late = MakeCube("Late", {0, 0, 10});
    EXPECT_EQ(RenderModel::RenderersFor(*cam), std::vector<Renderer*>{late});
}

TEST(DrawList, OrderFollowsTheHierarchyAsItChanges) {
    Camera* cam = MakeCamera(true);
    MakeCube("A", {-2, 0, 10});
    MeshRenderer* b = MakeCube("B", {0, 0, 10});
    MeshRenderer* c = MakeCube("C", {2, 0, 10});
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"A", "B", "C"}));
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"B", "A", "C"}));
    c->transform()->SetParent(b->transform());
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"B", "C", "A"})) << "a child follows its parent";
    // First has no renderer and never shows up in the list itself. By taking the first root place
    // it brings its new child C ahead of B.
    GameObject* first = GameObject::Create("First");
    first->transform()->SetSiblingIndex(0);
    c->transform()->SetParent(first->transform());
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"C", "B", "A"}));
    // Kept across loads: after the active scene's objects.
    DontDestroyOnLoad(b->gameObject());
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*cam)), (Names{"C", "A", "B"}));
    // Two renderers on one object keep the object's component order.
    GameObject* pair = GameObject::Create("Pair");
    pair->transform()->SetPosition({0, 0, 10});
    auto* text = pair->AddComponent<TextMesh>();
    text->text = "x";
    auto* second = pair->AddComponent<TextMesh>();
    second->text = "y";
    // Both new renderers sit on one object, so their names could not tell them apart and pointers
    // are compared instead. C and A fill places 0 and 1, the pair 2 and 3, and B, kept across
    // loads, comes last.
    const auto drawn = RenderModel::RenderersFor(*cam);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[2], text);
    EXPECT_EQ(drawn[3], second);
}

TEST(DrawList, AMeshRenderersBoundsFollowItsFilterAsFiltersComeAndGo) {
    GameObject* go = GameObject::Create("Shape");
    auto* r = go->AddComponent<MeshRenderer>(); // before any filter
    EXPECT_EQ(r->mesh(), nullptr);
    // With no mesh the bounds have no size, rather than keeping a default box.
    EXPECT_EQ(r->bounds().size(), Vector3(0.0f));
    auto* cube = go->AddComponent<MeshFilter>();
    cube->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(r->bounds().size(), Vector3(1.0f));
    auto* plane = go->AddComponent<MeshFilter>(); // a second filter: the first still counts
    plane->SetSharedMesh(Mesh::Primitive(PrimitiveType::Plane));
    EXPECT_EQ(r->mesh(), Mesh::Primitive(PrimitiveType::Cube).get());
    // Removing the first filter hands the renderer over to the second. The renderer must therefore
    // find its filter again whenever one goes, and not hold on to the destroyed one.
    DestroyImmediate(cube);
    EXPECT_EQ(r->mesh(), Mesh::Primitive(PrimitiveType::Plane).get());
    // The plane is flat: 10 units along x and z and no height.
    EXPECT_EQ(r->bounds().size(), Vector3(10, 0, 10));
    DestroyImmediate(plane);
    EXPECT_EQ(r->mesh(), nullptr);
}

TEST(DrawList, LightsFollowEnabledActiveAndDestroyedInSceneOrder) {
    // Each light gets a root object of its own, so a sibling index is enough to change its place
    // in the list.
    auto light = [](const char* name) { return GameObject::Create(name)->AddComponent<Light>(); };
    Light* sun = light("Sun");
    Light* moon = light("Moon");
    Light* lamp = light("Lamp");
    EXPECT_EQ(NamesOf(RenderModel::Lights()), (Names{"Sun", "Moon", "Lamp"}));
    sun->SetEnabled(false);
    moon->gameObject()->SetActive(false);
    EXPECT_EQ(NamesOf(RenderModel::Lights()), (Names{"Lamp"}));
    sun->SetEnabled(true);
    moon->gameObject()->SetActive(true);
    // Lamp was made last but now has the first root place, so the list must follow the hierarchy
    // and not the order of creation.
    lamp->transform()->SetSiblingIndex(0);
    EXPECT_EQ(NamesOf(RenderModel::Lights()), (Names{"Lamp", "Sun", "Moon"}));
    // Here the component goes and its object stays, while for Moon the whole object goes; the
    // light has to leave the list either way.
    DestroyImmediate(lamp);
    DestroyImmediate(moon->gameObject());
    EXPECT_EQ(RenderModel::Lights(), std::vector<Light*>{sun});
}

TEST(DrawList, ObjectsOfASceneStillBeingBuiltAreNotDrawn) {
    // A start value that cannot pass for the expected 0, so the check also fails if the builder
    // below is never run.
    std::size_t drawnWhileBuilding = 99;
    World::Get().ChangeSceneNow("Next", [&](Scene& s) {
        // The scene being built is passed in explicitly, which places the object there and not in
        // the active scene.
        GameObject* go = World::Get().CreateObject("Staged", &s);
        go->transform()->SetPosition({0, 0, 10});
        go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
        go->AddComponent<MeshRenderer>();
        // Counted while the builder is still running: the object already has its mesh and
        // renderer, so nothing but the unfinished scene keeps it out of the list.
        drawnWhileBuilding = RenderModel::Renderers().size();
        return true;
    });
    EXPECT_EQ(drawnWhileBuilding, 0u);
    // With the change finished, the staged cube shows up in the list without having been touched
    // again.
    Camera* next = MakeCamera(true);
    EXPECT_EQ(NamesOf(RenderModel::RenderersFor(*next)), (Names{"Staged"}));
}
