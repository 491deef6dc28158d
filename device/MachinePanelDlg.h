// MachinePanelDlg.h: CMachinePanelDlg (dialog 361), the chassis picture —
// the chassis drawn over the whole client area, each card's picture in its
// slot, and the slots of problem cards tinted red, on screen and into a DC
// the caller gives (WM_PRINTCLIENT). Pictures are files below the program
// folder (else the current folder), decoded once per dialog.
#pragma once

#include "device/MachinePanelLayout.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Image.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The decoded pictures by relative path; a picture that cannot be read is
// remembered as missing, so a paint never reads a file twice.
class CMachinePictureCache {
public:
    // The picture, or null when it is missing or unreadable.
    const CImage* Get(const std::wstring& relativePath);
    // How many files were read (tests see that painting reads none again).
    int GetLoadCount() const { return m_loads; }

private:
    std::map<std::wstring, std::unique_ptr<CImage>> m_images;
    int m_loads = 0;
};

class CMachinePanelDlg : public CDialog {
public:
    enum { IDD = 361 };

    explicit CMachinePanelDlg(CWnd* pParent = nullptr);
    ~CMachinePanelDlg() override;

    // Replaces the slots to tint (called before the dialog is shown).
    void SetProblemSlots(const std::vector<int>& slots);

    // ---- What the dialog drew (tests)
    const MachinePanelInfo& GetPanel() const { return m_panel; }
    // The remembered rectangle of every placed slot, by slot number.
    const std::map<int, PanelRect>& GetSlotRects() const { return m_slotRects; }
    const CMachinePictureCache& GetPictureCache() const { return m_pictures; }

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    // The same picture into a DC the caller gives (PrintWindow, captures).
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void PaintBuffered(HDC target);
    void DrawPanel(HDC hdc, const RECT& client);
    void DrawPicture(HDC hdc, const std::wstring& path, const PanelRect& rect);
    void TintProblemSlots(HDC hdc);

    MachinePanelInfo m_panel;
    std::vector<int> m_problemSlots;
    std::map<int, PanelRect> m_slotRects;
    CMachinePictureCache m_pictures;
};
