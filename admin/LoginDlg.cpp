// LoginDlg.cpp: CLoginDlg — the account list, the password check, the
// language choice and the painted labels.
#include "admin/LoginDlg.h"

#include "app/AppData.h"
#include "app/LanguageText.h"
#include "app/ResourceFiles.h"
#include "app/SysConfManager.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Image.h"
#include "res/resource.h"
#include "res/users_ids.h"

#include <gdiplus.h>

#include <memory>

namespace {

const char kSection[] = "LoginDlg";

CString Text(const char* key)
{
    return GetLanguageText(kSection, key);
}

CString ItemText(CWnd* item)
{
    CString text;
    if (item)
        item->GetWindowText(text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CLoginDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_LOGIN_RADIO_CHN, CLoginDlg::OnLanguageRadio)
    ON_BN_CLICKED(IDC_LOGIN_RADIO_ENG, CLoginDlg::OnLanguageRadio)
    ON_BN_CLICKED(IDC_LOGIN_RADIO_FANTI, CLoginDlg::OnLanguageRadio)
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(CWnd* pParent) : CDialog(IDD_LOGIN, pParent) {}

INT_PTR RunLoginDialog(CWnd* pParent)
{
    CLoginDlg dialog(pParent);
    return dialog.DoModal();
}

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_LOGIN), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SetCurrentLanguageIndex(CSysConfManager().GetInt(SysConfKeys::CurLang));
    FillUserList();
    InitToolTips();
    FillLanguageList();
    SetWindowText(Text("strMessBox5"));
    SetDlgItemText(IDOK, Text("strMessBox5"));
    return TRUE;
}

void CLoginDlg::FillUserList()
{
    CComboBox* box = static_cast<CComboBox*>(GetDlgItem(IDC_LOGIN_USER));
    box->ResetContent();
    for (int i = 0; i < m_users.GetUserCount(); ++i)
        box->AddString(UserText(UserName(*m_users.GetUserAt(i))));
    tagUserData current = GetCurrentUser();
    if (current.id < 0)
        box->SetCurSel(0);
    else
        box->SelectString(-1, UserText(UserName(current)));
    // Every entry found within the remembered name is selected in turn, so
    // the last such entry stays selected.
    CString remembered = CSysConfManager().GetString(SysConfKeys::LastUserName);
    for (int i = 0; i < box->GetCount(); ++i) {
        CString entry;
        box->GetLBText(i, entry);
        if (remembered.Find(entry) >= 0)
            box->SetCurSel(i);
    }
}

void CLoginDlg::InitToolTips()
{
    if (!m_tooltip.Create(this))
        return;
    m_tooltip.AddTool(GetDlgItem(IDC_LOGIN_USER), Text("strTip1"));
    m_tooltip.AddTool(GetDlgItem(IDC_LOGIN_PASSWORD), Text("strTip2"));
    m_tooltip.AddTool(GetDlgItem(IDOK), Text("strTip3"));
    m_tooltip.AddTool(GetDlgItem(IDCANCEL), Text("strTip4"));
    m_tooltip.SetDelayTime(200);
    m_tooltip.Activate(TRUE);
}

void CLoginDlg::FillLanguageList()
{
    if (CAppData::Instance().m_LanguageList.empty()) {
        // No languages: the built-in application data is written beside the
        // program and read again.
        WriteResourceToFile(CAppData::FilePath().c_str(), IDR_APPDATA_XML, L"XML");
        CAppData::Reload();
    }
    CComboBox* box = static_cast<CComboBox*>(GetDlgItem(IDC_LOGIN_LANGUAGE));
    for (const std::wstring& name : CAppData::Instance().m_LanguageList)
        box->AddString(name.c_str());
    int index = GetCurrentLanguageIndex();
    if (index >= 0 && index < box->GetCount())
        box->SetCurSel(index);
}

BOOL CLoginDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tooltip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CLoginDlg::ShowError(const char* key)
{
    AfxShowMessageBox(m_hWnd, Text(key), Text("strMessBox5"), MB_ICONERROR);
}

void CLoginDlg::OnOK()
{
    CString name = ItemText(GetDlgItem(IDC_LOGIN_USER));
    if (name.IsEmpty()) {
        ShowError("strMessBox4");
        return;
    }
    int index = m_users.FindUserByName(name);
    if (index < 0) {
        ShowError("strMessBox6");
        return;
    }
    CString password = ItemText(GetDlgItem(IDC_LOGIN_PASSWORD));
    // The language is taken before the password is compared: a failed
    // attempt still changes it.
    CComboBox* languages = static_cast<CComboBox*>(GetDlgItem(IDC_LOGIN_LANGUAGE));
    int language = languages->GetCurSel();
    if (language < 0) {
        AfxShowMessageBox(m_hWnd, L"Check AppData.xml!", nullptr, MB_OK);
        language = 0;
    }
    SetCurrentLanguageIndex(language);
    CSysConfManager().SetInt(SysConfKeys::CurLang, language);

    const tagUserData& record = *m_users.GetUserAt(index);
    if (UserText(UserPassword(record)) != password) {
        ShowError("strMessBox7");
        return;
    }
    SetCurrentUser(record);
    CSysConfManager().SetString(SysConfKeys::LastUserName, name);
    CString languageName;
    if (language < languages->GetCount())
        languages->GetLBText(language, languageName);
    EndDialog(IDOK);
    languageName.MakeLower();
    // Resources are loaded in the process's UI language (Wine ignores the
    // thread's), so both are set.
    // The default language list names traditional Chinese in simplified
    // characters ("繁体"): both spellings choose its resources, or a
    // traditional run would show its dialogs in simplified Chinese. Chinese
    // chooses its own too, so that switching back from another language
    // does not keep that language's dialogs beside Chinese texts.
    LANGID chosen = 0;
    if (languageName == L"英文" || languageName == L"english")
        chosen = 1033;
    else if (languageName == L"繁體" || languageName == L"繁体")
        chosen = 1028;
    else if (languageName == L"中文")
        chosen = 2052;
    if (chosen) {
        ::SetThreadUILanguage(chosen);
        AfxSetUILanguage(chosen);
    }
}

void CLoginDlg::OnLanguageRadio()
{
    static const UINT radios[] = {IDC_LOGIN_RADIO_CHN, IDC_LOGIN_RADIO_ENG, IDC_LOGIN_RADIO_FANTI};
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(radios[i]))
            CSysConfManager().SetInt(SysConfKeys::CurLang, i);
}

BOOL CLoginDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint covers the whole client area
}

// Bitmap 316 stretched over the client area; false when it cannot be used
// (the caller then fills the gradient).
bool CLoginDlg::DrawBackdrop(HDC hdc, const CRect& client)
{
    HBITMAP backdrop = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_LOGIN_BACKDROP),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (backdrop == nullptr)
        return false;
    BITMAP info{};
    ::GetObjectW(backdrop, sizeof(info), &info);
    HDC memory = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(memory, backdrop);
    ::SetStretchBltMode(hdc, HALFTONE);
    ::SetBrushOrgEx(hdc, 0, 0, nullptr);
    const BOOL drawn = ::StretchBlt(hdc, client.left, client.top, client.Width(), client.Height(), memory, 0, 0,
                                    info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(backdrop);
    return drawn != FALSE;
}

void CLoginDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    const bool backdrop = DrawBackdrop(hdc, client);
    if (StartGdiplus()) {
        Gdiplus::Graphics graphics(hdc);
        if (!backdrop) {
            Gdiplus::LinearGradientBrush back(Gdiplus::Point(client.left, client.top),
                                              Gdiplus::Point(client.right, client.bottom),
                                              Gdiplus::Color(200, 147, 183, 240), Gdiplus::Color(200, 75, 243, 182));
            graphics.FillRectangle(&back, client.left, client.top, client.Width(), client.Height());
        }

        CString family = Text("strFont");
        Gdiplus::FontFamily named(family.GetString());
        std::unique_ptr<Gdiplus::Font> font;
        if (named.GetLastStatus() == Gdiplus::Ok)
            font = std::make_unique<Gdiplus::Font>(&named, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        else  // the face is not installed: the system's sans-serif face
            font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), 12.0f,
                                                   Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush ink(Gdiplus::Color(255, 120, 25, 0));
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        auto label = [&](const char* key, int top, int height) {
            CString text = Text(key);
            Gdiplus::RectF where(10.0f, static_cast<Gdiplus::REAL>(top), 140.0f, static_cast<Gdiplus::REAL>(height));
            graphics.DrawString(text.GetString(), text.GetLength(), font.get(), where, &format, &ink);
        };
        auto placeOf = [&](UINT id) {
            CRect r;
            GetDlgItem(id)->GetWindowRect(&r);
            ScreenToClient(&r);
            return r;
        };
        CRect user = placeOf(IDC_LOGIN_USER), password = placeOf(IDC_LOGIN_PASSWORD);
        CRect edit;  // the account box's edit height, not its drop-down
        ::GetClientRect(GetDlgItem(IDC_LOGIN_USER)->m_hWnd, &edit);
        label("strUser", user.top, edit.bottom);
        label("strPassWord", password.top, password.Height());
        label("strLanguage", password.top + 28, password.Height() + 20);
    }
    ::EndPaint(m_hWnd, &ps);
    // Only a changed text is set again, so a paint never starts another.
    CString title = Text("strMessBox5");
    if (ItemText(GetDlgItem(IDOK)) != title)
        SetDlgItemText(IDOK, title);
    if (ItemText(this) != title)
        SetWindowText(title);
}
