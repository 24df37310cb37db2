#pragma once
// What the particle players ask of the water, which builds on them: whether
// a water section has inflow, and the size of the sea's height map. The
// water's components implement these; a reference to anything else reads
// as no water.
class IWaterInflow {
public:
    virtual ~IWaterInflow() = default;
    virtual bool hasInFlow() const = 0;
};

class ISeaHeightMap {
public:
    virtual ~ISeaHeightMap() = default;
    // The sea's width in world units.
    virtual float seaWidth() const = 0;
    // The material's "_Depth", or 0 without one.
    virtual float heightMapDepth() const = 0;
};
