// ShowImageDlg.h: CShowImageDlg (dialog 566), a picture file shown at its own
// size; a double click ends it with OK and keeps the point clicked (the logo
// dialog takes the logo's background colour from there). It draws on
// WM_PRINTCLIENT as on WM_PAINT.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

class CShowImageDlg : public CDialogEx {
public:
    enum { IDD = 566 };

    explicit CShowImageDlg(CWnd* pParent = nullptr);
    ~CShowImageDlg() override;

    // The picture's path (the dialog's first text member), set before DoModal.
    void SetDialogStringMember(const CString& path) { m_strImagePath = path; }

    // The point double-clicked, in client coordinates; (-1, -1) before.
    int m_nX = -1;
    int m_nY = -1;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The picture over the whole client area of "target".
    void DrawPicture(HDC target);

    CString m_strImagePath;
};
