/*
 * Turns JSON object trees into live objects and live objects back into JSON; copying a live object
 * is simply the second followed by the first. Loading has two passes: BuildObject creates the tree
 * and fills in fields, while work handed to Defer waits in the FileContext until RunDeferred, when
 * the ids of the whole file are known. Errors travel as exceptions: a LoadError is wrapped once
 * into a PlacedError with file and object, and the outer calls log it and destroy what the created
 * list holds. OnAfterDeserialize comes last, after the deferred work.
 */
#include "engine/scene/SceneFile.h"

#include <cstdint>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Project.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/store/Files.h"

namespace eng {

namespace refs {

// Handles two kinds of reference: "instance" is a live object's instance id and wins when both
// keys are there, "ref" is an id within the file. A file id is found only once its object has been
// built, so a reference to a later object resolves only from deferred work.
Object* Lookup(const Json& j, LoadContext& ctx) {
    if (j.contains("instance")) {
        if (!j["instance"].is_number_integer()) codec::Fail("an instance id", j["instance"]);
        return Object::FindByInstanceId(codec::WholeNumber<int>(j["instance"]));
    }
    if (!j["ref"].is_number_integer()) codec::Fail("an object id", j["ref"]);
    Object* o = ctx.ObjectById(codec::WholeNumber<long long>(j["ref"]));
    if (!o) throw LoadError("reference to unknown id " + j["ref"].dump());
    return o;
}

// The index counts from 0 over components that are of the named type or derive from it. With
// components A, B (derived from A), A, asking for "A" at index 1 gives B. Returns null when there
// are too few matches. CopyContext::RefTo counts the same way, and the two must stay in step.
Component* NamedComponent(GameObject* go, const std::string& typeName, int index) {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) throw LoadError("reference to unknown component type \"" + typeName + "\"");
    int seen = 0;
    for (auto& c : go->components()) {
        const TypeInfo* t = c->typeInfo();
        // The order of the tests matters: seen goes up only for a component that passed IsA.
        if (t && t->IsA(*wanted) && seen++ == index) return c.get();
    }
    return nullptr;
}

// Does not return: it ends in a throw, so callers need no fallback after it.
void Unresolved(const Json& j, const char* wanted) {
    (void)wanted;
    std::string what = j.contains("component") ? "component \"" + j["component"].get<std::string>() + "\"" : "a component of the field's type";
    throw LoadError("reference " + j.dump() + " does not name " + what);
}

} // namespace refs

namespace {

namespace fs = std::filesystem;

// Each file or template gets its own context, so ids inside a template never clash with those of
// the scene that places it.
class FileContext final : public LoadContext {
public:
    explicit FileContext(std::string file) : file(std::move(file)) {}
    // The current place is stored with the work, so an error raised later names the object that
    // asked and not the last one built.
    void Defer(std::function<void()> fn) override { deferred.emplace_back(where, std::move(fn)); }
    Object* ObjectById(long long id) override {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    }
    // Runs the work in the order it was deferred. On a throw, `where` still names the failing
    // entry, which FinishLoad puts in the message. The work must not call Defer on this same
    // context, as growing the vector would break the loop over it.
    void RunDeferred() {
        for (auto& [w, fn] : deferred) {
            where = w;
            fn();
        }
        deferred.clear();
    }

    std::string file;
    std::string where;
    std::map<long long, GameObject*> ids;
    std::vector<std::pair<std::string, std::function<void()>>> deferred;
};

// A failure that already says where it happened.
struct PlacedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// BuildObject rejects any other key, so a misspelt one is reported and not silently dropped. A new
// object key has to be added here as well as read there.
const std::set<std::string, std::less<>> kObjectKeys = {"id",       "name",  "layer",      "tag",      "active",
                                                        "position", "rotation", "scale", "components", "children",
                                                        "template"};

// Reads one transform value, naming it in the error.
template <class V>
V TransformValue(const Json& j, const char* key, LoadContext& ctx) {
    V v{};
    try {
        // The key must be present, since operator[] on a const JSON object does not check for it;
        // callers ask contains first.
        FieldCodec<V>::Read(j[key], v, ctx);
    } catch (const LoadError& e) {
        throw LoadError(std::string("\"") + key + "\": " + e.what());
    }
    return v;
}

// Only the keys present are applied, so a template instance keeps the template's own values for
// the rest. All three are relative to the parent.
void ApplyTransformValues(const Json& j, GameObject* go, LoadContext& ctx) {
    Transform* t = go->transform();
    if (j.contains("position")) t->SetLocalPosition(TransformValue<Vector3>(j, "position", ctx));
    if (j.contains("rotation")) t->SetLocalRotation(TransformValue<Quaternion>(j, "rotation", ctx));
    if (j.contains("scale")) t->SetLocalScale(TransformValue<Vector3>(j, "scale", ctx));
}

void ReadComponent(const Json& cj, GameObject* go, FileContext& ctx) {
    // The type is named by "type", or by "component" when the type has a
    // field called "type" of its own.
    const char* typeKey = cj.is_object() && cj.contains("component") ? "component" : "type";
    if (!cj.is_object() || !cj.contains(typeKey) || !cj[typeKey].is_string())
        throw LoadError("a component needs a \"type\" name");
    std::string typeName = cj[typeKey].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->isComponent) throw LoadError("unknown component type \"" + typeName + "\"");
    Component* c = nullptr;
    // The object already has its Transform, so such an entry fills in the existing one and adds no
    // second.
    if (type->type == std::type_index(typeid(Transform))) c = go->transform();
    else {
        if (!type->create) throw LoadError("component type \"" + typeName + "\" is abstract");
        c = go->AddComponent(*type);
    }
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it.key() == typeKey) continue;
        const TypeInfo* owner = nullptr;
        // FindField also reports the type the field belongs to; fromComponent of that owner gives
        // the pointer its read function works on.
        const FieldInfo* f = type->FindField(it.key(), &owner);
        if (!f) throw LoadError("unknown field \"" + it.key() + "\" of " + typeName);
        try {
            f->read(owner->fromComponent(c), it.value(), ctx);
        } catch (const LoadError& e) {
            throw LoadError("field \"" + it.key() + "\" of " + typeName + ": " + e.what());
        }
    }
}

// Declared ahead because it and BuildTemplateInstance call each other: a template may itself place
// templates. Each new object is appended to `created`, parents before children, and the list stays
// valid for clean-up after a throw.
GameObject* BuildObject(const Json& j, Scene& scene, Transform* parent, FileContext& ctx, std::vector<GameObject*>& created);

GameObject* BuildTemplateInstance(const Json& j, Scene& scene, Transform* parent, FileContext& ctx,
                                  std::vector<GameObject*>& created) {
    if (!j["template"].is_string()) throw LoadError("\"template\" must name a template");
    std::string name = j["template"].get<std::string>();
    auto tmpl = Resources::Load<Template>(name);
    if (!tmpl) throw LoadError("unknown template \"" + name + "\"");
    // The separate context keeps the template's references among the template's own objects.
    // `created` is shared, so a later failure in the outer file removes these objects too.
    FileContext inner("template " + name);
    GameObject* go = BuildObject(tmpl->json, scene, parent, inner, created);
    // Must happen before `inner` goes out of scope, as its ids and waiting work go with it.
    // OnAfterDeserialize is left to the outermost FinishLoad.
    inner.RunDeferred();
    if (j.contains("name")) go->SetName(j["name"].get<std::string>());
    ApplyTransformValues(j, go, ctx);
    if (j.contains("active")) go->SetActive(j["active"].get<bool>());
    // A throw this late still leaves nothing behind, because the new objects are already in
    // `created`.
    for (auto& k : {"components", "children"})
        if (j.contains(k)) throw LoadError(std::string("a template instance cannot add \"") + k + "\"");
    return go;
}

GameObject* BuildObject(const Json& j, Scene& scene, Transform* parent, FileContext& ctx, std::vector<GameObject*>& created) {
    // This sits outside the try below, so it has to add the file name itself.
    if (!j.is_object()) throw PlacedError(ctx.file + ": an object must be a record");
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    std::string where = "object \"" + name + "\"";
    if (j.contains("id")) where += " (id " + j["id"].dump() + ")";
    ctx.where = where;
    try {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) throw LoadError("unknown key \"" + it.key() + "\"");
        GameObject* go = nullptr;
        if (j.contains("template")) {
            go = BuildTemplateInstance(j, scene, parent, ctx, created);
            ctx.where = where;
        } else {
            go = World::Get().CreateObject(name, &scene);
            // Listed before the next step that can throw, so DiscardCreated finds the object even
            // if its very next key is bad.
            created.push_back(go);
            // Passing false skips the world-position fix-up: the values read below are local to
            // this parent.
            if (parent) go->transform()->SetParent(parent, false);
        }
        // For a template instance the id stands for the root of the built template, so other
        // objects of the file can refer to it.
        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) throw LoadError("\"id\" must be a whole number");
            long long id = 0;
            try {
                id = codec::WholeNumber<long long>(j["id"]);
            } catch (const LoadError& e) {
                throw LoadError(std::string("\"id\": ") + e.what());
            }
            if (ctx.ids.count(id)) throw LoadError("id " + std::to_string(id) + " is used twice");
            ctx.ids[id] = go;
        }
        // The instance's own name, transform values and active flag were applied while it was
        // built.
        if (j.contains("template")) return go;
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (l.is_string()) {
                int layer = Project::NameToLayer(l.get<std::string>());
                if (layer < 0) throw LoadError("unknown layer \"" + l.get<std::string>() + "\"");
                go->SetLayer(layer);
            } else if (l.is_number_integer() && l.get<std::int64_t>() >= 0 && l.get<std::int64_t>() < 32) {
                // Read at full width (values from 2^63 up come out negative), so that
                // 2^32 + 3 is not taken for layer 3.
                go->SetLayer(static_cast<int>(l.get<std::int64_t>()));
            } else {
                throw LoadError("\"layer\" must be a layer name or a number from 0 to 31");
            }
        }
        if (j.contains("tag")) go->SetTag(j["tag"].get<std::string>());
        ApplyTransformValues(j, go, ctx);
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) throw LoadError("\"active\" must be true or false");
            go->SetActive(j["active"].get<bool>());
        }
        if (j.contains("components")) {
            if (!j["components"].is_array()) throw LoadError("\"components\" must be a list");
            for (auto& cj : j["components"]) ReadComponent(cj, go, ctx);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) throw LoadError("\"children\" must be a list");
            for (auto& child : j["children"]) {
                // Children share this ctx, so an id must be unique in the whole file and not just
                // among siblings.
                BuildObject(child, scene, go->transform(), ctx, created);
                ctx.where = where;
            }
        }
        return go;
    } catch (const LoadError& e) {
        // A PlacedError is not a LoadError, so one thrown by a child passes its parents' handlers
        // untouched and the message names the innermost object, as in: level.scene.json: object
        // "Door" (id 7): unknown layer "Foo".
        throw PlacedError(ctx.file + ": " + where + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // Reading a value of the wrong kind, such as a number for "tag", throws nlohmann's own
        // exception; it gets the same place in front.
        throw PlacedError(ctx.file + ": " + where + ": " + e.what());
    }
}

// Call once, after the outermost objects are built. The deferred work goes first so that the hooks
// see references already set; objects from templates are in `created` too and get their hook here.
void FinishLoad(FileContext& ctx, const std::vector<GameObject*>& created) {
    try {
        ctx.RunDeferred();
    } catch (const LoadError& e) {
        throw PlacedError(ctx.file + ": " + ctx.where + ": " + e.what());
    }
    for (GameObject* go : created)
        for (auto& c : go->components()) c->OnAfterDeserialize();
}

// Destroying a parent takes its children along, so raw pointers could dangle; a Ref tests false
// once its object is gone. For a root A with child B, the first loop destroys A and the second
// skips B.
void DiscardCreated(const std::vector<GameObject*>& created) {
    std::vector<Ref<GameObject>> refs(created.begin(), created.end());
    for (auto& r : refs)
        if (r && !r->transform()->parent()) World::Get().DestroyImmediate(r.get());
    // Catches objects the first loop passed over, such as a tree being built under a parent that
    // existed before.
    for (auto& r : refs)
        if (r) World::Get().DestroyImmediate(r.get());
}

// Builds one object tree inside a batch so nothing wakes before references are set.
GameObject* InstantiateJson(const Json& object, const std::string& label, Transform* parent) {
    World& w = World::Get();
    // Creating the object in the parent's scene from the start spares SetParent a move between
    // scenes.
    Scene& scene = parent ? *parent->gameObject()->scene() : w.activeScene();
    std::vector<GameObject*> created;
    FileContext ctx(label);
    w.BeginBatch();
    GameObject* root = nullptr;
    try {
        root = BuildObject(object, scene, parent, ctx, created);
        FinishLoad(ctx, created);
    } catch (const std::exception& e) {
        Log::Error(std::string("Instantiate failed: ") + e.what());
        // Half-built objects must go before the batch closes, or closing it could wake them.
        DiscardCreated(created);
        w.EndBatch();
        return nullptr;
    }
    w.EndBatch();
    return root;
}

// Writes references so that refs::Lookup can read them back: a target inside the copied tree
// becomes "ref" and will point into the copy, while any other becomes "instance" and keeps
// pointing at the same live object.
class CopyContext final : public SaveContext {
public:
    std::map<const GameObject*, long long> ids;
    Json RefTo(const Object* target, const Component* asComponent) override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        auto it = go ? ids.find(go) : ids.end();
        if (it == ids.end()) {
            // For a component outside the tree its own id is written, not that of the object it
            // sits on.
            const Object* exact = asComponent ? static_cast<const Object*>(asComponent) : target;
            Json out = Json::object();
            out["instance"] = exact->GetInstanceID();
            return out;
        }
        Json out = Json::object();
        out["ref"] = it->second;
        if (asComponent && !dynamic_cast<const Transform*>(asComponent)) {
            std::string type = asComponent->TypeName();
            const TypeInfo* ti = TypeRegistry::Find(type);
            // Counts earlier components that NamedComponent would also match. With A, B (derived
            // from A), A, the last A gets index 2; index 0 is left out of the JSON.
            int index = 0;
            for (auto& c : go->components()) {
                if (c.get() == asComponent) break;
                if (ti && c->typeInfo() && c->typeInfo()->IsA(*ti)) ++index;
            }
            out["component"] = type;
            if (index) out["index"] = index;
        }
        return out;
    }
};

Json SerializeObject(const GameObject& go, CopyContext& ctx) {
    Json j = Json::object();
    // The ids must already cover the whole tree: operator[] would quietly add a missing object as
    // 0.
    j["id"] = ctx.ids[&go];
    j["name"] = go.name();
    j["layer"] = go.layer();
    j["tag"] = go.tag();
    j["active"] = go.activeSelf();
    const Transform* t = go.transform();
    j["position"] = FieldCodec<Vector3>::Write(t->localPosition(), ctx);
    j["rotation"] = FieldCodec<Quaternion>::Write(t->localRotation(), ctx);
    j["scale"] = FieldCodec<Vector3>::Write(t->localScale(), ctx);
    Json comps = Json::array();
    for (auto& c : go.components()) {
        // The Transform is covered by the position, rotation and scale above.
        if (c.get() == t || c->IsDestroyed()) continue;
        const TypeInfo* ti = c->typeInfo();
        // ReadComponent would throw on such a type and fail the whole copy, so it is left out with
        // a warning.
        if (!ti || !ti->create) {
            Log::Warning("Copy of '" + go.name() + "' leaves out a component that is not registered: " + c->TypeName());
            continue;
        }
        Json cj = Json::object();
        // Mirrors the choice in ReadComponent. Under "type", the name would be overwritten by the
        // field of that name in the loop below.
        cj[ti->FindField("type") ? "component" : "type"] = ti->name;
        for (auto& [owner, f] : ti->AllFields()) cj[f->name] = f->write(owner->fromComponent(c.get()), ctx);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    Json children = Json::array();
    for (Transform* child : t->children()) children.push_back(SerializeObject(*child->gameObject(), ctx));
    j["children"] = std::move(children);
    return j;
}

} // namespace

// Objects already in the scene survive a failure, as only those in `created` are removed. Unlike
// InstantiateJson this opens no batch; that is left to the caller.
bool SceneFile::Build(const Json& file, Scene& scene, const std::string& fileName) {
    std::vector<GameObject*> created;
    FileContext ctx(fileName);
    try {
        if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
            throw PlacedError(fileName + ": a scene file is a record with an \"objects\" list");
        for (auto it = file.begin(); it != file.end(); ++it)
            if (it.key() != "objects" && it.key() != "name") throw PlacedError(fileName + ": unknown key \"" + it.key() + "\"");
        for (auto& o : file["objects"]) BuildObject(o, scene, nullptr, ctx, created);
        // Runs after the last top-level object, so the first one may refer to it.
        FinishLoad(ctx, created);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Scene load failed: ") + e.what());
        DiscardCreated(created);
        return false;
    }
}

// The scene is not touched until the text has been read and parsed, so those two failures have
// nothing to undo.
bool SceneFile::BuildFromFile(const std::filesystem::path& path, Scene& scene) {
    const std::string fileName = path.filename().string();
    auto text = Files::ReadAll(path);
    if (!text) {
        Log::Error("Scene file '" + path.string() + "' cannot be read");
        return false;
    }
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("Scene load failed: " + fileName + ": malformed JSON: " + e.what());
        return false;
    }
    return Build(j, scene, fileName);
}

// The label stands where a file name would in error messages.
GameObject* SceneFile::Instantiate(const Template& tmpl, Transform* parent) {
    return InstantiateJson(tmpl.json, "template " + tmpl.name, parent);
}

GameObject* SceneFile::Instantiate(const GameObject& original, Transform* parent) {
    Json j = Serialize(original);
    GameObject* copy = InstantiateJson(j, "copy of " + original.name(), parent);
    // The JSON holds local values, which mean something else without the old parent. A child at
    // local (1,0,0) under a plain parent at (10,0,0) would land at (1,0,0) and not (11,0,0). When
    // a parent is given, the local values are kept under it.
    if (copy && !parent && original.transform()->parent()) {
        // A copy of a child keeps its world placement at the root.
        copy->transform()->SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
        copy->transform()->SetLocalScale(original.transform()->lossyScale());
    }
    return copy;
}

Json SceneFile::Serialize(const GameObject& root) {
    CopyContext ctx;
    long long next = 1;
    // Numbers the whole tree from 1 before anything is written, so a reference to an object
    // further down is already known as internal.
    const_cast<GameObject&>(root).ForEachInHierarchy([&](GameObject* g) { ctx.ids[g] = next++; }, true);
    return SerializeObject(root, ctx);
}

} // namespace eng
