// InCutDlg.h: CInCutDlg (dialog 404), the modeless input crop editor — lists
// the croppable inputs with their resolution and crop, lets the operator
// type the crop into the list or draw it with the mouse on a 1:6 schematic
// of the input picture, and sends the checked rows' crops ("WCUT").
#pragma once

#include "controls/EditCtrl.h"
#include "device/Timing.h"
#include "platform/frame/ColorButton.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CInputManager;

// Sent by the dialog to itself when a mouse-drawn rectangle is finished.
constexpr UINT WM_CUT_RECT_DRAWN = 0x84F;

class CInCutDlg : public CDialog {
public:
    enum { IDD = 404 };
    static constexpr int kListId = 1376;
    static constexpr int kPreviewButton = 1037;
    static constexpr int kCancelCutButton = 1366;
    static constexpr int kResultColumn = 7;

    // The matrix input manager in matrix switching, else the wall one.
    CInCutDlg();

    // The main window's command: creates the one dialog (held in "holder",
    // which the dialog clears when it closes) or shows it again.
    static void Show(CWnd* pFrame, CInCutDlg*& holder);

    // ---- Attributes (tests read them)
    CEditCtrl& GetList() { return m_list; }
    // The schematic picture in dialog client coordinates.
    RECT GetPictureRect() const { return m_pictureRect; }
    bool IsPreviewOpen() const { return m_bPreviewOpen != 0; }
    int GetPreviewRow() const { return m_nPreviewRow; }
    // The port index of list row r.
    int GetRowPort(int row) const { return row >= 0 && row < static_cast<int>(m_rowPorts.size()) ? m_rowPorts[row] : -1; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;      // Apply; the dialog stays open
    void OnCancel() override;  // close
    void PostNcDestroy() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg LRESULT OnCutRectDrawn(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCheckButton(UINT id);
    afx_msg void OnPreview();
    afx_msg void OnCancelCut();
    DECLARE_MESSAGE_MAP()

private:
    void ReadAllCuts();
    void FillPortList();
    void PlaceWindow();
    void ResetResultColumn();
    void ApplyCheckedCuts();
    // The picture centred in frame 1096: its rectangle in the frame's client
    // area, and in dialog client coordinates.
    void LayoutPicture();
    void FillPicture(CDC& dc);
    void DrawCropOutline(CDC& dc);
    void DrawRubberBand(CDC& dc, POINT to);
    bool InsidePicture(POINT point) const;
    void MarkRow(int row, bool success);
    void SetRowCrop(int row, int x, int y, int width, int height);

    CInputManager* m_pInputs;
    CInCutDlg** m_ppHolder = nullptr;  // the main window's member, cleared at close
    bool m_bOwnedByHolder = false;     // made by Show: deleted with its window
    int m_bPreviewOpen = 0;
    CEditCtrl m_list;
    CMFCColorButton m_colour;
    int m_nPreviewRow = 0;
    RECT m_pictureRect{};       // dialog client coordinates
    RECT m_pictureInFrame{};    // frame 1096 client coordinates
    int m_nPictureWidth = 0, m_nPictureHeight = 0;
    int m_bOneChecked = 0;
    POINT m_dragStart{}, m_lastPoint{}, m_dragEnd{};
    int m_bDragging = 0;
    std::vector<int> m_rowPorts;
};
