// RibbonBackEnd.h: the one narrow interface behind the ribbon facade. The
// facade (CMFCRibbonBar and its element model) keeps the content, the active
// category, the pointer and command state; a back end measures, places and
// draws that content and says what lies under a point.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/core/Geometry.h"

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
    virtual CRibbonHit HitTest(CMFCRibbonBar& bar, CPoint point) = 0;
};

// Our compact back end: category tabs, panels with captions, large and small
// buttons, drop-downs, check boxes, labels, panels collapsing to one button.
std::unique_ptr<CRibbonBackEnd> AfxCreateCompactRibbonBackEnd();
