// DlgActiveAreaSet.h: CDlgActiveAreaSet, the modal "Active area settings"
// dialog (template 422) of the wall the view shows: the wall's reference
// rectangle (every screen, rotation included) read-only, the active area
// read with "GACT" and sent with "SACT" — which closes every window of the
// wall. Opened from the screen's menu in the wall view and from the main
// window's "Set active area".
#pragma once

#include "platform/core/Geometry.h"
#include "platform/ui/Dialog.h"
#include "wall/LayoutDialogMath.h"

class CDrawWndPage;

class CDlgActiveAreaSet : public CDialog {
    DECLARE_DYNAMIC(CDlgActiveAreaSet)
public:
    static constexpr UINT IDD = 422;
    // The page (and through it the view) defaults to the program's one.
    explicit CDlgActiveAreaSet(CWnd* parent = nullptr, CDrawWndPage* page = nullptr);

    int wall;
    int wallWidth;
    int wallHeight;
    ReferenceRect reference;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnApplyDefault();
    DECLARE_MESSAGE_MAP()

private:
    CRect ToView(const CRect& wallRect) const;
    // "SHUT" 0 for the wall, its windows out of the model, "SHUT" 0 again
    // for the view's current wall.
    void CloseAllWindows();
    void SetInt(int id, int value);
    int GetInt(int id) const;

    CDrawWndPage* m_page;
};
