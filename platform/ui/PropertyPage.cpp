// PropertyPage.cpp: CPropertyPage's activation and deactivation.
#include "platform/ui/PropertyPage.h"

// Accepts every activation by default and ties deactivation to the outcome of the data transfer.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate) : CDialog(nIDTemplate) {}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName) : CDialog(lpszTemplateName) {}

CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // An override that skips this call leaves the members with their old values.
    return UpdateData(TRUE);
}
