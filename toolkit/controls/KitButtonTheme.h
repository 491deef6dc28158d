// KitButtonTheme.h: the button themes — CKitButtonTheme (the classic look and
// the base of the family) and the flat, ultra-flat, Office 2000, Office XP,
// Office 2003 and skin looks. A theme paints one CKitButton completely and
// reads the button's state only through its operations.
#pragma once

#include <windows.h>

#include "platform/core/Geometry.h"
#include "toolkit/controls/KitControlTheme.h"
#include "toolkit/drawing/PaintManagerColor.h"

class CDC;
class CKitButton;
class CKitWinThemeWrapper;

class CKitButtonTheme : public CKitControlTheme {
public:
    // Parts of CalcRect.
    enum { partButton = 0, partCheckMark = 1, partRadioMark = 2, partCheckText = 3, partRadioText = 4,
        partGroupText = 5, partGroupFrame = 6, partPushContent = 7 };

    CKitButtonTheme();
    ~CKitButtonTheme() override;

    // ---- Virtual operations ------------------------------------------------------
    virtual void DrawButtonBackground(CDC* pDC, CKitButton* pButton);
    virtual void DrawFocusRect(CDC* pDC, CKitButton* pButton);
    virtual void DrawButton(CDC* pDC, CKitButton* pButton);
    virtual void DrawVisualStyleBackground(CDC* pDC, CKitButton* pButton);
    virtual void RefreshMetrics(CKitButton* pButton);
    virtual void DrawPushButtonText(CDC* pDC, CKitButton* pButton);
    virtual COLORREF GetTextColor(CKitButton* pButton);
    virtual void DrawCheckMark(CDC* pDC, CKitButton* pButton);
    virtual void DrawRadioMark(CDC* pDC, CKitButton* pButton);
    virtual void DrawGroupBox(CDC* pDC, CKitButton* pButton);

    // ---- Operations --------------------------------------------------------------------
    BOOL UseVisualStyle(CKitButton* pButton);
    void CalcRect(CDC* pDC, CKitButton* pButton, LPRECT lpRect, int nPart);
    void CalcLayout(CDC* pDC, CKitButton* pButton, LPRECT lpCaption, UINT* pFlags, LPRECT lpIcon);
    void DrawButtonText(CDC* pDC, CKitButton* pButton);
    void DrawDropDownGlyph(CDC* pDC, CKitButton* pButton);
    void DrawIcon(CDC* pDC, CKitButton* pButton);
    CKitWinThemeWrapper* GetThemeWrapper() const { return m_themeButton; }

    CKitPaintManagerColor m_crTextDisabled;
    CKitPaintManagerColor m_crBorderLight;
    CKitPaintManagerColor m_crBorderShadow;
    CKitPaintManagerColor m_crBorderHilite;
    CKitPaintManagerColor m_crBorder3DShadow;
    CKitPaintManagerColor m_crBack;
    CKitWinThemeWrapper* m_themeButton;
    BOOL m_bOffsetHiliteText;
    int m_cxFocusInset;
    BOOL m_bFlatGlyphs;
    BOOL m_bToolbarLook;
    int m_cxBorder, m_cyBorder;
    int m_cyEdge, m_cxEdge;

protected:
    // Offset by (1, 1) for pushed or checked buttons, unless the visual style draws.
    BOOL OffsetForState(CKitButton* pButton);
    // The start the drawn backgrounds share: FALSE when a flat button at
    // rest draws nothing or the visual style drew the background; else rc
    // is the button rectangle to paint.
    BOOL BeginBackground(CDC* pDC, CKitButton* pButton, CRect& rc);
    // The group box caption's right alignment (the whole horizontal field is BS_RIGHT).
    static BOOL IsRightAligned(UINT nAlign);
    static BOOL IsCentred(UINT nAlign);
};

class CKitButtonFlatTheme : public CKitButtonTheme {
public:
    CKitButtonFlatTheme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
};

class CKitButtonUltraFlatTheme : public CKitButtonTheme {
public:
    CKitButtonUltraFlatTheme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
    void RefreshMetrics(CKitButton* pButton) override;
    void DrawCheckMark(CDC* pDC, CKitButton* pButton) override;
    void DrawRadioMark(CDC* pDC, CKitButton* pButton) override;
    void DrawGroupBox(CDC* pDC, CKitButton* pButton) override;

    static void DrawRoundMark(CDC* pDC, int left, int top, int right, int bottom, COLORREF clrEdge, COLORREF clrFill);
    // The face of an enabled check or radio mark.
    COLORREF GetMarkFillColor(BOOL bHot, BOOL bPushed) const;

    CKitPaintManagerColor m_crBackPushed;
    CKitPaintManagerColor m_crBackHighlight;
    CKitPaintManagerColor m_crBackChecked;
    BOOL m_bHiglightButtons;
};

class CKitButtonOffice2000Theme : public CKitButtonUltraFlatTheme {
public:
    CKitButtonOffice2000Theme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
};

class CKitButtonOfficeXPTheme : public CKitButtonUltraFlatTheme {
public:
    CKitButtonOfficeXPTheme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
    void RefreshMetrics(CKitButton* pButton) override;
};

class CKitButtonOffice2003Theme : public CKitButtonOfficeXPTheme {
public:
    CKitButtonOffice2003Theme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
    void RefreshMetrics(CKitButton* pButton) override;

    BOOL m_bLunaTheme;
};

class CKitButtonResourceTheme : public CKitButtonUltraFlatTheme {
public:
    CKitButtonResourceTheme();
    void DrawButtonBackground(CDC* pDC, CKitButton* pButton) override;
    void RefreshMetrics(CKitButton* pButton) override;
    void DrawCheckMark(CDC* pDC, CKitButton* pButton) override;
    void DrawRadioMark(CDC* pDC, CKitButton* pButton) override;

private:
    // Draws the mark's state from the skin picture (states: disabled 3,
    // hot and pushed 2, hot 1, else 0; + 4 when checked, + nThirdStep for
    // the third check state); FALSE when the classic mark is to be drawn.
    BOOL DrawSkinMark(CDC* pDC, CKitButton* pButton, LPCWSTR lpszImage, int nPart, int nStates, int nThirdStep);
};

