// WndProperty.h: CWndProperty, the modal "Properties Window" dialog
// (template 367): the current wall's windows in layer order, and for the
// selected one its name, position and size in wall pixels ("SIZE", after
// the minimum size and the output-card load; anywhere on or off the wall),
// its lock, its selection on the wall, and its source crop ("WICT").
#pragma once

#include "controls/IconComboBox.h"
#include "controls/NumberEdit.h"
#include "link/CommandRecords.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "wall/WindowRef.h"

class CDrawWndPage;
class CDrawWndObj;

class CWndProperty : public CDialog {
    DECLARE_DYNAMIC(CWndProperty)
public:
    static constexpr UINT IDD = 367;
    CWndProperty(CDrawWndPage* page, const tagSpliceModel& layout, CWnd* parent = nullptr);

    CDrawWndPage* page;
    tagSpliceModel layout;
    int shownX, shownY, shownWidth, shownHeight;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    afx_msg void OnListSelected();
    afx_msg void OnActivate();
    afx_msg void OnLock();
    afx_msg void OnCropClicked();
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    int CurWall() const;
    CDrawWndObj* WindowOfLine(int line) const;
    CString LineText(int index, CDrawWndObj* window) const;
    void ReplaceLine(int line);
    // After a message loop: the held window's line replaced, or, when a
    // rebuild replaced the wall's windows meanwhile, the lines made again.
    void ShowWallAgain(const CWindowRef& held, int line);
    void FillWindowList();
    void ShowWindowProps(int line);
    void ShowRect(CDrawWndObj* window);
    // Whether the shown x + width and y + height fit an int.
    bool EdgesFit() const;
    void ShowCrop(CDrawWndObj* window, bool alwaysShow);
    void UpdateLockControls(bool enable);
    void EnableWindowControls(bool enable);

    CIconListBox m_list;  // 1294
    CNumberEdit m_fields[4];  // 1290 to 1293
    CImageList m_images;
};
