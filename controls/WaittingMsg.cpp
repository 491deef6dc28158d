// WaittingMsg.cpp: CWaittingMsg (see WaittingMsg.h).
#include "controls/WaittingMsg.h"

#include <gdiplus.h>

#include <memory>

#include "app/LanguageText.h"
#include "controls/PictureCache.h"
#include "res/controls_ids.h"

// Animates a waiting box from one counter, m_nTicks, that turns the icon and lengthens the dots.
// OnInitDialog starts the timer, OnTimer advances the counter and invalidates, and OnPaint draws
// the background, the icon and the text from the current state. SetMessageText stores the text
// under m_textLock without asking for a repaint, so a new text appears with the next tick or other
// repaint. Another thread stops the animation by sending kStopAnimationMessage, which
// OnStopAnimation turns into StopAnimation.
IMPLEMENT_DYNAMIC(CWaittingMsg, CDialog)

BEGIN_MESSAGE_MAP(CWaittingMsg, CDialog)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_MESSAGE(kStopAnimationMessage, OnStopAnimation)
END_MESSAGE_MAP()

CWaittingMsg::CWaittingMsg() : CDialog(IDD_WAITTING_MSG, nullptr), m_nTicks(0)
{
}

std::function<void(const CString&)> CWaittingMsg::textGiven;

void CWaittingMsg::SetMessageText(const CString& text)
{
    // The lock is still held while textGiven runs, which keeps the reports in the order of the
    // stores; the callback must not call SetMessageText or GetMessageText on the same box, because
    // std::mutex is not recursive.
    std::lock_guard<std::mutex> guard(m_textLock);
    m_strText = text;
    if (textGiven)
        textGiven(text);
}

CString CWaittingMsg::GetMessageText() const
{
    std::lock_guard<std::mutex> guard(m_textLock);
    return m_strText;
}

BOOL CWaittingMsg::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    SetTimer(kTimerId, kTimerPeriod, nullptr);
    return result;
}

void CWaittingMsg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerId) {
        // The counter runs 0, 1, 2, 3, 0, so a full turn takes four periods, 800 ms.
        if (++m_nTicks > 3)
            m_nTicks = 0;
        Invalidate(TRUE);
    }
    CDialog::OnTimer(nIDEvent);
}

void CWaittingMsg::StopAnimation()
{
    // Before the box has a window there is no timer to stop and no area to repaint.
    if (m_hWnd == nullptr)
        return;
    KillTimer(kTimerId);
    ResetTicks();
    Invalidate(TRUE);
}

LRESULT CWaittingMsg::OnStopAnimation(WPARAM, LPARAM)
{
    StopAnimation();
    return 0;
}

BOOL CWaittingMsg::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;  // the paint covers everything
}

void CWaittingMsg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    {
        // The enclosing block ends the life of the Graphics before EndPaint gives the device
        // context back.
        Gdiplus::Graphics graphics(hdc);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        if (Gdiplus::Image* background = GetCachedPicture(IDB_WAIT_BACKGROUND)) {
            // Mirrored edges: a stretched 10-pixel picture would otherwise
            // fade into transparent black at its right and bottom edges.
            Gdiplus::ImageAttributes edges;
            edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
            graphics.DrawImage(background, Gdiplus::Rect(client.left, client.top, width, height), 0, 0,
                static_cast<INT>(background->GetWidth()), static_cast<INT>(background->GetHeight()), Gdiplus::UnitPixel,
                &edges);
        }

        Gdiplus::Rect icon(0, 0, 0, 0);
        std::unique_ptr<Gdiplus::Image> picture(CopyCachedPictureRotated(IDB_WAIT_ICON, m_nTicks));
        if (picture) {
            // Centred vertically: a picture 32 high in a client area 60 high starts at 14.
            icon = Gdiplus::Rect(client.left + 10, (height - static_cast<int>(picture->GetHeight())) / 2,
                static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight()));
            graphics.DrawImage(picture.get(), icon);
        }

        const int iconRight = icon.X + icon.Width;
        // Without a picture the icon rectangle stays empty and the text starts at 5; with one 32
        // wide it starts at 47.
        Gdiplus::RectF textRect(static_cast<Gdiplus::REAL>(iconRight + 5), static_cast<Gdiplus::REAL>(client.top),
            static_cast<Gdiplus::REAL>(width - iconRight), static_cast<Gdiplus::REAL>(height));
        CString family = GetLanguageText("WaittingMsg", "strFont");
        Gdiplus::FontFamily fontFamily(family.GetString());
        std::unique_ptr<Gdiplus::Font> font;
        if (fontFamily.GetLastStatus() == Gdiplus::Ok)
            font = std::make_unique<Gdiplus::Font>(&fontFamily, 14.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        else  // the face is not installed: the system's sans-serif face
            font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), 14.0f,
                Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 116, 101, 131));
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
        // The dots go on a local copy, two per tick: at 3 the drawn text gains six and m_strText
        // none.
        CString text = GetMessageText();
        for (int i = 0; i < m_nTicks; ++i)
            text += L"..";
        graphics.DrawString(text.GetString(), text.GetLength(), font.get(), textRect, &format, &brush);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CWaittingMsg::OnClose()
{
    EndDialog(kClosedResult);
    ::ReleaseCapture();
}
