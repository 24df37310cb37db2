#pragma once
// A scene object that can make the scene open on the game's ending (the
// level select's unlock logic, whose library sits above the scene audio);
// while it does, the scene's ambience does not start by itself.
class IForcedEnding {
public:
    virtual ~IForcedEnding() = default;
    virtual bool forcesEnding() const = 0;
};
