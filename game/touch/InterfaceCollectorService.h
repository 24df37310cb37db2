#pragma once
// A scene service that collects the scene's components by the interface they
// implement (the touch hub asks it for the hoverable pieces). It collects once,
// when it awakes: components that appear later are only in its lists when
// registered with RegisterInterface.
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

class InterfaceCollectorService : public Service<InterfaceCollectorService> {
public:
    static void Reflect(eng::TypeBuilder<InterfaceCollectorService>& t);

    // The collected live components implementing I, in collection order; an
    // empty list when I was never registered.
    template <class I>
    std::vector<I*> GetListOfBehavioursForInterface() const {
        std::vector<I*> out;
        const auto* list = ListFor(std::type_index(typeid(I)));
        if (!list) return out;
        for (const auto& ref : *list)
            if (auto* i = dynamic_cast<I*>(ref.get())) out.push_back(i);
        return out;
    }

    // Adds the component to I's list unless it is there; nothing when I was never registered.
    template <class I>
    void RegisterInterface(eng::Behaviour* obj) {
        auto* list = ListFor(std::type_index(typeid(I)));
        if (!list || !obj || !dynamic_cast<I*>(obj)) return;
        for (const auto& ref : *list)
            if (ref.get() == obj) return;
        list->emplace_back(obj);
    }

    // Rebuilds the lists from allSceneBehaviours.
    void RegisterInterfaces();

    void Awake() override;
    void OnAfterDeserialize() override;

    std::vector<std::vector<eng::Ref<eng::Behaviour>>> listPerInterface;
    std::vector<std::type_index> listTypes;
    std::vector<eng::Ref<eng::Behaviour>> allSceneBehaviours;

private:
    template <class I>
    void RegisterInterfaceType();
    const std::vector<eng::Ref<eng::Behaviour>>* ListFor(std::type_index type) const;
    std::vector<eng::Ref<eng::Behaviour>>* ListFor(std::type_index type);
};
