// DlgInputLogo.cpp: the input logo dialog; its upload runs as the read-out's
// logo stage, behind the wait box.
#include "overlays/DlgInputLogo.h"

#include "app/AppData.h"
#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "app/TransferStage.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerOverlay.h"
#include "link/MyTool.h"
#include "overlays/LogoLayout.h"
#include "overlays/ShowImageDlg.h"
#include "platform/core/Conversions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

enum : int {
    kInputList = 1454,
    kShown = 1503,
    kCustom = 1509,
    kEditX = 1504,
    kEditY = 1505,
    kLabelX = 1507,
    kLabelY = 1508,
    kPositionApply = 1519,
    kFirstPosition = 1363,
    kLastPosition = 1371,
    kTransparency = 1506,
    kBackgroundYes = 1401,
    kBackgroundNo = 1402,
    kTypeText = 1399,
    kTypePicture = 1400,
    kChooseFont = 1513,
    kChoosePicture = 1514,
    kPickBackground = 1430,
    kBackgroundColor = 1521,
    kTransparentColor = 1431,
    kFontList = 1516,
    kLogoText = 1517,
    kTextLabel = 1522,
    kSizeLabel = 1547,
};

// Logo record fields (tagInputLogoInfo).
enum : int { kShownField = 0, kTransparencyField = 1, kColorField = 2, kXField = 3, kYField = 4 };

constexpr int kFrameKind = 2;
const wchar_t kCaption[] = L"台标设置";

int LogoBox(HWND owner, LPCWSTR text, UINT type)
{
    return AfxShowMessageBox(owner, text, kCaption, type);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgInputLogo, CDialog)
    ON_LBN_SELCHANGE(kInputList, OnPortChanged)
    ON_BN_CLICKED(kCustom, OnCustomPosition)
    ON_BN_CLICKED(kTypeText, OnLogoType)
    ON_BN_CLICKED(kTypePicture, OnLogoType)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstPosition, kLastPosition, OnPositionButton)
    ON_BN_CLICKED(kPositionApply, OnPositionApply)
    ON_BN_CLICKED(kShown, OnShownClicked)
    ON_CBN_SELCHANGE(kTransparency, OnTransparencyChanged)
    ON_BN_CLICKED(kBackgroundYes, OnTransparentBackground)
    ON_BN_CLICKED(kBackgroundNo, OnTransparentBackground)
    ON_BN_CLICKED(kChooseFont, OnChooseFont)
    ON_BN_CLICKED(kChoosePicture, OnChoosePicture)
    ON_BN_CLICKED(kPickBackground, OnPickBackground)
END_MESSAGE_MAP()

CDlgInputLogo::CDlgInputLogo(CWnd* pParent) : CDialog(IDD, pParent)
{
    CSysConfManager conf;
    m_strFaceName = conf.GetLogoSubtitleFontType();
    m_nPointSize = conf.GetLogoSubtitleFontSize();
}

CDlgInputLogo::~CDlgInputLogo()
{
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

// ---- Opening ---------------------------------------------------------------

BOOL CDlgInputLogo::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int k = 0; k < 9; ++k) {
        m_positionButtons[k].SubclassDlgItem(kFirstPosition + k, this);
        m_positionButtons[k].SetTheme(0);
    }
    m_backgroundColor.SubclassDlgItem(kBackgroundColor, this);
    m_transparentColor.SubclassDlgItem(kTransparentColor, this);
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    if (icon)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

    FillInputList();
    HWND transparency = ::GetDlgItem(m_hWnd, kTransparency);
    const bool english = PRIMARYLANGID(LANGIDFROMLCID(::GetThreadLocale())) == LANG_ENGLISH;
    const CString texts[3] = {
        english ? CString(L"nontransparent") : GetLanguageText("Subtitle", "strOpaque"),
        english ? CString(L"translucent") : GetLanguageText("Subtitle", "strTranslucent"),
        english ? CString(L"transparent") : GetLanguageText("Subtitle", "strTransparent"),
    };
    for (const CString& text : texts)
        ::SendMessageW(transparency, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
    m_backgroundColor.EnableOtherButton(L"Other");
    m_transparentColor.EnableOtherButton(L"Other");
    CheckDlgButton(kTypeText, BST_CHECKED);
    ShowPortSettings();

    CAppData& data = CAppData::Instance();
    SetDlgItemText(kLogoText, data.m_InputLogoTextContent.c_str());
    m_backgroundColor.SetColor(static_cast<COLORREF>(CSysConfManager().GetLogoSubtitleColor()));
    m_logFont = data.m_InputLogo;
    // The hidden font list keeps the system's font families, unused.
    HDC screen = ::GetDC(m_hWnd);
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(
        screen, &any,
        [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
            HWND box = reinterpret_cast<HWND>(list);
            if (::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(font->lfFaceName)) == CB_ERR)
                ::SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
            return 1;
        },
        reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, kFontList)), 0);
    ::ReleaseDC(m_hWnd, screen);
    return TRUE;
}

void CDlgInputLogo::FillInputList()
{
    CInputManager* inputs = GetInputManager();
    HWND list = ::GetDlgItem(m_hWnd, kInputList);
    const int count = inputs->GetCount();
    for (int i = 0; i < count; ++i) {
        if (!inputs->GetLogoSupported(i))
            continue;
        CString name;
        inputs->CopyPortName(i, name, TRUE);
        int entry = static_cast<int>(
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(name))));
        m_listToPort[entry] = i;
        m_listToRounding[entry] = inputs->GetSignalType(i, TRUE) == 0;
    }
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
}

int CDlgInputLogo::SelectedPort() const
{
    int entry = static_cast<int>(::SendDlgItemMessageW(m_hWnd, kInputList, LB_GETCURSEL, 0, 0));
    auto found = m_listToPort.find(entry);
    return found == m_listToPort.end() ? -1 : found->second;
}

bool CDlgInputLogo::SelectedRounding() const
{
    int entry = static_cast<int>(::SendDlgItemMessageW(m_hWnd, kInputList, LB_GETCURSEL, 0, 0));
    auto found = m_listToRounding.find(entry);
    return found != m_listToRounding.end() && found->second;
}

UINT CDlgInputLogo::PortNumber(int port) const
{
    return static_cast<UINT>(GetInputManager()->GetPortNumber(port));
}

void CDlgInputLogo::ShowPortSettings()
{
    int port = SelectedPort();
    if (port < 0)
        return;
    int32_t info[kLogoParameterCount] = {};
    if (!GetInputManager()->CopyInputLogoInfo(port, info))
        return;
    CheckDlgButton(kShown, info[kShownField] == 1 ? BST_CHECKED : BST_UNCHECKED);
    const bool custom = info[kXField] != -1;
    CheckDlgButton(kCustom, custom ? BST_CHECKED : BST_UNCHECKED);
    ShowCustomControls(custom);
    if (custom) {
        SetDlgItemInt(kEditX, static_cast<UINT>(info[kXField]), TRUE);
        SetDlgItemInt(kEditY, static_cast<UINT>(info[kYField]), TRUE);
    } else {
        HighlightPosition(info[kYField]);
        SetDlgItemInt(kEditX, 0, TRUE);
        SetDlgItemInt(kEditY, 0, TRUE);
    }
    SendDlgItemMessage(kTransparency, CB_SETCURSEL, static_cast<WPARAM>(info[kTransparencyField]), 0);
    const bool text = m_nLogoType == 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kChooseFont), text);
    ::ShowWindow(::GetDlgItem(m_hWnd, kChooseFont), text ? SW_SHOW : SW_HIDE);
    const bool transparent = info[kColorField] == 0;
    CheckDlgButton(kBackgroundYes, transparent ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kBackgroundNo, transparent ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgInputLogo::ShowCustomControls(bool custom)
{
    for (int id : {kLabelX, kLabelY, kEditX, kEditY})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), custom ? SW_SHOW : SW_HIDE);
    for (int id = kFirstPosition; id <= kLastPosition; ++id)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), custom ? SW_HIDE : SW_SHOW);
}

void CDlgInputLogo::HighlightPosition(int position)
{
    m_nHighlighted = position >= 1 && position <= 9 ? position : 0;
    for (int k = 0; k < 9; ++k)
        m_positionButtons[k].SetTheme(k + 1 == m_nHighlighted ? 2 : 0);
}

// ---- Immediate settings --------------------------------------------------------

void CDlgInputLogo::OnPortChanged()
{
    ShowPortSettings();
}

void CDlgInputLogo::OnCustomPosition()
{
    ShowCustomControls(IsDlgButtonChecked(kCustom) == BST_CHECKED);
}

int CDlgInputLogo::LogoType() const
{
    return IsDlgButtonChecked(kTypePicture) == BST_CHECKED ? 1 : 0;
}

void CDlgInputLogo::OnLogoType()
{
    m_nLogoType = LogoType();
    const bool text = m_nLogoType == 0;
    auto show = [this](int id, bool on) {
        ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
        ::ShowWindow(::GetDlgItem(m_hWnd, id), on ? SW_SHOW : SW_HIDE);
    };
    show(kChooseFont, text);
    show(kChoosePicture, !text);
    ::EnableWindow(::GetDlgItem(m_hWnd, kTextLabel), text);
    ::EnableWindow(::GetDlgItem(m_hWnd, kLogoText), text);
    ::ShowWindow(::GetDlgItem(m_hWnd, kPickBackground), text ? SW_HIDE : SW_SHOW);
}

void CDlgInputLogo::OnPositionButton(UINT id)
{
    m_nPosition = static_cast<int>(id) - kFirstPosition + 1;
    HighlightPosition(m_nPosition);
    OnPositionApply();
}

void CDlgInputLogo::UpdateInfo(int port, int field, int value)
{
    CInputManager* inputs = GetInputManager();
    auto hold = inputs->LockList();
    int32_t info[kLogoParameterCount] = {};
    if (!inputs->CopyInputLogoInfo(port, info))
        return;
    info[field] = value;
    inputs->SetInputLogoInfo(port, info);
}

void CDlgInputLogo::OnPositionApply()
{
    int port = SelectedPort();
    if (port < 0)
        return;
    int x = -1, y = m_nPosition;
    if (IsDlgButtonChecked(kCustom) == BST_CHECKED) {
        x = static_cast<int>(GetDlgItemInt(kEditX, nullptr, TRUE));
        y = static_cast<int>(GetDlgItemInt(kEditY, nullptr, TRUE));
    }
    if (GetOverlayCommandSet()->SetLogoPosition(PortNumber(port), kFrameKind, x, y) != 0) {
        LogoBox(m_hWnd, L"设置台标位置失败！", MB_ICONEXCLAMATION);
        return;
    }
    UpdateInfo(port, kXField, x);
    UpdateInfo(port, kYField, y);
}

void CDlgInputLogo::OnShownClicked()
{
    int port = SelectedPort();
    if (port < 0)
        return;
    int shown = IsDlgButtonChecked(kShown) == BST_CHECKED ? 1 : 0;
    if (GetOverlayCommandSet()->SetLogoEnable(PortNumber(port), kFrameKind, shown) != 0) {
        LogoBox(m_hWnd, L"设置台标使能失败！", MB_ICONEXCLAMATION);
        return;
    }
    UpdateInfo(port, kShownField, shown);
}

void CDlgInputLogo::OnTransparencyChanged()
{
    int port = SelectedPort();
    if (port < 0)
        return;
    int index = static_cast<int>(SendDlgItemMessage(kTransparency, CB_GETCURSEL, 0, 0));
    if (GetOverlayCommandSet()->SetLogoTransparency(PortNumber(port), kFrameKind, index) != 0) {
        LogoBox(m_hWnd, L"设置台标透明度失败！", MB_ICONEXCLAMATION);
        return;
    }
    UpdateInfo(port, kTransparencyField, index);
}

void CDlgInputLogo::OnTransparentBackground()
{
    int port = SelectedPort();
    if (port < 0)
        return;
    int value = IsDlgButtonChecked(kBackgroundYes) == BST_CHECKED ? 0 : -1;
    GetOverlayCommandSet()->SetLogoBackground(PortNumber(port), value);
}

// ---- Font, picture and background colour ------------------------------------------

void CDlgInputLogo::OnChooseFont()
{
    CAppData& data = CAppData::Instance();
    LOGFONT start = data.m_InputLogo;
    CFontDialog dialog(&start, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
    dialog.m_cf.rgbColors = static_cast<COLORREF>(data.m_InputColor);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetCurrentFont(&m_logFont);
    data.m_InputLogo = m_logFont;
    data.m_InputColor = static_cast<int>(dialog.GetColor());
    m_textColor = dialog.GetColor();
    m_nPointSize = dialog.GetSize() / 10;
    m_strFaceName = dialog.GetFaceName();
    CSysConfManager conf;
    conf.SetLogoSubtitleFontSize(m_nPointSize);
    conf.SetLogoSubtitleFontType(m_strFaceName);
}

void CDlgInputLogo::OnChoosePicture()
{
    CString path;
    if (m_chooseFileName) {
        if (!m_chooseFileName(path))
            return;
    } else {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"所有文件(*.*)|*.*||", this);
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }
    LoadPicture(path);
}

bool CDlgInputLogo::LoadPicture(const CString& path)
{
    m_strPicturePath = path;
    FreeBuffer();
    m_bHasBuffer = true;  // a picture that does not load leaves 0 x 0
    CImage image;
    if (FAILED(image.Load(path)) || image.IsNull())
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    m_backgroundColor.SetColor(image.GetPixel(0, 0));
    // A picture the device cannot take keeps only its size, which Apply
    // refuses: no buffer is sized from it.
    if (logo::CheckBox(logo::RoundUp16(width), height) != logo::BoxCheck::Fits) {
        m_nBufferWidth = logo::RoundUp16(width);
        m_nBufferHeight = height;
        return true;
    }
    CapturePixels(static_cast<HBITMAP>(image), width, height);
    return true;
}

void CDlgInputLogo::CapturePixels(HBITMAP bitmap, int width, int height)
{
    FreeBuffer();
    m_bHasBuffer = true;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    int rows = pixels.empty() ? 0 : ::GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (rows != height)
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFu);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    m_pixels = logo::PackPixels(pixels.data(), width, height);
    m_nBufferWidth = logo::RoundUp16(width);
    m_nBufferHeight = height;
}

void CDlgInputLogo::FreeBuffer()
{
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_bHasBuffer = false;
    m_nBufferWidth = 0;
    m_nBufferHeight = 0;
}

void CDlgInputLogo::OnPickBackground()
{
    if (m_strPicturePath.IsEmpty()) {
        AfxMessageBox(L"no select image!");
        return;
    }
    CShowImageDlg view(this);
    view.SetDialogStringMember(m_strPicturePath);
    if (view.DoModal() != IDOK)
        return;
    m_backgroundColor.SetColor(CMyTool::Instance().GetImagePixel(m_strPicturePath, view.m_nX, view.m_nY));
}

// ---- Apply ---------------------------------------------------------------------

void CDlgInputLogo::OnOK()
{
    OnApply();
}

bool CDlgInputLogo::RenderTextLogo(const CString& text, bool rounding, int& contentWidth, int& contentHeight)
{
    if (m_logFont.lfFaceName[0] == 0 || !(m_hFont = ::CreateFontIndirectW(&m_logFont))) {
        LogoBox(m_hWnd, L"请先选择字体!", MB_ICONERROR);
        return false;
    }
    if (text.IsEmpty()) {
        ::DeleteObject(m_hFont);
        m_hFont = nullptr;
        LogoBox(m_hWnd, L"请先输入文本!", MB_ICONERROR);
        return false;
    }
    HDC dialogDC = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(dialogDC);
    HGDIOBJ oldFont = ::SelectObject(memory, m_hFont);
    std::vector<std::wstring> lines = logo::SplitLines(std::wstring(static_cast<LPCWSTR>(text)));
    int widest = -1, lineHeight = 0;  // of equally wide lines the first counts
    for (const std::wstring& line : lines) {
        SIZE extent{};
        ::GetTextExtentPoint32W(memory, line.c_str(), static_cast<int>(line.size()), &extent);
        double trailing = 0;
        if (!line.empty()) {
            ABCFLOAT abc{};
            if (::GetCharABCWidthsFloatW(memory, line.back(), line.back(), &abc))
                trailing = abc.abcfC;
        }
        int width = logo::LineWidth(extent.cx, trailing, line.empty());
        if (width > widest) {
            widest = width;
            lineHeight = extent.cy;
        }
    }
    const int textWidth = std::max(widest, 0);
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    const int boxWidth = logo::TextBoxSide(textWidth, rounding);
    const int boxHeight = logo::TextBoxSide(textHeight, rounding);
    auto cleanUp = [&]() {
        ::SelectObject(memory, oldFont);
        ::DeleteDC(memory);
        ::ReleaseDC(m_hWnd, dialogDC);
        ::DeleteObject(m_hFont);
        m_hFont = nullptr;
    };
    logo::BoxCheck check = logo::CheckBox(boxWidth, boxHeight);
    if (check != logo::BoxCheck::Fits) {
        cleanUp();
        AfxMessageBox(check == logo::BoxCheck::TooWide ? L"宽度太大！" : L"高度太大！");
        return false;
    }
    HBITMAP bitmap = ::CreateCompatibleBitmap(dialogDC, boxWidth, boxHeight);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    const COLORREF background = m_backgroundColor.GetColor();
    HBRUSH brush = ::CreateSolidBrush(background);
    RECT box{0, 0, boxWidth, boxHeight};
    ::FillRect(memory, &box, brush);
    ::DeleteObject(brush);
    ::SetBkColor(memory, background);
    ::SetTextColor(memory, m_textColor);
    for (size_t j = 0; j < lines.size(); ++j)
        ::TextOutW(memory, 0, static_cast<int>(j) * lineHeight, lines[j].c_str(), static_cast<int>(lines[j].size()));
    ::SelectObject(memory, oldBitmap);

    CString size;
    size.Format(L"宽:%d, 高:%d", boxWidth, boxHeight);
    SetDlgItemText(kSizeLabel, size);
    CapturePixels(bitmap, boxWidth, boxHeight);

    // The rendered logo is kept beside the device's files; a failed save is
    // not reported.
    std::vector<uint32_t> rgb(static_cast<size_t>(boxWidth) * boxHeight);
    for (size_t i = 0; i < rgb.size(); ++i) {
        const uint8_t* p = m_pixels.data() + i * 3;
        rgb[i] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    std::vector<uint8_t> file = logo::BitmapFile(rgb.data(), boxWidth, boxHeight);
    CString path = GetDeviceInfoFolder() + GetCurrentDeviceName() + L"\\LastInputLogoText.bmp";
    if (FILE* out = _wfopen(path, L"wb")) {
        fwrite(file.data(), 1, file.size(), out);
        fclose(out);
    }
    ::DeleteObject(bitmap);
    cleanUp();
    contentWidth = textWidth;
    contentHeight = textHeight;
    return true;
}

void CDlgInputLogo::EndBusy()
{
    FreeBuffer();
}

void CDlgInputLogo::OnApply()
{
    CString text;
    GetDlgItemText(kLogoText, text);
    CSysConfManager conf;
    conf.SetLogoSubtitleText(text);
    CAppData::Instance().m_InputLogoTextContent = static_cast<LPCWSTR>(text);
    conf.SetLogoSubtitleColor(static_cast<int>(m_backgroundColor.GetColor()));

    const int port = SelectedPort();
    if (port < 0)
        return;
    const bool rounding = SelectedRounding();
    const bool transparent = IsDlgButtonChecked(kBackgroundYes) == BST_CHECKED;
    UpdateInfo(port, kColorField, transparent ? 0 : -1);

    m_nLogoType = LogoType();
    GetDlgItemText(kLogoText, m_strText);
    int contentWidth = 0, contentHeight = 0;
    if (m_nLogoType == 0 && !RenderTextLogo(m_strText, rounding, contentWidth, contentHeight))
        return;
    if (!m_bHasBuffer) {
        LogoBox(m_hWnd, L"请先输入图片或文本!", MB_ICONERROR);
        return;
    }
    const int boxWidth = logo::BufferBoxSide(m_nBufferWidth, rounding);
    const int boxHeight = logo::BufferBoxSide(m_nBufferHeight, rounding);
    logo::BoxCheck check = logo::CheckBox(boxWidth, boxHeight);
    if (check != logo::BoxCheck::Fits) {
        AfxMessageBox(check == logo::BoxCheck::TooWide ? L"宽度太大！" : L"高度太大！");
        return;
    }
    if (m_nLogoType == 1) {
        contentWidth = boxWidth;
        contentHeight = boxHeight;
    }

    const UINT number = PortNumber(port);
    const uint32_t deviceColor = logo::ToDeviceColor(m_backgroundColor.GetColor());
    const int background = transparent ? 0 : -1;
    const int width = m_nBufferWidth, height = m_nBufferHeight;
    const std::vector<uint8_t> pixels = std::move(m_pixels);
    EndBusy();
    // The upload (2,048 frames for 512 x 512) runs behind the wait box, off
    // this thread; the boxes of its outcome come after the box has closed.
    enum class Outcome { Sent, UploadFailed, SizeFailed } outcome = Outcome::Sent;
    RunTransferStage(kStageLogoUpload, m_hWnd, [&] {
        COverlayCommandSet* link = GetOverlayCommandSet();
        link->SetLogoBox(number, boxWidth, boxHeight, contentWidth, contentHeight, deviceColor);
        link->SetLogoBackground(number, background);
        if (link->UploadLogo(number, kFrameKind, pixels.data(), static_cast<int>(pixels.size())) != 0)
            outcome = Outcome::UploadFailed;
        else if (link->SetLogoSize(number, kFrameKind, width, height) != 0)
            outcome = Outcome::SizeFailed;
    });
    if (outcome == Outcome::UploadFailed) {
        LogoBox(m_hWnd, L"设置台标数据失败!", MB_ICONERROR);
        return;
    }
    if (outcome == Outcome::SizeFailed) {
        LogoBox(m_hWnd, L"设置台标大小失败!", MB_ICONERROR);
        return;
    }
    LogoBox(m_hWnd, L"设置台标成功!", MB_OK);
}

INT_PTR OpenInputLogoDialog(CWnd* pParent)
{
    CInputManager* inputs = GetInputManager();
    bool any = false;
    for (int i = 0, count = inputs->GetCount(); i < count && !any; ++i)
        any = inputs->GetLogoSupported(i) != 0;
    if (!any) {
        AfxMessageBox(static_cast<UINT>(109));
        return -1;
    }
    CDlgInputLogo dialog(pParent);
    return dialog.DoModal();
}
