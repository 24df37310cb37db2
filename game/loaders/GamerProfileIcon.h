#pragma once
// The menus' short way to show and hide the subscription service's profile
// access button.
// Stand-in: the service's profile handler installs the two hooks when its
// library loads; until it does, Show and Hide do nothing.
#include <functional>

class GamerProfileIcon {
public:
    static void Show();
    static void Hide();

    static std::function<void()>& ShowHook();
    static std::function<void()>& HideHook();
};
