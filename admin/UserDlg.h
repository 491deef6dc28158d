// UserDlg.h: CUserDlg, the modal user administration dialog — the account
// list of "userinfo.dat" with adding, changing a password and deleting
// through four picture buttons; every change is saved at once.
#pragma once

#include "app/UserManager.h"
#include "controls/ZelListCtrl.h"
#include "platform/frame/MFCButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"

class CUserDlg : public CDialog {
public:
    enum Mode { kIdle = 0, kAdding = 1, kChanging = 2 };

    explicit CUserDlg(CWnd* pParent = nullptr);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    int GetMode() const { return m_mode; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnSave();
    afx_msg void OnDelete();
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLevelChanged();
    DECLARE_MESSAGE_MAP()

private:
    int GetSelectedIndex() const;
    void ShowUser(int index);
    void EnableInputs(BOOL enable);
    void ClearInputs();
    void ShowLevelDescription(int level);  // -1: no account selected
    bool ValidateInput();
    void AddFromInput();
    void UpdateFromInput();
    void SetRow(int row, const tagUserData& user);
    void SetButtonText(UINT id, const char* key, const wchar_t* accelerator);
    void EnableItem(UINT id, BOOL enable) { GetDlgItem(id)->EnableWindow(enable); }
    void Refuse(UINT editId, const CString& text, const CString& caption);

    CUserManager m_users;
    CZelListCtrl m_list;
    CImageList m_images;
    // Add, Edit, Save and Delete: a picture beside each label.
    CMFCButton m_add, m_edit, m_save, m_delete;
    CComboBox m_level;
    CString m_name, m_password, m_repeat;
    int m_mode = kIdle;
};
