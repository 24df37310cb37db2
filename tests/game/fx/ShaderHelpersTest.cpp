// Material and shader helpers: lighting copies, swaps and flashes, shader
// planes, texture scrolling and skins, and constellation lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/fx/ConstellationLine.h"
#include "game/fx/LineSegment.h"
#include "game/fx/MaterialDataCopy.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/fx/MaterialSwapper.h"
#include "game/fx/ShaderPlanes.h"
#include "game/fx/UVScroller.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::Vector3;
using eng::Vector4;
using MaterialPtr = std::shared_ptr<Material>;

constexpr float kFrame = 0.25f; // exact in binary
// Tests that count frames rely on the step: two frames make half a second and four make one.
void Frames(int n = 1) { eng::World::Get().RunFrames(n, kFrame); }

// The tests give a material its properties by setting them. One that was never set reads as
// missing through HasFloat or HasColor, which is what the bare material below depends on.
MaterialPtr Mat(const char* name) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetName(name);
    return m;
}

// ---- lighting copies ----

TEST(MaterialDataCopyTest, CopiesTheLightingWhereBothHaveItAndOnlyTheFlaggedExtras) {
    MaterialPtr source = Mat("Dusk");
    source->SetFloat("_LightIntensity", 2.0f);
    source->SetColor("_LightColour0", {1, 0, 0, 1});
    source->SetColor("_ShadowRamp", {0, 1, 0, 1});
    source->SetColor("_AmbientColour1", {0, 0, 1, 1});
    source->SetFloat("_UseLightMap", 1.0f);
    MaterialPtr target = Mat("Wall");
    // Each target value starts different from the source's, so both a copy and a property left
    // alone can be told apart from the result.
    target->SetFloat("_LightIntensity", 0.0f);
    target->SetColor("_LightColour0", Color::Black());
    target->SetColor("_ShadowRamp", Color::Black());
    target->SetColor("_AmbientColour1", Color::Black());
    target->SetFloat("_UseLightMap", 0.0f);
    MaterialPtr bare = Mat("Bare"); // has none of them

    auto* copy = GameObject::Create("Lighting")->AddComponent<MaterialDataCopy>();
    copy->sourceMaterial = source;
    // The null entry sits between two real ones, so it has to be skipped without ending the loop
    // or being dereferenced.
    copy->targetMaterials = {target, nullptr, bare};
    // This flag governs _AmbientColour1, so that colour stays black while the light intensity,
    // light colour and shadow ramp are still copied.
    copy->copyLightAdd = false;
    copy->DoCopy();

    EXPECT_EQ(target->GetFloat("_LightIntensity"), 2.0f);
    EXPECT_EQ(target->GetColor("_LightColour0"), Color(1, 0, 0, 1));
    EXPECT_EQ(target->GetColor("_ShadowRamp"), Color(0, 1, 0, 1));
    EXPECT_EQ(target->GetColor("_AmbientColour1"), Color::Black()); // copyLightAdd off
    EXPECT_EQ(target->GetFloat("_UseLightMap"), 0.0f);               // copyUseLightMapFlag off by default
    // A target that lacks a property must not gain it, or it would start to carry lighting values
    // that it never had. That is why the copy depends on both sides having it.
    EXPECT_FALSE(bare->HasFloat("_LightIntensity"));
    EXPECT_FALSE(bare->HasColor("_LightColour0"));
}

// ---- swaps and flashes ----

class MaterialSwapperTest : public ::testing::Test {
protected:
    // The original material is not set on the swapper: it reads it from the renderer at start. So
    // the renderer must show the original before the closing frame runs that start. The interval
    // of 0.5 is two frames long.
    void SetUp() override {
        GameObject* go = GameObject::Create("Lamp");
        renderer = go->AddComponent<eng::MeshRenderer>();
        renderer->SetSharedMaterial(original);
        swapper = go->AddComponent<MaterialSwapper>();
        swapper->meshRenderer = renderer;
        swapper->alternateMaterial = alternate;
        swapper->flashInterval = 0.5f;
        Frames();
    }
    // Reads the slot of the renderer and not a field of the swapper, so the tests judge what is
    // really displayed.
    MaterialPtr Shown() const { return renderer->sharedMaterial(); }

    MaterialPtr original = Mat("Off"), alternate = Mat("On"), other = Mat("Other");
    eng::MeshRenderer* renderer = nullptr;
    MaterialSwapper* swapper = nullptr;
};

TEST_F(MaterialSwapperTest, FlashingAlternatesEveryIntervalAndStoppingKeepsWhatIsShown) {
    EXPECT_EQ(swapper->originalMaterial, original); // taken from the renderer at start
    // The interval is counted down over two frames, 0.5 to 0.25 to 0, and the swap comes on the
    // frame after that. The cycle is therefore three frames here, with swaps on frames 3 and 6, as
    // the list below shows.
    swapper->StartFlashing();
    // The timer starts at the interval and counts down before the first swap.
    std::vector<MaterialPtr> shown;
    for (int i = 0; i < 8; ++i) Frames(), shown.push_back(Shown());
    EXPECT_EQ(shown, (std::vector<MaterialPtr>{original, original, alternate, alternate, alternate, original,
                                               original, original}));
    swapper->StopFlashing();
    // Without the stop the next swap would fall on the first of these four frames and show the
    // alternate, so they are enough to prove that flashing has ended.
    Frames(4);
    EXPECT_EQ(Shown(), original);
}

TEST_F(MaterialSwapperTest, ARendererShowingNeitherFlashesToTheOriginalFirst) {
    renderer->SetSharedMaterial(other);
    swapper->StartFlashing();
    // Three frames reach the first swap. A material that is neither of the pair is not taken for
    // the original, so the swap goes to the original and not to the alternate.
    Frames(3);
    EXPECT_EQ(Shown(), original);
    // The setters change the renderer at once. Flashing is still on, but no frame runs between the
    // calls and the checks, so its timer cannot interfere.
    swapper->SetAlternateMaterial();
    EXPECT_EQ(Shown(), alternate);
    swapper->SetOriginalMaterial();
    EXPECT_EQ(Shown(), original);
}

// ---- shader planes ----

TEST(ShaderPlanesTest, TheClipOriginPlaneFacesItsForwardThroughItsPosition) {
    MaterialPtr m = Mat("Clip");
    GameObject* go = GameObject::Create("Origin");
    go->transform()->SetPositionAndRotation({2, 0, 3}, eng::math::Euler({0, 90, 0})); // forward is +x
    auto* origin = go->AddComponent<ClipOrigin>();
    origin->clipMaterial = m;
    origin->clipPlanePropertyName = "_Plane2";
    Frames();
    // The first three numbers are the forward vector and w is its dot product with the position:
    // (1, 0, 0) with (2, 0, 3) gives 2. A point lies on the plane when its own dot product with
    // the normal equals w. The rotation goes through sines and cosines, hence the tolerances.
    const Vector4 p = m->GetVector("_Plane2");
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(p.w, 2.0f, 1e-5f);
}

TEST(ShaderPlanesTest, FollowersKeepTheNormalAndTakeTheHeightOfTheirObject) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent's height makes the marker's two heights differ: 2 in local space, 12 in world
    // space. With the parent at zero the useLocalY switch could not be tested.
    parent->transform()->SetPosition({0, 10, 0});
    GameObject* marker = GameObject::Create("Marker");
    marker->transform()->SetParent(parent->transform(), false);
    marker->transform()->SetLocalPosition({0, 2, 0});

    GameObject* piece = GameObject::Create("Piece");
    // Keeping the piece inactive puts off the awake until all references are set. Otherwise the
    // instantiator would awake inside AddComponent, before it knows its material, and there would
    // be no copy to write to.
    piece->SetActive(false); // the instantiator copies when it awakes
    auto* inst = piece->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = Mat("Room");
    auto* clip = piece->AddComponent<ClipPlaneFollow>();
    clip->materialInstantiator = inst;
    clip->followThis = marker->transform();
    clip->useLocalY = true;
    auto* fog = piece->AddComponent<FogPlaneFollow>();
    fog->materialInstantiator = inst;
    fog->followThis = marker->transform();
    // FogPlaneFollow writes "_Plane" too; give the clip its own property.
    clip->planeParameterName = "_Plane1";
    piece->SetActive(true);
    // This first frame gets the followers started. The planes are written to the copy after it, so
    // the next frame has to take over normals that it finds in the material.
    Frames();
    const MaterialPtr& copy = inst->instantiatedMaterial();
    copy->SetVector("_Plane1", {0, 1, 0, 0});
    // The fog normal points down, so the height enters w with its sign turned: the 5 set here
    // becomes -12. The clip plane's normal points up and its w is the plain height.
    copy->SetVector("_Plane", {0, -1, 0, 5});
    Frames();
    EXPECT_EQ(copy->GetVector("_Plane1"), Vector4(0, 1, 0, 2));   // local y
    EXPECT_EQ(copy->GetVector("_Plane"), Vector4(0, -1, 0, -12)); // -(world y)
    EXPECT_EQ(fog->plane, Vector4(0, -1, 0, -12));

    // The switch is read while running, so the next frame moves w from the local 2 to the world
    // 12.
    clip->useLocalY = false;
    Frames();
    EXPECT_EQ(copy->GetVector("_Plane1"), Vector4(0, 1, 0, 12));
}

TEST(ShaderPlanesTest, AnEmptyPlaneNameBecomesPlaneAndAMissingCopyWritesNothing) {
    GameObject* go = GameObject::Create("Piece");
    auto* inst = go->AddComponent<MaterialInstantiator>(); // no material: no copy
    auto* clip = go->AddComponent<ClipPlaneFollow>();
    clip->materialInstantiator = inst;
    clip->followThis = go->transform();
    // Two frames cover both the start and a later update with no copy to write to. The object to
    // follow is set, so the missing copy is the one thing that holds the follower back.
    Frames(2);
    EXPECT_EQ(clip->planeParameterName, "_Plane");
    EXPECT_EQ(clip->plane, Vector4(0.0f));
}

TEST(ShaderPlanesTest, TheIncrementPlaneFacesDownTheUpVectorEveryFrame) {
    MaterialPtr a = Mat("A"), b = Mat("B");
    GameObject* go = GameObject::Create("Surface");
    go->transform()->SetPosition({0, 3, 0});
    auto* inc = go->AddComponent<ShaderValueIncrement>();
    // The null entry stands before b, so b is reached just when the loop carries on past it.
    inc->materials = {a, nullptr, b};
    Frames();
    // The normal is the negated up vector, and w is its dot product with the position: -1 * 3 =
    // -3. At height 5 it becomes -5, which needs the plane to be worked out again and not kept
    // from start.
    EXPECT_EQ(a->GetVector("_Plane"), Vector4(0, -1, 0, -3));
    go->transform()->SetPosition({0, 5, 0});
    Frames();
    EXPECT_EQ(b->GetVector("_Plane"), Vector4(0, -1, 0, -5));
}

TEST(ShaderPlanesTest, TheRotationMatrixIsTheTargetsWorldToLocalOnBothMaterials) {
    GameObject* target = GameObject::Create("Pivot");
    target->transform()->SetPositionAndRotation({1, 2, 3}, eng::math::Euler({0, 45, 0}));
    MaterialPtr m = Mat("Own");
    GameObject* go = GameObject::Create("Setter");
    // As with the followers above, the object stays inactive until the instantiator knows which
    // material to copy.
    go->SetActive(false);
    auto* inst = go->AddComponent<MaterialInstantiator>();
    inst->materialToSearchFor = Mat("Shared");
    auto* setter = go->AddComponent<ShaderRotationMatrixSetter>();
    setter->targetTransform = target->transform();
    setter->material = m;
    setter->materialInstantiator = inst;
    go->SetActive(true);
    Frames();
    // The own material and the instantiator's copy are separate objects, and both must receive the
    // matrix. Exact comparison works because the target has not moved since the frame, so the same
    // matrix is read on both sides.
    EXPECT_EQ(m->GetMatrix("_NewRotation"), target->transform()->worldToLocalMatrix());
    EXPECT_EQ(inst->instantiatedMaterial()->GetMatrix("_NewRotation"), target->transform()->worldToLocalMatrix());
}

// ---- textures ----

TEST(TextureHelpersTest, TheScrollerOffsetIsSpeedTimesGameTime) {
    MaterialPtr m = Mat("Belt");
    auto* scroller = GameObject::Create("Belt")->AddComponent<UVScroller>();
    scroller->material = m;
    scroller->scrollSpeed = {2.0f, -1.0f};
    Frames(3);
    // The offset is worked out from total game time and not added up frame by frame, so it can be
    // compared exactly with the same product. Three frames of 0.25 account for a shift of (1.5,
    // -0.75).
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), eng::Vector2(2.0f, -1.0f) * eng::Time::time());
    // Guards the check above: at time zero the expected offset would be zero, and a scroller that
    // did nothing would pass.
    EXPECT_GT(eng::Time::time(), 0.0f);
}

TEST(TextureHelpersTest, SkinsCycleRoundAndAnEmptyListChangesNothing) {
    MaterialPtr m = Mat("Skin");
    auto* switcher = GameObject::Create("Cat")->AddComponent<TextureSwitcher>();
    switcher->skinMaterial = m;
    std::vector<std::shared_ptr<eng::Texture>> skins;
    for (int i = 0; i < 3; ++i) skins.push_back(std::make_shared<eng::Texture2D>(1, 1));
    switcher->allSkins = skins;
    std::vector<int> seen;
    // Four steps over three skins go round once. The index moves on before the texture is set, so
    // from 0 the sequence is 1, 2, 0, 1 and the first skin is not seen until the third call.
    for (int i = 0; i < 4; ++i) {
        switcher->ChangeSkin();
        seen.push_back(switcher->currentSkin);
        EXPECT_EQ(m->mainTexture(), skins[static_cast<std::size_t>(switcher->currentSkin)]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // With no skins there is nothing to wrap the index by, so the call must leave before dividing
    // or indexing. The index keeps its last value of 1.
    switcher->allSkins.clear();
    switcher->ChangeSkin();
    EXPECT_EQ(switcher->currentSkin, 1);
}

// ---- lines ----

class ConstellationLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize(800, 1000);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<eng::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        sky = GameObject::Create("Sky");
        GameObject* holder = GameObject::Create("Constellation");
        // The holder needs a parent of its own: the segments are made as children of the sky,
        // beside the holder and not below it.
        holder->transform()->SetParent(sky->transform(), false);
        line = holder->AddComponent<ConstellationLine>();
        line->pixelWidth = 2.0f;
        line->lineRendererMaterial = shared;
        line->useWorldSpace = true;
    }
    // Stars are left without a parent, so they never turn up among the sky's children that
    // Segments goes through.
    eng::Transform* Star(Vector3 at) {
        GameObject* go = GameObject::Create("Star");
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // Collects the line renderers among the sky's direct children, in child order. The tests index
    // into the result, so segment 0 has to be the one from the first point to the second.
    std::vector<eng::LineRenderer*> Segments() const {
        std::vector<eng::LineRenderer*> out;
        for (eng::Transform* child : sky->transform()->children())
            if (auto* l = child->gameObject()->GetComponent<eng::LineRenderer>()) out.push_back(l);
        return out;
    }

    MaterialPtr shared = Mat("Line");
    GameObject* sky = nullptr;
    ConstellationLine* line = nullptr;
};

TEST_F(ConstellationLineTest, SegmentsJoinNeighboursAtAWidthOfThatManyPixelsAndFollowTheStars) {
    eng::Transform* a = Star({0, 0, 0});
    eng::Transform* b = Star({1, 0, 0});
    eng::Transform* c = Star({1, 1, 0});
    line->points = {a, b, c};
    line->loop = true;
    Frames();
    EXPECT_FLOAT_EQ(line->lineRendererWidth, 2.0f * (2.0f * 5.0f / 1000.0f));
    const std::vector<eng::LineRenderer*> segments = Segments();
    // Three points give a-b and b-c, and the loop adds c-a. The size is asserted before indexing,
    // since a short list would otherwise be read past its end.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[2]->positions, (std::vector<Vector3>{{1, 1, 0}, {0, 0, 0}}));
    EXPECT_FLOAT_EQ(segments[0]->startWidth, line->lineRendererWidth);
    EXPECT_NE(segments[0]->sharedMaterial(), shared); // a copy of its own
    // The material is copied once for the whole constellation, not once a segment, so a change to
    // it reaches all of these segments while the shared one stays as it is.
    EXPECT_EQ(segments[0]->sharedMaterial(), segments[1]->sharedMaterial());

    b->SetPosition({2, 0, 0});
    Frames();
    // The renderer pointers were gathered before the star moved. Seeing the new end point through
    // them shows that segments are updated in place and not made anew.
    EXPECT_EQ(segments[0]->positions[1], Vector3(2, 0, 0));
}

TEST_F(ConstellationLineTest, OneLoopingPointMakesOneSegmentToItselfAndNoPointsMakeNone) {
    line->points = {Star({3, 0, 0})};
    // The loop joins the last point to the first. With a single point these are the same star, so
    // the segment has both ends at (3, 0, 0) and no length.
    line->loop = true;
    Frames();
    ASSERT_EQ(Segments().size(), 1u);
    EXPECT_EQ(Segments()[0]->positions, (std::vector<Vector3>{{3, 0, 0}, {3, 0, 0}}));

    // The fixture is built again by hand because sky and line still refer to the world before the
    // reset.
    eng::World::Reset();
    SetUp();
    // Looping with no points must not try to close the line, as there is neither a last nor a
    // first point to join.
    line->loop = true;
    Frames();
    EXPECT_TRUE(Segments().empty());
}

} // namespace
