// AuxData.cpp: the system fonts, cursors, colours and metrics cache (see
// AuxData.h).
#include "toolkit/drawing/AuxData.h"

#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/KitResourceIds.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceManager.h"

CKitAuxData& AFXAPI CKitAuxData::Instance()
{
    // Built by the first call, which runs all the loading steps in the constructor, so the colour
    // and resource managers must be usable by then.
    static CKitAuxData s_instance;
    return s_instance;
}

CKitAuxData::CKitAuxData()
    : m_hcurDragMove(nullptr), m_hcurDragCopy(nullptr), m_hcurDragNone(nullptr), m_hcurHand(nullptr),
      m_hcurVSplitBar(nullptr), m_hcurHSplitBar(nullptr), m_hcurMove(nullptr)
{
    bWin95 = IsWindows95();
    bWin98 = IsWindows98();
    bWinNT4 = IsWindowsNT4();
    bWin2K = IsWindows2000();
    bWinXP = IsWindowsXP();
    nComCtlVersion = CKitModuleHandle::GetComCtlVersion();
    UpdateSysColors();
    UpdateSysMetrics();
    LoadSysCursors();
    LoadSysFonts();
}

// Only the fonts are deleted here; the cursor handles are left as they are.
CKitAuxData::~CKitAuxData()
{
    for (CFont* f : {&font, &fontBold, &fontULine, &fontVert, &fontVertBold, &fontIconTitle, &fontIconTitleBold,
             &fontMarlettIcon, &fontStatus, &fontSmCaption})
        f->DeleteObject();
}

void CKitAuxData::UpdateSysColors()
{
    // The place in this table is the slot in m_colors: slot 0 takes colour 15, slot 19 takes
    // colour 19. Reordering it changes what users of the slots get.
    static const int s_indexes[20] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19};
    CKitColorManager* cm = CKitColorManager::Instance();
    cm->RefreshColors();
    for (int i = 0; i < 20; ++i)
        m_colors[i] = cm->GetColor(s_indexes[i]);
    // The upper half is a plain run: slot 20 takes colour 30 and slot 39 takes colour 49.
    for (int i = 0; i < 20; ++i)
        m_colors[20 + i] = cm->GetColor(30 + i);
}

void CKitAuxData::UpdateSysMetrics()
{
    cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
    cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
    // Fixed values, unlike the other metrics here, so they do not follow the system settings.
    cxSize = 18;
    cySize = 18;
    cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
    cyMenuItem = ::GetSystemMetrics(SM_CYMENU);
}

void CKitAuxData::LoadSysCursors()
{
    CKitResourceManager* rm = CKitResourceManager::Instance();
    // Loaded in this order; the first that fails leaves it and the rest null.
    if ((m_hcurDragNone = rm->LoadCursor(KIT_IDC_DRAGNONE)) == nullptr)
        return;
    if ((m_hcurDragMove = rm->LoadCursor(KIT_IDC_DRAGMOVE)) == nullptr)
        return;
    if ((m_hcurDragCopy = rm->LoadCursor(KIT_IDC_DRAGCOPY)) == nullptr)
        return;
    // The system's hand is preferred; the toolkit's resource is loaded only when the system has
    // none, and loading stops only if both fail.
    m_hcurHand = ::LoadCursorW(nullptr, IDC_HAND);
    if (m_hcurHand == nullptr && (m_hcurHand = rm->LoadCursor(KIT_IDC_HAND)) == nullptr)
        return;
    if ((m_hcurHSplitBar = rm->LoadCursor(KIT_IDC_HSPLITBAR)) == nullptr)
        return;
    if ((m_hcurVSplitBar = rm->LoadCursor(KIT_IDC_VSPLITBAR)) == nullptr)
        return;
    m_hcurMove = ::LoadCursorW(nullptr, IDC_SIZEALL);
}

// -1, or 0xFF for the underline, keeps the source's value, which leaves 0 free as a real setting,
// such as underline off. The changes go to a copy, so one source can serve several fonts.
BOOL CKitAuxData::CreateFont(CFont& target, const LOGFONT& source, LONG nWeight, BYTE bUnderline, LONG nOrientation,
    LONG nEscapement)
{
    struct {
        LOGFONT lf;
        DWORD extra;
    } copy = {source, 0};
    if (nWeight != -1)
        copy.lf.lfWeight = nWeight;
    if (bUnderline != 0xFF)
        copy.lf.lfUnderline = bUnderline;
    if (nOrientation != -1)
        copy.lf.lfOrientation = nOrientation;
    if (nEscapement != -1)
        copy.lf.lfEscapement = nEscapement;
    return target.CreateFontIndirect(&copy.lf);
}

CString AFXAPI CKitAuxData::VerticalFace(LPCWSTR lpszMenuFace)
{
    // Tahoma is kept whether or not Arial exists. Any other face, compared without regard to case,
    // gives way to Arial when that is installed and is otherwise returned unchanged.
    if (_wcsicmp(lpszMenuFace, L"Tahoma") != 0 && FontExists(L"Arial"))
        return CString(L"Arial");
    return CString(lpszMenuFace);
}

void CKitAuxData::LoadSysFonts()
{
    CFont* fonts[] = {&font, &fontBold, &fontULine, &fontVert, &fontVertBold, &fontIconTitle, &fontIconTitleBold,
        &fontMarlettIcon, &fontStatus, &fontSmCaption};
    // All fonts are released before any is created, so each CFont is empty when its new font
    // arrives. After a failure below, the fonts not yet created stay empty instead of keeping old
    // settings.
    for (CFont* f : fonts)
        f->DeleteObject();
    NONCLIENTMETRICSW ncm = {};
    // Windows versions before Vista refuse a size that includes that field, so the smaller one
    // works on old and new systems.
    ncm.cbSize = 500;  // the structure without the padded-border field
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
    LOGFONT base = ncm.lfMenuFont;
    // This character set reaches the normal, bold, underlined and vertical fonts; the icon title,
    // status and small caption fonts keep the one the system reports.
    base.lfCharSet = CKitResourceManager::Instance()->GetFontCharset();
    if (!CreateFont(font, base) || !CreateFont(fontBold, base, FW_BOLD) || !CreateFont(fontULine, base, -1, 1))
        return;
    LOGFONT vertical = base;
    CString face = VerticalFace(ncm.lfMenuFont.lfFaceName);
    wcsncpy(vertical.lfFaceName, face, LF_FACESIZE - 1);
    // Angles are in tenths of a degree, orientation first: 900 is 90 degrees, and the escapement
    // of 2700 runs the text line downwards. -1 and 0xFF keep the menu font's weight and underline.
    if (!CreateFont(fontVert, vertical, -1, 0xFF, 900, 2700)
        || !CreateFont(fontVertBold, vertical, FW_BOLD, 0xFF, 900, 2700))
        return;
    LOGFONT iconTitle = {};
    GetIconTitleLogFont(&iconTitle);
    if (!CreateFont(fontIconTitle, iconTitle) || !CreateFont(fontIconTitleBold, iconTitle, FW_BOLD))
        return;
    if (!CreateFont(fontStatus, ncm.lfStatusFont) || !CreateFont(fontSmCaption, ncm.lfSmCaptionFont))
        return;
    LOGFONT marlett = {};
    // Taking the icon title's height lets the Marlett symbols scale with that font. This needs
    // iconTitle filled in above, and the remaining fields stay zero for the system defaults.
    marlett.lfHeight = iconTitle.lfHeight;
    marlett.lfCharSet = DEFAULT_CHARSET;
    wcscpy(marlett.lfFaceName, L"Marlett");
    fontMarlettIcon.CreateFontIndirect(&marlett);
}
