#include "game/nav/NavLinkList.h"

#include <algorithm>

void NavLinkStore::push_back(NavBrushLink* link) {
    if (!_spilled && _count == kInline) {
        _spill.assign(_inline, _inline + kInline);
        _spilled = true;
    }
    if (_spilled) _spill.push_back(link);
    else _inline[_count] = link;
    ++_count;
}

bool NavLinkStore::erase_first(const NavBrushLink* link) {
    NavBrushLink** d = mutable_data();
    for (std::uint32_t i = 0; i < _count; ++i)
        if (d[i] == link) {
            std::copy(d + i + 1, d + _count, d + i);
            --_count;
            if (_spilled) _spill.pop_back();
            return true;
        }
    return false;
}

void NavLinkStore::replace(const NavBrushLink* from, NavBrushLink* to) {
    NavBrushLink** d = mutable_data();
    for (std::uint32_t i = 0; i < _count; ++i)
        if (d[i] == from) d[i] = to;
}

void NavLinkStore::clear() {
    _count = 0;
    if (_spilled) _spill.clear();
}
