/*
 * Each hook is a function-local static, built on first use, so it can be installed during static
 * initialisation in any order.
 */
#include "game/loaders/GamerProfileIcon.h"

std::function<void()>& GamerProfileIcon::ShowHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& GamerProfileIcon::HideHook() {
    static std::function<void()> hook;
    return hook;
}

void GamerProfileIcon::Show() {
    if (auto& show = ShowHook()) show();
}

void GamerProfileIcon::Hide() {
    if (auto& hide = HideHook()) hide();
}
