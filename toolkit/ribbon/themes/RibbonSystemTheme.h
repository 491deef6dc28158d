// RibbonSystemTheme.h: CKitRibbonSystemTheme, the ribbon painter that needs
// no skin: the tab row, groups, tabs, caption row, system button and the
// ribbon's small buttons drawn from the system colours, mostly by rendering
// short markup texts. The plain command-bar paint managers make it on first
// use; skinned paint managers keep the picture-drawing ribbon painter.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "toolkit/drawing/DibCanvas.h"
#include "toolkit/drawing/KeptMarkupRenders.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

class CKitMarkupContext;
class CKitMarkupUIElement;

class CKitRibbonSystemTheme : public CKitRibbonPaintManager {
public:
    explicit CKitRibbonSystemTheme(CKitPaintManager* pOwner);
    ~CKitRibbonSystemTheme() override;

    void FillGroupsArea(CDC* pDC, CKitRibbonBar* pRibbon, CRect rcGroups, CKitRibbonTab* pSelected) override;
    void FillRibbonBar(CDC* pDC, CKitRibbonBar* pRibbon) override;
    void RefreshMetrics() override;
    void DrawGroup(CDC* pDC, CKitRibbonGroup* pGroup) override;
    CSize DrawGroupPopupButton(CDC* pDC, CKitControl* pControl, BOOL bDraw) override;
    CSize DrawGroupOptionButton(CDC* pDC, CKitControl* pControl, BOOL bDraw) override;
    void DrawTab(CDC* pDC, CKitRibbonTab* pTab) override;
    void FillGroupPopupBar(CDC* pDC, CKitRibbonGroup* pGroup, CKitPopupToolBar* pPopup) override;
    void DrawRibbonFrameCaption(CDC* pDC, CKitRibbonBar* pRibbon, BOOL bActive) override;
    void FillRibbonCaptionArea(CDC* pDC, CKitRibbonBar* pRibbon) override;
    void DrawSystemButton(CDC* pDC, CKitControl* pControl, CRect rc) override;
    void DrawQuickAccessCustomizeButton(CDC* pDC, CKitControl* pControl) override;
    void DrawQuickAccessMoreButton(CDC* pDC, CKitControl* pControl) override;
    void DrawGroupsScrollButton(CDC* pDC, CKitControl* pControl, BOOL bLeft) override;
    void FillMorePopupToolBar(CDC* pDC, CKitCommandBar* pPopup) override;
    void FillSystemPopupBar(CDC* pDC, CKitPopupBar* pPopup) override;
    CSize DrawSystemPopupBarButton(CDC* pDC, CKitControl* pControl) override;
    BOOL DrawButtonGroupControl(CDC* pDC, CKitControl* pControl) override;

    // Renders the markup into rc. A text is parsed once and its tree kept
    // (the same few texts come back at every drawing); each render measures
    // and arranges the whole tree afresh, so it draws what a fresh parse
    // draws. Into a memory DC the picture is kept and shown again while the
    // text, rc's size, the pixels under rc and the system colours are the
    // same, so it shows what a fresh render shows; the text must draw inside rc.
    void RenderRibbonMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup);
    // Always renders (for texts that may draw past rc).
    void RenderRibbonMarkupAfresh(CDC* pDC, CRect rc, LPCWSTR lpszMarkup);
    // The same for a markup that is the same in every column but nEnd at
    // each end (vertical gradients): rendered on a strip of both ends and one
    // middle column, the middle stretched across; drawn over a background
    // that is the same along the row.
    void RenderRibbonMarkupAcross(CDC* pDC, CRect rc, LPCWSTR lpszMarkup, int nEnd);

    // The kept renders, for tests.
    const CKitKeptMarkupRenders& GetKeptRenders() const { return m_keptRenders; }

    // The markup texts, exposed so that their drawing can be checked alone.
    static CString AFXAPI GroupsAreaMarkup();
    static CString AFXAPI TabMarkup(BOOL bSelected, BOOL bHot, BOOL bFocused);
    static CString AFXAPI ButtonGroupMarkup(BOOL bFirst, BOOL bLast);
    static CString AFXAPI CaptionBackgroundMarkup(BOOL bActive);

private:
    void ReleaseParsedMarkup();
    // A group's markup: on a strip when it lies over the middle of the
    // groups area last filled on the same DC, else as RenderRibbonMarkup.
    void RenderGroupMarkup(CDC* pDC, CRect rc, LPCWSTR lpszMarkup);
    // A group's frames and caption band.
    void DrawGroupFrame(CDC* pDC, CRect rcGroup, BOOL bHot);

    CKitMarkupContext* m_pMarkupContext;
    // The parsed trees by their text (null: the text does not parse).
    std::unordered_map<std::wstring, CKitMarkupUIElement*> m_parsed;
    CKitKeptMarkupRenders m_keptRenders;
    // Each group's frames and band as one picture (apart from m_keptRenders:
    // drawing one renders through that).
    CKitKeptMarkupRenders m_keptGroupFrames;
    std::unique_ptr<CKitDibCanvas> m_pStrip;  // the narrow strip of RenderRibbonMarkupAcross
    // The groups area the current drawing filled (none outside one).
    HDC m_hGroupsAreaDC = nullptr;
    CRect m_rcGroupsArea;
};
