/*
 * Sorts the scene's components into one list per collected interface. Awake gathers every
 * behaviour and RegisterInterfaces filters them by dynamic_cast; queries then find a list by its
 * type.
 */
#include "game/touch/InterfaceCollectorService.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/touch/IHoverable.h"

void InterfaceCollectorService::Reflect(eng::TypeBuilder<InterfaceCollectorService>& t) { t.Base<eng::Behaviour>(); }

void InterfaceCollectorService::Awake() {
    Service<InterfaceCollectorService>::Awake();
    for (eng::Behaviour* b : eng::FindObjectsOfType<eng::Behaviour>()) allSceneBehaviours.emplace_back(b);
    RegisterInterfaces();
}

// Makes this object the service instance again and rebuilds the lists from allSceneBehaviours as
// it stands, without a new search of the scene.
void InterfaceCollectorService::OnAfterDeserialize() {
    RegisterReset();
    _instance = this;
    RegisterInterfaces();
}

void InterfaceCollectorService::RegisterInterfaces() {
    listPerInterface.clear();
    listTypes.clear();
    // The one interface of this game that is collected.
    RegisterInterfaceType<IHoverable>();
}

// Another interface is collected by adding a call in RegisterInterfaces; the template body is
// visible in this source file alone.
template <class I>
void InterfaceCollectorService::RegisterInterfaceType() {
    std::vector<eng::Ref<eng::Behaviour>> list;
    for (const auto& ref : allSceneBehaviours)
        if (ref && dynamic_cast<I*>(ref.get())) list.push_back(ref);
    // The type and its list share an index, which ListFor relies on, so both vectors must grow
    // together.
    listTypes.emplace_back(typeid(I));
    listPerInterface.push_back(std::move(list));
}

const std::vector<eng::Ref<eng::Behaviour>>* InterfaceCollectorService::ListFor(std::type_index type) const {
    for (std::size_t i = 0; i < listTypes.size(); ++i)
        if (listTypes[i] == type) return &listPerInterface[i];
    return nullptr;
}

std::vector<eng::Ref<eng::Behaviour>>* InterfaceCollectorService::ListFor(std::type_index type) {
    for (std::size_t i = 0; i < listTypes.size(); ++i)
        if (listTypes[i] == type) return &listPerInterface[i];
    return nullptr;
}

ENG_REGISTER_TYPE(InterfaceCollectorService);
