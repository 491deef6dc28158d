// RibbonBackEnd.h: the one narrow interface behind the ribbon facade. The
// facade (CMFCRibbonBar and its element model) keeps the content, the active
// category and the command state; a back end measures, places and shows that
// content. A back end that is a window of its own inside the facade's window
// takes the pointer itself (HitTest answers Nothing) and hears of the
// facade's window, of deleted elements and of command-state changes. The
// back end comes from a factory a higher layer installs (the toolkit
// ribbon's adapter); without one the bar is empty and 0 high.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CDC;
class CMFCRibbonBar;
class CMFCRibbonBaseElement;
class CMFCRibbonPanel;

// What is under a point of the ribbon.
struct CRibbonHit {
    enum Kind { Nothing, ApplicationButton, CategoryTab, Element, ElementMenu, CollapsedPanel, QuickAccess };
    Kind kind = Nothing;
    int nCategory = -1;  // CategoryTab
    CMFCRibbonBaseElement* pElement = nullptr;  // Element, ElementMenu, QuickAccess
    CMFCRibbonPanel* pPanel = nullptr;  // CollapsedPanel (and the element's panel)
};

class CRibbonBackEnd {
public:
    virtual ~CRibbonBackEnd() = default;
    // The ribbon's height.
    virtual int GetHeight(CMFCRibbonBar& bar) = 0;
    // Places tabs, panels and the active category's elements in rectClient
    // (sets the elements' and panels' rectangles and the panels' collapsed
    // state).
    virtual void Layout(CMFCRibbonBar& bar, const CRect& rectClient) = 0;
    virtual void Draw(CMFCRibbonBar& bar, CDC& dc, const CRect& rectClient) = 0;
    // Whether a window of the back end's covers the whole bar, so that
    // nothing the bar draws itself shows.
    virtual BOOL CoversBar(CMFCRibbonBar& /*bar*/) { return FALSE; }
    virtual CRibbonHit HitTest(CMFCRibbonBar& bar, CPoint point) = 0;
    // The facade's window was made / is about to go.
    virtual void OnCreate(CMFCRibbonBar& /*bar*/) {}
    virtual void OnDestroy(CMFCRibbonBar& /*bar*/) {}
    // The element is about to be deleted (keep no pointer to it).
    virtual void OnElementDeleted(CMFCRibbonBar& /*bar*/, CMFCRibbonBaseElement* /*pElement*/) {}
    // The facade's update handlers changed elements' enabled, checked or
    // text state: show it.
    virtual void OnCommandStateChanged(CMFCRibbonBar& /*bar*/) {}
};

// The back end every ribbon bar is made with (none installed: no back end).
using PFNCREATERIBBONBACKEND = std::unique_ptr<CRibbonBackEnd> (*)();
void AFXAPI AfxSetRibbonBackEndFactory(PFNCREATERIBBONBACKEND pfnCreate);
PFNCREATERIBBONBACKEND AFXAPI AfxGetRibbonBackEndFactory();
