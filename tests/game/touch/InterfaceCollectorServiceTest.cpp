// The interface collector: the scene's components by the interface they implement.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/touch/IHoverable.h"
#include "game/touch/InterfaceCollectorService.h"

namespace {

using eng::GameObject;

class HoverPiece : public eng::Behaviour, public IHoverable {
public:
    void OnHover() override {}
    void OnHoverEnd() override {}
};
class PlainPiece : public eng::Behaviour {};
// HoverPiece does not implement this interface, so it serves as the type for which the collector
// has nothing to hold.
class IUnregistered {
public:
    virtual ~IUnregistered() = default;
};

TEST(InterfaceCollectorServiceTest, CollectsTheHoverablesOfTheSceneWhenItAwakes) {
    auto* a = GameObject::Create("A")->AddComponent<HoverPiece>();
    GameObject::Create("Plain")->AddComponent<PlainPiece>();
    auto* b = GameObject::Create("B")->AddComponent<HoverPiece>();
    GameObject* inactive = GameObject::Create("Hidden");
    inactive->AddComponent<HoverPiece>();
    inactive->SetActive(false);

    // The collector comes last on purpose: it scans the scene as it awakes, so the pieces must
    // exist by then. The list holds A and B in creation order, while the piece on the inactive
    // object is left out.
    auto* service = GameObject::Create("Collector")->AddComponent<InterfaceCollectorService>();
    EXPECT_EQ(InterfaceCollectorService::Instance(), service);
    EXPECT_EQ(service->GetListOfBehavioursForInterface<IHoverable>(), (std::vector<IHoverable*>{a, b}));

    // A component added after the scan is not picked up by itself; it has to be registered by
    // hand. Registering it twice still leaves one entry.
    auto* late = GameObject::Create("Late")->AddComponent<HoverPiece>();
    EXPECT_EQ(service->GetListOfBehavioursForInterface<IHoverable>().size(), 2u);
    service->RegisterInterface<IHoverable>(late);
    service->RegisterInterface<IHoverable>(late);
    EXPECT_EQ(service->GetListOfBehavioursForInterface<IHoverable>(), (std::vector<IHoverable*>{a, b, late}));

    // Registering under this interface is ignored, and asking for its list gives an empty one
    // instead of failing.
    service->RegisterInterface<IUnregistered>(late);
    EXPECT_TRUE(service->GetListOfBehavioursForInterface<IUnregistered>().empty());

    // Immediate destruction makes the effect visible on the next line: the dead piece is gone from
    // the list, and the others keep their order.
    eng::DestroyImmediate(a->gameObject());
    EXPECT_EQ(service->GetListOfBehavioursForInterface<IHoverable>(), (std::vector<IHoverable*>{b, late}));
}

} // namespace
