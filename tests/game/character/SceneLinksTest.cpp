// What walkers and movable pieces look up about the loaded scene: the totem a
// presence detector binds, and component types and bool fields by name. Each
// is looked up once (per scene load for the totem); the answers must stay
// those of a fresh search across reloads, destroys and activation changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WalkWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/CharacterNavDetector.h"
#include "game/character/WalkerSceneLinks.h"

// The totem companion as the walkers know it: a walker registered as "TotemPole".
class TestTotem : public TestWalker {
public:
    static void Reflect(eng::TypeBuilder<TestTotem>& t) { t.Base<BaseLocomotion>(); }
};
ENG_REGISTER_TYPE_AS(TestTotem, "TotemPole");

// Any other registered walker.
class TestOtherWalker : public TestWalker {
public:
    static void Reflect(eng::TypeBuilder<TestOtherWalker>& t) { t.Base<BaseLocomotion>(); }
};
ENG_REGISTER_TYPE(TestOtherWalker);

// Switches of a piece as a higher library declares them.
class TestLockingPiece : public eng::Behaviour {
public:
    bool lockWhenCharacterPresent = false;
    int count = 1;
    static void Reflect(eng::TypeBuilder<TestLockingPiece>& t) {
        t.Base<eng::Behaviour>()
            .Field("lockWhenCharacterPresent", &TestLockingPiece::lockWhenCharacterPresent)
            .Field("count", &TestLockingPiece::count);
    }
};
ENG_REGISTER_TYPE(TestLockingPiece);

// Not a component, and first among the bases, so that the piece part of the
// derived type does not start at the object's address.
struct TestSidePart {
    virtual ~TestSidePart() = default;
    double side = 7.0;
};

class TestLockingChild : public TestSidePart, public TestLockingPiece {
public:
    bool own = false;
    static void Reflect(eng::TypeBuilder<TestLockingChild>& t) {
        t.Base<TestLockingPiece>().Field("own", &TestLockingChild::own);
    }
};
ENG_REGISTER_TYPE(TestLockingChild);

namespace {

using eng::GameObject;

// Replaces the loaded scene with the objects `build` makes in it, as a scene load does.
void Load(const std::function<void(eng::Scene&)>& build) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Scene", [&](eng::Scene& s) {
        build(s);
        return true;
    }));
}

GameObject* Make(eng::Scene& s, const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = eng::World::Get().CreateObject(name, &s);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The first totem a walk of the loaded scenes meets.
BaseLocomotion* FirstTotemByWalk() {
    for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>())
        if (WalkerSceneLinks::IsTotem(walker)) return walker;
    return nullptr;
}

// The totem a new piece's detector binds.
std::string Bound() {
    GameObject* piece = GameObject::Find("Piece");
    CharacterNavDetector detector;
    detector.Init(piece);
    EXPECT_EQ(detector.totem.get(), FirstTotemByWalk()) << "the answer of a walk of the scene";
    return detector.totem ? detector.totem->objectName() : "none";
}

} // namespace

TEST(SceneLinks, ADetectorBindsTheFirstLiveActiveTotemInFileOrderAcrossReloads) {
    GameObject* sleeping = nullptr;
    GameObject* first = nullptr;
    Load([&](eng::Scene& s) {
        sleeping = Make(s, "Sleeping");
        sleeping->AddComponent<TestTotem>();
        sleeping->SetActive(false);
        Make(s, "Crow")->AddComponent<TestOtherWalker>();
        first = Make(s, "First", Make(s, "Group"));
        first->AddComponent<TestTotem>();
        Make(s, "Second")->AddComponent<TestTotem>();
        Make(s, "Piece");
    });
    EXPECT_EQ(Bound(), "First");
    eng::World::Get().DestroyImmediate(first);
    EXPECT_EQ(Bound(), "Second") << "a destroyed totem is not bound";
    sleeping->SetActive(true);
    EXPECT_EQ(Bound(), "Sleeping") << "one woken later takes its place in file order";
    eng::World::Get().DestroyImmediate(sleeping->GetComponent<TestTotem>());
    EXPECT_EQ(Bound(), "Second") << "nor is a destroyed totem component";

    Load([&](eng::Scene& s) {
        Make(s, "Piece");
        Make(s, "Newcomer")->AddComponent<TestTotem>();
    });
    EXPECT_EQ(Bound(), "Newcomer") << "the totem of the scene loaded next";

    Load([&](eng::Scene& s) { Make(s, "Piece"); });
    EXPECT_EQ(Bound(), "none");

    // A detector whose totem is set keeps it.
    Load([&](eng::Scene& s) {
        Make(s, "Piece");
        Make(s, "Scene totem")->AddComponent<TestTotem>();
        Make(s, "Chosen")->AddComponent<TestTotem>();
    });
    CharacterNavDetector chosen;
    chosen.totem = GameObject::Find("Chosen")->GetComponent<BaseLocomotion>();
    chosen.Init(GameObject::Find("Piece"));
    EXPECT_EQ(chosen.totem->objectName(), "Chosen");
}

TEST(SceneLinks, TypesAndBoolFieldsByNameReadTheLiveComponentsAcrossReloads) {
    TestTotem* totem = nullptr;
    TestOtherWalker* other = nullptr;
    TestLockingPiece* plain = nullptr;
    TestLockingChild* child = nullptr;
    TestWalker* unregistered = nullptr;
    auto build = [&](bool lockPlain, bool lockChild) {
        Load([&](eng::Scene& s) {
            totem = Make(s, "Totem")->AddComponent<TestTotem>();
            other = Make(s, "Other")->AddComponent<TestOtherWalker>();
            unregistered = Make(s, "Unregistered")->AddComponent<TestWalker>();
            plain = Make(s, "Plain")->AddComponent<TestLockingPiece>();
            plain->lockWhenCharacterPresent = lockPlain;
            child = Make(s, "Child")->AddComponent<TestLockingChild>();
            child->lockWhenCharacterPresent = lockChild;
            child->own = true;
        });
    };
    struct Is {
        const eng::Component* component;
        const char* type;
        bool expected;
    };
    struct Reads {
        const eng::Component* component;
        const char* field;
        bool fallback, expected;
    };
    for (int load = 0; load < 2; ++load) {
        const bool lock = load == 0;
        build(lock, !lock);
        SCOPED_TRACE("load " + std::to_string(load));
        for (const Is& c : {Is{totem, "TotemPole", true}, Is{totem, "BaseLocomotion", true},
                            Is{other, "TotemPole", false}, Is{child, "TestLockingPiece", true},
                            Is{plain, "TestLockingChild", false}, Is{plain, "NoSuchType", false},
                            Is{unregistered, "BaseLocomotion", false}, Is{nullptr, "TotemPole", false}})
            EXPECT_EQ(WalkerSceneLinks::IsOfType(c.component, c.type), c.expected)
                << (c.component ? c.component->objectName() : "null") << " as " << c.type;
        EXPECT_TRUE(WalkerSceneLinks::IsTotem(totem));
        EXPECT_FALSE(WalkerSceneLinks::IsTotem(other));
        EXPECT_FALSE(WalkerSceneLinks::IsCrow(totem));

        for (const Reads& c : {Reads{plain, "lockWhenCharacterPresent", !lock, lock},
                               Reads{child, "lockWhenCharacterPresent", lock, !lock},
                               Reads{child, "own", false, true},
                               Reads{plain, "count", true, true}, Reads{plain, "count", false, false},
                               Reads{plain, "noSuchField", true, true}, Reads{unregistered, "count", true, true},
                               Reads{nullptr, "lockWhenCharacterPresent", true, true}})
            EXPECT_EQ(WalkerSceneLinks::ReadBool(c.component, c.field, c.fallback), c.expected)
                << (c.component ? c.component->objectName() : "null") << "." << c.field;

        // The value is read where it lives, each time.
        plain->lockWhenCharacterPresent = !plain->lockWhenCharacterPresent;
        child->lockWhenCharacterPresent = !child->lockWhenCharacterPresent;
        EXPECT_EQ(WalkerSceneLinks::ReadBool(plain, "lockWhenCharacterPresent", lock), !lock);
        EXPECT_EQ(WalkerSceneLinks::ReadBool(child, "lockWhenCharacterPresent", !lock), lock);
        EXPECT_EQ(child->side, 7.0) << "nothing was written";
    }
}
