#pragma once
// The cloud package's small entity-component-system: plain data components
// kept one per type (Components), and systems whose initialise and execute
// steps run in the order they were added (Systems).
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>


namespace CorvaneCommon::Cloud {

class IReset {
public:
    virtual ~IReset() = default;
    virtual void Reset() = 0;
};
class IComponentData : public virtual IReset {};
class ISystem : public virtual IReset {};
class IInitialiseSystem : public virtual ISystem {
public:
    virtual void Initialise() = 0;
};
class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};
class IDestroySystem : public virtual ISystem {
public:
    virtual void Destroy() = 0;
};
// The sync engine drives these itself; the container does not.
class IRequestExecuteSystem : public virtual ISystem {
public:
    virtual void RequestExecute() = 0;
};

// One object per type. The key is the type named at the call, not the
// object's class: a back end registered as BaseCloudSystem is found as that.
class Components : public IReset {
public:
    template <class T>
    Components& Add(std::shared_ptr<T> component) {
        const std::type_index key(typeid(T));
        if (!_table.count(key)) _order.push_back(key);
        _table[key] = std::shared_ptr<IReset>(component, static_cast<IReset*>(component.get()));
        _typed[key] = std::shared_ptr<void>(component, component.get());
        return *this;
    }
    template <class T>
    T* GetComponentData() const {
        auto it = _typed.find(std::type_index(typeid(T)));
        return it == _typed.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    bool HasComponent() const { return _table.count(std::type_index(typeid(T))) > 0; }
    template <class T>
    void Remove() {
        const std::type_index key(typeid(T));
        _table.erase(key);
        _typed.erase(key);
        std::erase(_order, key);
    }
    void Reset() override {
        for (const auto& key : _order)
            if (auto it = _table.find(key); it != _table.end() && it->second) it->second->Reset();
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<IReset>> _table;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _typed;
    std::vector<std::type_index> _order;
};

class Systems : public IInitialiseSystem, public IExecuteSystem {
public:
    template <class T>
    Systems& Add(std::shared_ptr<T> system) {
        ISystem* base = system.get();
        if (auto* s = dynamic_cast<IInitialiseSystem*>(base)) _initializeSystems.push_back(s);
        if (auto* s = dynamic_cast<IExecuteSystem*>(base)) _executeSystems.push_back(s);
        if (auto* s = dynamic_cast<IDestroySystem*>(base)) _destroySystems.push_back(s);
        const std::type_index key(typeid(T));
        if (!_typeDictionary.count(key)) _order.push_back(key);
        _typeDictionary[key] = std::shared_ptr<ISystem>(system, base);
        _typed[key] = std::shared_ptr<void>(system, system.get());
        return *this;
    }
    template <class T>
    T* GetSystem() const {
        auto it = _typed.find(std::type_index(typeid(T)));
        return it == _typed.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // By position, so members appended during a pass are reached in it.
    void Initialise() override {
        for (std::size_t i = 0; i < _initializeSystems.size(); ++i) _initializeSystems[i]->Initialise();
    }
    void Execute() override {
        for (std::size_t i = 0; i < _executeSystems.size(); ++i) _executeSystems[i]->Execute();
    }
    void Destroy() {
        for (std::size_t i = 0; i < _destroySystems.size(); ++i) _destroySystems[i]->Destroy();
    }
    void Reset() override {
        for (const auto& key : _order)
            if (auto it = _typeDictionary.find(key); it != _typeDictionary.end()) it->second->Reset();
    }

private:
    std::vector<IInitialiseSystem*> _initializeSystems;
    std::vector<IExecuteSystem*> _executeSystems;
    std::vector<IDestroySystem*> _destroySystems;
    std::unordered_map<std::type_index, std::shared_ptr<ISystem>> _typeDictionary;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _typed;
    std::vector<std::type_index> _order;
};

} // namespace CorvaneCommon::Cloud
