// ShowImageDlg.cpp: the picture view.
#include "overlays/ShowImageDlg.h"

#include "platform/ui/DC.h"
#include "platform/ui/Image.h"

// Shows a picture file in a dialog sized to fit it and reports where the user double-clicked. The
// path has to be set before the dialog opens, because OnInitDialog loads the picture to size and
// centre the window. Painting and print-client requests share DrawPicture, which loads the file
// again each time, so no image is kept between messages.
BEGIN_MESSAGE_MAP(CShowImageDlg, CDialogEx)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CShowImageDlg::CShowImageDlg(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CShowImageDlg::~CShowImageDlg() = default;

BOOL CShowImageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // A path that does not load is a picture of 0 by 0: the window shrinks
    // to its frame.
    CImage image;
    int width = 0, height = 0;
    if (!m_strImagePath.IsEmpty() && SUCCEEDED(image.Load(m_strImagePath))) {
        width = image.GetWidth();
        height = image.GetHeight();
    }
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    // Window size minus client size is what the borders and caption take. Adding it to the
    // picture's size makes the client area match the picture, so drawing needs no scaling.
    const int frameWidth = (window.right - window.left) - (client.right - client.left);
    const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    const int windowWidth = width + frameWidth;
    const int windowHeight = height + frameHeight;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, windowWidth, windowHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    const int x = (::GetSystemMetrics(SM_CXFULLSCREEN) - windowWidth) / 2;
    const int y = (::GetSystemMetrics(SM_CYFULLSCREEN) - windowHeight) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CShowImageDlg::OnPaint()
{
    // Constructed even if no picture loads: it validates the update region, without which WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    DrawPicture(dc.m_hDC);
}

LRESULT CShowImageDlg::OnPrintClient(WPARAM wParam, LPARAM)
{
    // Without this a capture through PrintWindow gets the background alone.
    DrawPicture(reinterpret_cast<HDC>(wParam));
    return 0;
}

void CShowImageDlg::DrawPicture(HDC target)
{
    CImage image;
    if (m_strImagePath.IsEmpty() || FAILED(image.Load(m_strImagePath)))
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    image.Draw(target, client);
}

void CShowImageDlg::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Stored in members so the caller can read the point after DoModal returns.
    m_nX = point.x;
    m_nY = point.y;
    EndDialog(IDOK);
    CDialogEx::OnLButtonDblClk(nFlags, point);
}
