#pragma once
// Debug drawing for development builds: lines and circles that navigation,
// locomotion and touch code queue for a while. Items shown in the game view
// borrow a pooled line renderer under the RenderDebug object; the rest are
// meant for an authoring view, which this runtime does not have, so they are
// only aged out. Every static call returns at once unless an instance is
// registered and the build is a development build.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class RenderDebugItem {
public:
    // Stamped with the game time of its making.
    RenderDebugItem();
    virtual ~RenderDebugItem() = default;

    float timeout = -1.0f;  // seconds; -1 until queued
    float timestamp = 0.0f; // game time when the item was made
    bool onScreen = false;  // drawn in the game view with a pooled line renderer
    eng::Ref<eng::LineRenderer> lineRenderer;

    // Authoring-view drawing: nothing in the base.
    virtual void Draw() {}
    // Game-view drawing into lineRenderer: nothing in the base.
    virtual void UpdateLineRenderer() {}

    // Game time since the item was made.
    float age() const;
};

class RenderDebugSphere : public RenderDebugItem {
public:
    RenderDebugSphere() = default;
    RenderDebugSphere(eng::Vector3 position_, float radius_, eng::Color color_)
        : position(position_), radius(radius_), color(color_) {}

    eng::Vector3 position{0.0f};
    float radius = 0.0f;
    eng::Color color = eng::Color::White();

    // No authoring view in this runtime.
    void Draw() override {}
    // A closed circle of 12 points facing the main camera.
    void UpdateLineRenderer() override;

    static constexpr int kPointCount = 12;
    static constexpr float kLineWidth = 0.1f;
};

class RenderDebugLine : public RenderDebugItem {
public:
    RenderDebugLine() = default;
    RenderDebugLine(eng::Vector3 from_, eng::Vector3 to_, eng::Color color_) : from(from_), to(to_), color(color_) {}

    eng::Vector3 from{0.0f};
    eng::Vector3 to{0.0f};
    eng::Color color = eng::Color::White();

    // No authoring view in this runtime.
    void Draw() override {}
};

class RenderDebug : public eng::Behaviour {
public:
    // A new instance clears the registration; awake registers it again in a
    // development build only, so release builds draw nothing.
    RenderDebug();
    ~RenderDebug() override;

    static void Reflect(eng::TypeBuilder<RenderDebug>& t);

    std::shared_ptr<eng::Material> lineMaterial; // material of the on-screen lines

    static void DrawLine(eng::Vector3 from, eng::Vector3 to, eng::Color color, float timeout);
    // A line from origin to origin + vector.
    static void DrawRay(eng::Vector3 origin, eng::Vector3 vector, eng::Color color, float timeout);
    static void DrawSphere(eng::Vector3 position, eng::Color color, float radius, float timeout);
    // The same, drawn in the game view.
    static void DrawOnScreenSphere(eng::Vector3 position, eng::Color color, float radius, float timeout);
    static void Add(std::shared_ptr<RenderDebugItem> item, float timeout);

    // The registered instance, or null.
    static RenderDebug* instance() { return _singleton.get(); }
    // Registered and in a development build: drawing calls take effect.
    static bool isDrawing();

    const std::vector<std::shared_ptr<RenderDebugItem>>& items() const { return _items; }
    // The pooled objects, each carrying a line renderer (a destroyed one reads null).
    const std::vector<eng::Ref<eng::GameObject>>& lineRenderers() const { return _lineRenderers; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct RenderDebugReset;
    // The first inactive pooled object, or a new one at the end of the pool.
    eng::LineRenderer* TakeLineRenderer();
    void Expire();

    static inline eng::Ref<RenderDebug> _singleton;
    std::vector<std::shared_ptr<RenderDebugItem>> _items;
    std::vector<eng::Ref<eng::GameObject>> _lineRenderers;
};
