#pragma once
// The list of links that end at a boundary. It reads like a vector of link
// pointers; only the navigation graph changes it. While a boundary belongs
// to a graph its list lives in the graph's own contiguous storage, so a
// rescan that clears and remakes thousands of links stays in a few pages of
// memory instead of touching every boundary object of the scene.
#include <cstddef>
#include <cstdint>
#include <utility>

class NavBrushLink;

// Storage of one list: two links in place, more in a heap array.
class NavLinkStore {
public:
    static constexpr std::uint32_t kInline = 2;

    NavLinkStore() = default;
    ~NavLinkStore() { delete[] _heap; }
    NavLinkStore(const NavLinkStore&) = delete;
    NavLinkStore& operator=(const NavLinkStore&) = delete;
    NavLinkStore(NavLinkStore&& o) noexcept { *this = std::move(o); }
    NavLinkStore& operator=(NavLinkStore&& o) noexcept;

    NavBrushLink* const* data() const { return _heap ? _heap : _inline; }
    std::size_t size() const { return _count; }

    void push_back(NavBrushLink* link);
    // Removes the first occurrence; false when absent.
    bool erase_first(const NavBrushLink* link);
    void replace(const NavBrushLink* from, NavBrushLink* to);
    void clear() { _count = 0; }
    // Removes every link stored in [first, last) of one array (the pool's dynamic region).
    void remove_range(const NavBrushLink* first, const NavBrushLink* last);

private:
    NavBrushLink** mutable_data() { return _heap ? _heap : _inline; }
    NavBrushLink* _inline[kInline] = {nullptr, nullptr};
    std::uint32_t _count = 0;
    std::uint32_t _capacity = kInline;
    NavBrushLink** _heap = nullptr;
};

class NavLinkList {
public:
    NavLinkList() = default;
    NavLinkList(const NavLinkList&) = delete;
    NavLinkList& operator=(const NavLinkList&) = delete;

    NavBrushLink* const* begin() const { return _store->data(); }
    NavBrushLink* const* end() const { return _store->data() + _store->size(); }
    std::size_t size() const { return _store->size(); }
    bool empty() const { return _store->size() == 0; }
    NavBrushLink* operator[](std::size_t i) const { return _store->data()[i]; }
    NavBrushLink* front() const { return _store->data()[0]; }
    NavBrushLink* back() const { return _store->data()[_store->size() - 1]; }

private:
    friend class NavBrushGraph;
    friend class NavBoundaryComponent;
    friend class NavAStar;
    friend class NavLinkEditor;
    NavLinkStore* store() { return _store; }
    const NavLinkStore* store() const { return _store; }
    void Attach(NavLinkStore* store) { _store = store ? store : &_own; }
    bool attachedToGraph() const { return _store != &_own; }

    NavLinkStore _own;
    NavLinkStore* _store = &_own;
};

// Changes a boundary's list from outside the graph (the reference
// implementation of the tests builds its own links this way).
class NavLinkEditor {
public:
    static void Append(NavLinkList& list, NavBrushLink* link);
    static void EraseFirst(NavLinkList& list, const NavBrushLink* link);
};
