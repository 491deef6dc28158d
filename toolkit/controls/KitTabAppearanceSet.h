// Tab appearance sets: CKitTabPaintManagerAppearanceSet and the variants
// nested in CKitTabPaintManager; each gives the header metrics, header and
// client frame fill and the shape of a tab.
#pragma once

#include <windows.h>

#include "toolkit/controls/KitTabPaintManager.h"

// Lays out and paints tab headers and tabs, with one class for each look. The base class declares
// the shared metrics, the header and client rectangles and the frame drawing, and leaves just the
// drawing of a single tab pure, so a concrete look has to supply at least that. Looks that
// resemble each other derive from one another and override what differs. A look also reports which
// colour sets it supports and which is its default; plain faces and text colours are the colour
// set's work, while shape and spacing are decided here.
class CKitTabPaintManagerAppearanceSet {
public:
    CKitTabPaintManagerAppearanceSet();
    // Virtual so that deleting a look through a base pointer runs the derived destructor. Being
    // defaulted, it leaves m_pPaintManager alone: the set points at its manager but does not own
    // it.
    virtual ~CKitTabPaintManagerAppearanceSet() = default;
    // Copying is off because a copy would point at the same paint manager, and copying through the
    // base type would slice off the derived look's drawing.
    CKitTabPaintManagerAppearanceSet(const CKitTabPaintManagerAppearanceSet&) = delete;
    CKitTabPaintManagerAppearanceSet& operator=(const CKitTabPaintManagerAppearanceSet&) = delete;

    virtual void RefreshMetrics();
    virtual CRect GetHeaderRect(CRect rcControl, CKitTabManager* pManager);
    virtual CRect GetHeaderClipBox(CDC* pDC, CKitTabManager* pManager);
    // The native colour set calls this with the control's rectangle to find the corner pixel it
    // excludes from painting. An override such as the Visio one therefore moves that pixel as
    // well.
    virtual CRect GetClientRect(CRect rcControl, CKitTabManager* pManager);
    // Several looks override this, so code that needs the margin has to call the method;
    // m_rcHeaderMargin alone misses what those overrides return.
    virtual CRect GetHeaderMargin() { return m_rcHeaderMargin; }
    virtual CRect GetClientMargin();
    virtual int GetItemLength(CDC* pDC, CKitTabManagerItem* pItem);
    virtual int GetButtonHeight(const CKitTabManager* pManager);
    virtual CRect GetButtonDrawRect(const CKitTabManagerItem* pItem);
    virtual void DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc);
    virtual CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc);
    virtual void RepositionTabControl(CKitTabManager* pManager, CDC* pDC, CRect rcClient);
    // Takes the rectangle by reference, so an override can change the caller's copy in place,
    // unlike GetClientRect, which works on a copy and returns the result.
    virtual void AdjustClientRect(CKitTabManager* pManager, CRect& rcClient);
    virtual void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) = 0;
    // Kind 1 hands the frame's rectangle back to the caller: grown by 2
    // without the static frame, its top raised by 1 with it.
    virtual void DrawFrameElement(CDC* pDC, CRect& rc, int nKind);
    virtual int GetSupportedColorSets() { return 95; }
    virtual int GetDefaultColorSet() { return kitTabColorDefault; }
    virtual void DrawText(CDC* pDC, CKitTabManager* pManager, const CString& strText, LPRECT lpRect, UINT nFormat);

    int GetHeaderHeight(const CKitTabManager* pManager);
    CKitTabPaintManagerColorSet* GetColorSet() const;
    COLORREF FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem);

    CRect m_rcHeaderMargin;
    int m_nRowMargin;
    int m_nButtonHeight;
    CKitTabPaintManager* m_pPaintManager;
    BOOL m_bButtonsReverseZOrder;  // draw in order

protected:
    // The header and client frame shared by flat-looking variants.
    CRect FillHeaderFlat(CDC* pDC, CKitTabManager* pManager, CRect rc, COLORREF clrFrame);
};

// Being nested in CKitTabPaintManager, this and the following variants can reach the manager's
// private members, and the manager has to declare each of them before this header can define it.
class CKitTabPaintManager::CAppearanceSetPropertyPage : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetPropertyPage();
    CRect GetHeaderClipBox(CDC* pDC, CKitTabManager* pManager) override;
    CRect GetClientMargin() override;
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 13; }
protected:
    // Protected rather than private so that the derived selected-only look can call it from its
    // own DrawSingleButton.
    void DrawPageButton(CDC* pDC, CKitTabManagerItem* pItem);
};

// Differs from the property page in nothing but the drawing of a single tab; margins, header fill,
// clip box and supported colour sets are inherited, so a change there alters both looks.
class CKitTabPaintManager::CAppearanceSetPropertyPageSelected : public CKitTabPaintManager::CAppearanceSetPropertyPage {
public:
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
};

// Keeps the base header fill and the base list of supported colour sets, but moves the default
// from the plain set to the Visual Studio 2003 one.
class CKitTabPaintManager::CAppearanceSetStateButtons : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetStateButtons();
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetDefaultColorSet() override { return kitTabColorVisualStudio2003; }
};

class CKitTabPaintManager::CAppearanceSetVisualStudio : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetVisualStudio();
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 7; }
    int GetDefaultColorSet() override { return kitTabColorVisualStudio2003; }
};

// Parent of the Excel, flat property page and Visual Studio 2010 looks. Those inherit its header
// fill and its supported colour sets, so changing either here reaches all three.
class CKitTabPaintManager::CAppearanceSetFlat : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetFlat();
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 263; }
    int GetDefaultColorSet() override { return kitTabColorVisualStudio2003; }
};

// Inherits the Visual Studio 2003 default colours from the flat look. The colour sets test for the
// Excel appearance by name and give it other face colours than the rest.
class CKitTabPaintManager::CAppearanceSetExcel : public CKitTabPaintManager::CAppearanceSetFlat {
public:
    CAppearanceSetExcel();
    CRect GetHeaderMargin() override;
    CRect GetButtonDrawRect(const CKitTabManagerItem* pItem) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
};

// Goes back to the default colour set although its flat parent starts from Visual Studio 2003
// colours.
class CKitTabPaintManager::CAppearanceSetPropertyPageFlat : public CKitTabPaintManager::CAppearanceSetFlat {
public:
    CAppearanceSetPropertyPageFlat();
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetDefaultColorSet() override { return kitTabColorDefault; }

    BOOL m_bRoundedCorners;  // soft corners
    BOOL m_bButtonsLook;
    BOOL m_bDrawNormalTab;   // outline every tab
};

class CKitTabPaintManager::CAppearanceSetVisualStudio2010 : public CKitTabPaintManager::CAppearanceSetFlat {
public:
    CAppearanceSetVisualStudio2010();
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetDefaultColorSet() override { return kitTabColorVisualStudio2010; }

    // These three flags repeat the names in the flat property page look, but the two classes are
    // siblings: each has its own copy, and setting one leaves the other unchanged.
    BOOL m_bRoundedCorners;
    BOOL m_bButtonsLook;
    BOOL m_bDrawNormalTab;
};

class CKitTabPaintManager::CAppearanceSetPropertyPage2003 : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetPropertyPage2003();
    CRect GetHeaderMargin() override;
    CRect GetButtonDrawRect(const CKitTabManagerItem* pItem) override;
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 85; }
    int GetDefaultColorSet() override { return kitTabColorOffice2003; }

    BOOL m_bDoubleHighlightedBorder;  // hot outline
};

// Takes its header fill, supported colour sets, Office 2003 default and the hot outline flag from
// the 2003 property page; margin, button rectangle and tab drawing are its own.
class CKitTabPaintManager::CAppearanceSetVisualStudio2005 : public CKitTabPaintManager::CAppearanceSetPropertyPage2003 {
public:
    CAppearanceSetVisualStudio2005();
    CRect GetHeaderMargin() override;
    CRect GetButtonDrawRect(const CKitTabManagerItem* pItem) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
};

// Overrides both the rectangle queries and the two methods that reposition the control and adjust
// its client area. They describe the same layout, so a change to one has to be carried through to
// the others.
class CKitTabPaintManager::CAppearanceSetVisio : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetVisio();
    CRect GetHeaderRect(CRect rcControl, CKitTabManager* pManager) override;
    CRect GetClientRect(CRect rcControl, CKitTabManager* pManager) override;
    void RepositionTabControl(CKitTabManager* pManager, CDC* pDC, CRect rcClient) override;
    void AdjustClientRect(CKitTabManager* pManager, CRect& rcClient) override;
    void DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 5; }
};

class CKitTabPaintManager::CAppearanceSetPropertyPage2007 : public CKitTabPaintManagerAppearanceSet {
public:
    CAppearanceSetPropertyPage2007();
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 32; }
    int GetDefaultColorSet() override { return kitTabColorOffice2007; }
    // Virtual so that a derived look can substitute another picture, as the Access variant does.
    virtual void DrawTabImage(CDC* pDC, CKitTabManagerItem* pItem, CRect rc);

protected:
    // The tab picture is made for tabs above the client: at another
    // position it is drawn that way into a bitmap of the tab turned upright,
    // which holds the header colour (or, bBackground, the pixels under the
    // tab turned likewise) first, and is turned into place.
    void DrawTabImageAtPosition(CDC* pDC, CKitTabManagerItem* pItem, CRect rc, BOOL bBackground);
};

class CKitTabPaintManager::CAppearanceSetPropertyPageAccess2007 : public CKitTabPaintManager::CAppearanceSetPropertyPage2007 {
public:
    // Nothing to set here beyond the parent's constructor. The RefreshMetrics override cannot be
    // reached from that constructor, since virtual calls there stop at the class being built, so
    // the Access metrics need a call after construction.
    CAppearanceSetPropertyPageAccess2007() = default;
    void RefreshMetrics() override;
    CRect GetHeaderMargin() override;
    CRect GetButtonDrawRect(const CKitTabManagerItem* pItem) override;
    CRect FillHeader(CDC* pDC, CKitTabManager* pManager, CRect rc) override;
    void DrawSingleButton(CDC* pDC, CKitTabManagerItem* pItem) override;
    int GetSupportedColorSets() override { return 128; }
    int GetDefaultColorSet() override { return kitTabColorOffice2007Access; }
    void DrawTabImage(CDC* pDC, CKitTabManagerItem* pItem, CRect rc) override;
};

// Shared drawing helpers.
void DrawHorizontalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr);
void DrawVerticalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr);
void DrawClientFrameLine(CDC* pDC, CRect rc, int nPosition, COLORREF clrStart, COLORREF clrEnd);
// Sets the pixel to the colour blended over it by alpha / 255.
void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha);
// Blends ten pixels at the two outer corners of the rectangle (the flat and
// Visual Studio 2010 tabs' soft corners).
void SoftenCorners(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB, int nPosition);
