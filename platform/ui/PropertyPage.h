// PropertyPage.h: CPropertyPage — a dialog shown as one page among others,
// told when it becomes the shown page (OnSetActive) and when it stops being
// it (OnKillActive, which saves its controls into its members).
#pragma once

#include <windows.h>

#include "platform/ui/Dialog.h"

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // ---- Construction -----------------------------------------------------------
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate);
    explicit CPropertyPage(LPCTSTR lpszTemplateName);
    ~CPropertyPage() override;

    // ---- Overridables --------------------------------------------------------------
    // The page is now the shown one; TRUE accepts.
    virtual BOOL OnSetActive();
    // The page stops being the shown one: its controls go into its members
    // (UpdateData); FALSE when they do not pass.
    virtual BOOL OnKillActive();
};
