#pragma once
// The animator on the pan bounds' object as the look-at points see it:
// only whether it is moving the bounds to a snap target right now. The
// animator itself lives above the camera and implements this.
class IPanBoundsMover {
public:
    virtual ~IPanBoundsMover() = default;
    virtual bool snapping() const = 0;
};
