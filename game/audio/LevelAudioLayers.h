#pragma once
// Sound layers that single levels own and the scene's soundscape must reach
// without naming the level scripts: the scene audio stops an ambience layer
// whenever it stops the ambience, and the ambience fader then stops a
// waterfall's loop.
class IAmbienceLayer {
public:
    virtual ~IAmbienceLayer() = default;
    virtual void KillAudio() = 0;
};

class IWaterfallAudio {
public:
    virtual ~IWaterfallAudio() = default;
    virtual void KillWaterfallAudio() = 0;
};
