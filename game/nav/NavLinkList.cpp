/*
 * Edits the ordered lists of link pointers. The first two links sit in inline slots; a third moves
 * the whole list to a heap array, which stays in use even when the list shrinks. Links are not
 * owned and never deleted here. NavLinkEditor adds a NavEpoch notice to its edits, which direct
 * calls on the store do not give.
 */
#include "game/nav/NavLinkList.h"

#include <algorithm>

#include "game/nav/NavEpoch.h"

NavLinkStore& NavLinkStore::operator=(NavLinkStore&& o) noexcept {
    if (this == &o) return *this;
    delete[] _heap;
    std::copy(o._inline, o._inline + kInline, _inline);
    _count = o._count;
    _capacity = o._capacity;
    _heap = o._heap;
    // The source gives up the array, or both destructors would delete it.
    o._heap = nullptr;
    o._count = 0;
    o._capacity = kInline;
    return *this;
}

void NavLinkStore::push_back(NavBrushLink* link) {
    if (_count == _capacity) {
        std::uint32_t capacity = _capacity * 2;
        NavBrushLink** grown = new NavBrushLink*[capacity];
        // Copied before the delete, since data() may point into the old heap array.
        std::copy(data(), data() + _count, grown);
        delete[] _heap;
        _heap = grown;
        _capacity = capacity;
    }
    mutable_data()[_count++] = link;
}

bool NavLinkStore::erase_first(const NavBrushLink* link) {
    NavBrushLink** d = mutable_data();
    for (std::uint32_t i = 0; i < _count; ++i)
        if (d[i] == link) {
            std::copy(d + i + 1, d + _count, d + i);
            --_count;
            return true;
        }
    return false;
}

void NavLinkStore::replace(const NavBrushLink* from, NavBrushLink* to) {
    NavBrushLink** d = mutable_data();
    for (std::uint32_t i = 0; i < _count; ++i)
        if (d[i] == from) d[i] = to;
}

// Compacts in place and keeps the order; w never passes r, so no unread entry is overwritten.
void NavLinkStore::remove_range(const NavBrushLink* first, const NavBrushLink* last) {
    NavBrushLink** d = mutable_data();
    std::uint32_t w = 0;
    for (std::uint32_t r = 0; r < _count; ++r)
        if (!(d[r] >= first && d[r] < last)) d[w++] = d[r];
    _count = w;
}

void NavLinkEditor::Append(NavLinkList& list, NavBrushLink* link) {
    list.store()->push_back(link);
    NavEpoch::NotifyLinksChanged();
}

void NavLinkEditor::EraseFirst(NavLinkList& list, const NavBrushLink* link) {
    list.store()->erase_first(link);
    NavEpoch::NotifyLinksChanged();
}
