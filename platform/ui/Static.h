// Static.h: CStatic, the static text, icon, bitmap and frame control. Each
// member is the message it sends.
#pragma once
#include <windows.h>

#include "platform/ui/Wnd.h"

// Wraps the static control, whose window holds the image it shows. The setters hand over a handle
// and return the one shown before, while the getters read the current one. Which image kind is
// accepted depends on the style given to Create, such as SS_ICON or SS_BITMAP. Owner drawing goes
// from OnChildNotify to DrawItem.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic() = default;
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xffff);

    HICON SetIcon(HICON hIcon)
    { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    // The previous bitmap comes back to the caller, who must destroy it when it is no longer
    // needed.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    { return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap))); }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // Sets the image shown in the control, not the mouse pointer; inside this class the name hides
    // the global function.
    HCURSOR SetCursor(HCURSOR hCursor)
    { return reinterpret_cast<HCURSOR>(SendMessage(STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(hCursor))); }
    HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(SendMessage(STM_GETIMAGE, IMAGE_CURSOR)); }
    HENHMETAFILE SetEnhMetaFile(HENHMETAFILE hMetaFile)
    {
        return reinterpret_cast<HENHMETAFILE>(
            SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(hMetaFile)));
    }
    HENHMETAFILE GetEnhMetaFile() const
    { return reinterpret_cast<HENHMETAFILE>(SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE)); }

    // Owner-drawn statics (SS_OWNERDRAW) draw here, from the reflected
    // WM_DRAWITEM.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Handles WM_DRAWITEM itself and leaves other notifications to CWnd.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
