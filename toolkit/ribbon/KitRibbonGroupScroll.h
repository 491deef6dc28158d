// KitRibbonGroupScroll.h: the buttons at the two ends of a groups row too
// wide to fit. Pressing one scrolls the groups 40 pixels at once and keeps
// scrolling while the left mouse button stays down (timer 17821: four
// fifths of the double-click time, then a tenth of it). The scrolling
// itself, bringing a group into view and moving the keyboard selection
// between group controls by geometry are CKitRibbonScrollableBar's
// (KitRibbonGroupScroll.cpp).
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/ribbon/KitRibbonBar.h"

// Run-time class of a control class nested in another class (the usual
// macros paste the class name into identifiers).
#define KIT_IMPLEMENT_NESTED_CONTROL(outer, inner, base_class_name) \
    CObject* AFXAPI outer::inner::CreateObject() { return new outer::inner; } \
    static CRuntimeClass* AFXAPI _GetBaseClass##outer##inner() { return RUNTIME_CLASS(base_class_name); } \
    CRuntimeClass outer::inner::class##inner = {#inner, int(sizeof(outer::inner)), \
        VERSIONABLE_SCHEMA | KIT_STATE_SCHEMA, &outer::inner::CreateObject, &_GetBaseClass##outer##inner, nullptr}; \
    static const AFX_CLASSINIT _init_##outer##inner(&outer::inner::class##inner); \
    CRuntimeClass* AFXAPI outer::inner::GetThisClass() { return &outer::inner::class##inner; } \
    CRuntimeClass* outer::inner::GetRuntimeClass() const { return &outer::inner::class##inner; }

// The owner bar's timer while a scroll button is held.
const UINT_PTR KIT_TIMER_GROUPSSCROLL = 17821;
// Pixels one scroll step moves the groups.
const int KIT_GROUPS_SCROLL_STEP = 40;

class CKitRibbonScrollableBar::CControlGroupsScroll : public CKitControlButton {
    DECLARE_DYNCREATE(CControlGroupsScroll)
public:
    CControlGroupsScroll() : CControlGroupsScroll(FALSE) {}
    explicit CControlGroupsScroll(BOOL bLeft);

    void Draw(CDC* pDC) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL IsCustomizeDragAllowed() const override { return FALSE; }
    void OnLButtonDown(CPoint point) override;
    BOOL OnLButtonDblClk(CPoint point) override;
    BOOL IsLeft() const { return m_bLeft; }
    CKitRibbonScrollableBar* GetScrollable() const { return m_pScrollable; }
    void SetScrollable(CKitRibbonScrollableBar* pScrollable) { m_pScrollable = pScrollable; }

private:
    BOOL m_bLeft;
    CKitRibbonScrollableBar* m_pScrollable = nullptr;
};
