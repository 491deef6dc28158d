// MarkupText_win.cpp: the fonts of text runs: the font description built
// from the inherited text properties and the font kept from the context's
// cache, with the descent its text metrics give.
#include <windows.h>

#include <cwchar>

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

// Turns a run's text properties into a GDI font and keeps that font between drawings. GetLogFont
// layers its description: zeroes first, then the context's default font, then each property that
// has a value, then the rotation. PrepareFont builds this description afresh on each call, goes to
// the context's cache only when it differs from the kept font, then sets the font on the drawing
// context and measures the descent. SetDefaultFont supplies the layer beneath the properties.
void CKitMarkupRun::GetLogFont(LOGFONTW* pLogFont, CKitMarkupRenderTransform* pTransform) {
    *pLogFont = LOGFONTW();
    if (GetMarkupContext() && GetMarkupContext()->GetDefaultFont()) *pLogFont = *GetMarkupContext()->GetDefaultFont();
    // Returns false and leaves the output alone when the property holds neither an integer nor an
    // enum, so the default font's field stands.
    auto intOf = [this](CKitMarkupDependencyProperty* pProperty, int& out) {
        CKitMarkupObject* p = GetValue(pProperty);
        if (auto* pInt = MarkupCast<CKitMarkupInt>(p)) out = pInt->GetValue();
        else if (auto* pEnum = MarkupCast<CKitMarkupEnum>(p)) out = pEnum->GetValue();
        else return false;
        return true;
    };
    int value = 0;
    // A negative lfHeight asks GDI for character height rather than cell height: size 12 becomes
    // -12.
    if (intOf(CKitMarkupTextElement::m_pFontSizeProperty, value)) pLogFont->lfHeight = -value;
    if (intOf(CKitMarkupTextElement::m_pFontWeightProperty, value)) pLogFont->lfWeight = value;
    if (intOf(CKitMarkupTextElement::m_pFontStyleProperty, value)) pLogFont->lfItalic = value != 0;
    if (intOf(CKitMarkupTextElement::m_pFontQualityProperty, value)) pLogFont->lfQuality = static_cast<BYTE>(value);
    if (intOf(CKitMarkupTextElement::m_pFontCharsetProperty, value)) pLogFont->lfCharSet = static_cast<BYTE>(value);
    if (!pTransform) {
        pLogFont->lfEscapement = pLogFont->lfOrientation = 0;
    } else if (CKitMarkupRotateTransform* pRotate = pTransform->GetRotateTransform()) {
        // GDI counts tenths of a degree counterclockwise, hence the subtraction: an angle of 90
        // gives (360 - 90) * 10 = 2700.
        pLogFont->lfEscapement = pLogFont->lfOrientation = (360 - pRotate->GetAngle()) * 10;
    }
    if (auto* pFamily = MarkupCast<CKitMarkupString>(GetValue(CKitMarkupTextElement::m_pFontFamilyProperty))) {
        // A longer family name is cut to the field (31 characters and the end).
        wcsncpy(pLogFont->lfFaceName, pFamily->GetValue(), LF_FACESIZE - 1);
        pLogFont->lfFaceName[LF_FACESIZE - 1] = 0;
    }
}

void CKitMarkupRun::PrepareFont(CKitMarkupDrawingContext* pDC, CKitMarkupRenderTransform* pTransform) {
    LOGFONTW font;
    GetLogFont(&font, pTransform);
    const LOGFONTW* pCached = m_pFont ? m_pFont->GetLogFont() : nullptr;
    // The character set is not compared, as in the context's font cache.
    if (!pCached || pCached->lfHeight != font.lfHeight || pCached->lfWeight != font.lfWeight ||
        pCached->lfItalic != font.lfItalic || pCached->lfQuality != font.lfQuality ||
        pCached->lfEscapement != font.lfEscapement || pCached->lfOrientation != font.lfOrientation ||
        wcscmp(pCached->lfFaceName, font.lfFaceName) != 0) {
        if (!GetMarkupContext()) return;
        CKitMarkupFont* pFont = GetMarkupContext()->GetFont(&font);
        if (m_pFont) m_pFont->Release();
        m_pFont = pFont;
    }
    if (!pDC) return;
    // The font is set before measuring because GetTextMetricsW reports on the font selected in the
    // device context.
    pDC->SetFont(m_pFont);
    HDC hDC = pDC->GetDC();
    TEXTMETRICW metrics = {};
    if (hDC && ::GetTextMetricsW(hDC, &metrics)) m_nDescent = metrics.tmDescent;
    pDC->ReleaseDC(hDC);
}

void CKitMarkupContext::SetDefaultFont(const LOGFONTW* pLogFont) {
    if (!pLogFont) return;
    // Raw storage is enough for this plain structure. It is allocated once and overwritten by
    // later calls, and it must be freed with ::operator delete.
    if (!m_pDefaultFont) m_pDefaultFont = static_cast<LOGFONTW*>(::operator new(sizeof(LOGFONTW)));
    *m_pDefaultFont = *pLogFont;
}
