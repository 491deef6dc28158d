// layout_check.cpp: LayoutProblems (see layout_check.h).
#include "tests/support/layout_check.h"

#include <commctrl.h>

#include <cstdio>

namespace testsupport {
namespace {

// Gathers a window's direct children into a list, then turns what breaks the layout into lines of
// text. LayoutProblems enumerates through CollectChild, which fills one Child per control with its
// rectangle already in the parent's client coordinates. Each visible child of non-zero size is
// then checked against the client area and, by TextProblem, for the room its text needs. Last, the
// pairs of those children are compared, and OverlapAllowed drops the overlaps that belong to a
// normal dialog. The checks work on the collected snapshot, but measuring text and finding a
// spin's buddy still send messages to the live controls.
struct Child {
    HWND hwnd;
    int id;
    RECT rect;  // in the parent's client coordinates
    std::wstring className, text;
    // The low bits mean different things for each window class, so the class name is compared
    // before they are read.
    LONG style;
};

std::string Narrow(const std::wstring& text)
{
    // With -1 as the length the count includes the terminator, hence the string one shorter; a
    // failed conversion gives 0 and so an empty string.
    int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

// Labels a control for a report line, such as Button 5 "Close"; the quoted part is left out when
// there is no text.
std::string Name(const Child& child)
{
    char id[16];
    std::snprintf(id, sizeof id, "%d", child.id);
    return Narrow(child.className) + " " + id + (child.text.empty() ? "" : " \"" + Narrow(child.text) + "\"");
}

// Window class names ignore case, so "BUTTON" and "Button" must match.
bool Is(const Child& child, const wchar_t* className) { return ::lstrcmpiW(child.className.c_str(), className) == 0; }

// Button types are numbers in the masked bits, not flags: BS_AUTOCHECKBOX (3) shares bits with
// BS_GROUPBOX (7), so only a comparison of the whole masked value tells them apart.
bool IsGroupBox(const Child& child) { return Is(child, L"Button") && (child.style & BS_TYPEMASK) == BS_GROUPBOX; }

// A static that only frames or shows a picture: others may lie on it.
bool IsFrameOrPicture(const Child& child)
{
    if (!Is(child, L"Static"))
        return false;
    const LONG type = child.style & SS_TYPEMASK;
    return type == SS_ETCHEDFRAME || type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME ||
           type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT || type == SS_BITMAP ||
           type == SS_ICON || type == SS_ENHMETAFILE || type == SS_OWNERDRAW || child.text.empty();
}

// Shared edges count as inside: a child whose right equals the client's right still fits, as a
// RECT's right and bottom are exclusive.
bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsBuddyPair(const Child& a, const Child& b)
{
    // Only an up-down control is asked for its buddy. Other classes give null, which matches no
    // collected child.
    auto buddyOf = [](const Child& spin) {
        return Is(spin, UPDOWN_CLASSW) ? reinterpret_cast<HWND>(::SendMessageW(spin.hwnd, UDM_GETBUDDY, 0, 0))
                                       : nullptr;
    };
    return buddyOf(a) == b.hwnd || buddyOf(b) == a.hwnd;
}

bool OverlapAllowed(const Child& a, const Child& b)
{
    if (IsBuddyPair(a, b))
        return true;
    // Either of the two may be the surrounding one, so both orders are tried. The inner one must
    // lie wholly inside: a control that sticks out of its group box is still reported.
    for (const auto& [outer, inner] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if ((IsGroupBox(*outer) || IsFrameOrPicture(*outer)) && Contains(outer->rect, inner->rect))
            return true;
    }
    return false;
}

// The width the control needs for its text beside what surrounds it
// (check box, frame), or -1 when the text is not measured.
SIZE TextExtent(const Child& child, UINT format, int wrapWidth)
{
    HDC dc = ::GetDC(child.hwnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(child.hwnd, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing and resizes this box instead. A single line sets its right edge,
    // so 0 will do as the width; with DT_WORDBREAK the height grows, and the width too when one
    // word is wider than wrapWidth.
    RECT box = {0, 0, wrapWidth, 0};
    ::DrawTextW(dc, child.text.c_str(), -1, &box, format | DT_CALCRECT);
    ::SelectObject(dc, old);
    ::ReleaseDC(child.hwnd, dc);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

std::string TextProblem(const Child& child)
{
    if (child.text.empty() || (child.style & WS_VISIBLE) == 0)
        return {};
    const int width = child.rect.right - child.rect.left, height = child.rect.bottom - child.rect.top;
    char numbers[64];
    if (Is(child, L"Static")) {
        const LONG type = child.style & SS_TYPEMASK;
        // Icons, bitmaps, frames and owner-drawn statics have no plain text to measure.
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP &&
            type != SS_SIMPLE)
            return {};
        // An ellipsis static stays on one line, so text too long for it is reported although the
        // control shortens it with dots.
        const bool wraps = type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE && (child.style & SS_ENDELLIPSIS) == 0;
        if (!wraps) {
            const SIZE need = TextExtent(child, DT_SINGLELINE | DT_NOPREFIX, 0);
            if (need.cx <= width)
                return {};
            std::snprintf(numbers, sizeof numbers, " needs %ld pixels, has %d", need.cx, width);
            return Name(child) + numbers;
        }
        // A wrapping static is whole when its lines fit its height and no
        // single word is wider than it.
        const SIZE need = TextExtent(child, DT_WORDBREAK | DT_NOPREFIX, width);
        if (need.cy <= height && need.cx <= width)
            return {};
        std::snprintf(numbers, sizeof numbers, " needs %ldx%ld pixels, has %dx%d", need.cx, need.cy, width, height);
        return Name(child) + numbers;
    }
    if (Is(child, L"Button")) {
        const LONG type = child.style & BS_TYPEMASK;
        // The text of an owner-drawn or picture button says nothing about what it shows.
        if (type == BS_OWNERDRAW || (child.style & (BS_BITMAP | BS_ICON)) != 0)
            return {};
        int extra = 6;  // the push button's frame
        // The mark stands beside the text and takes its width: with a menu check 15 pixels wide,
        // extra is 19, and a text of 80 needs a control of 99.
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
            type == BS_3STATE || type == BS_AUTO3STATE)
            extra = ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
        else if (type == BS_GROUPBOX)
            extra = 10;
        // Wrapped text gets the width left after extra, and only its height is compared.
        if ((child.style & BS_MULTILINE) != 0) {
            const SIZE need = TextExtent(child, DT_WORDBREAK, width - extra);
            if (need.cy <= height)
                return {};
            std::snprintf(numbers, sizeof numbers, " needs %ld lines' height, has %d", need.cy, height);
            return Name(child) + numbers;
        }
        // Without DT_NOPREFIX the mnemonic's ampersand takes no width: "&Open" is measured as
        // "Open".
        const SIZE need = TextExtent(child, DT_SINGLELINE, 0);
        if (need.cx + extra <= width)
            return {};
        std::snprintf(numbers, sizeof numbers, " needs %ld pixels, has %d", need.cx + extra, width);
        return Name(child) + numbers;
    }
    return {};
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    auto* state = reinterpret_cast<std::pair<HWND, std::vector<Child>*>*>(param);
    // EnumChildWindows also visits the children of children, so deeper windows are skipped here
    // while the enumeration goes on.
    if (::GetParent(hwnd) != state->first)
        return TRUE;  // only direct children; a child's own children are its business
    Child child{hwnd, ::GetDlgCtrlID(hwnd), {}, {}, {}, static_cast<LONG>(::GetWindowLongPtrW(hwnd, GWL_STYLE))};
    ::GetWindowRect(hwnd, &child.rect);
    ::MapWindowPoints(nullptr, state->first, reinterpret_cast<POINT*>(&child.rect), 2);
    wchar_t buffer[512] = L"";
    ::GetClassNameW(hwnd, buffer, 512);
    child.className = buffer;
    // Clears the class name, which would otherwise pass for the text if the next call wrote
    // nothing.
    buffer[0] = 0;
    ::GetWindowTextW(hwnd, buffer, 512);
    child.text = buffer;
    state->second->push_back(child);
    return TRUE;
}

} // namespace

std::vector<std::string> LayoutProblems(HWND window)
{
    // Must be complete before the loop below, since visible keeps pointers into it and a later
    // push_back could move the elements.
    std::vector<Child> children;
    std::pair<HWND, std::vector<Child>*> state{window, &children};
    ::EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&state));
    RECT client;
    ::GetClientRect(window, &client);
    std::vector<std::string> problems;
    std::vector<const Child*> visible;
    for (const Child& child : children) {
        // Tests the control's own style bit rather than IsWindowVisible, so a window not yet shown
        // can be checked too.
        if ((child.style & WS_VISIBLE) == 0 || child.rect.right <= child.rect.left ||
            child.rect.bottom <= child.rect.top)
            continue;
        visible.push_back(&child);
        if (!Contains(client, child.rect))
            problems.push_back(Name(child) + " reaches outside the client area");
        std::string text = TextProblem(child);
        if (!text.empty())
            problems.push_back(text + ": its text is cut");
    }
    for (size_t i = 0; i < visible.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a control with itself. Controls that
        // merely touch, such as 0 to 50 and 50 to 100, have no common area.
        for (size_t j = i + 1; j < visible.size(); ++j) {
            RECT common;
            if (::IntersectRect(&common, &visible[i]->rect, &visible[j]->rect) && !OverlapAllowed(*visible[i], *visible[j]))
                problems.push_back(Name(*visible[i]) + " overlaps " + Name(*visible[j]));
        }
    }
    return problems;
}

} // namespace testsupport
