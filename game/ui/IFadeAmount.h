#pragma once
// What a text asks of the fade it follows: the amount that multiplies its
// alpha. The interpolation values, which build on the UI, implement it; a
// reference to anything else reads as no fade.
class IFadeAmount {
public:
    virtual ~IFadeAmount() = default;
    virtual float fadeAmount() const = 0;
};
