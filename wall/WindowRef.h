// WindowRef.h: CWindowRef, a wall window held across anything that may
// delete it meanwhile. A wall rebuild (a window list from a scene call, a
// tour step, the refresh timer) deletes every window of its wall, and it
// can run inside any message loop: a menu, a message box, a dialog, or
// between the mouse messages of a drag. What is held across one is taken
// as a reference and looked at again afterwards: the same object while it
// lives, else the window of the same id on the same wall (a rebuild's new
// object), else nothing. The held address itself is never used again once
// the object is gone: a new window may be made at that very address.
#pragma once

#include <memory>

class CDrawWndObj;
class CDrawWndPage;

class CWindowRef {
public:
    CWindowRef() = default;
    // The window, its page, its id and the wall it is on (the page's current
    // wall when it is on none yet).
    explicit CWindowRef(CDrawWndObj* window);

    // The object taken, while it lives; null once it was deleted.
    CDrawWndObj* Get() const;
    // The window of the taken id on the taken wall as the wall is now: the
    // object taken while it lives, else the one a rebuild made for that id;
    // null when the wall has no window of that id (or nothing was taken).
    CDrawWndObj* Find() const;
    bool IsEmpty() const { return m_object == nullptr; }
    int Id() const { return m_id; }
    int Wall() const { return m_wall; }

private:
    CDrawWndObj* m_object = nullptr;
    std::weak_ptr<const int> m_life;
    CDrawWndPage* m_page = nullptr;
    int m_id = 0;
    int m_wall = 0;
};
