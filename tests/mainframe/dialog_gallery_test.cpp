// The gallery of every dialog template of the program, opened through its own
// dialog class against the emulator in English, simplified and traditional
// Chinese: each must lie whole in its client area (no control outside it, no
// two overlapping, no text wider than its control) and show only texts of
// its language; a screenshot of each is saved for a person to look at.
#include "admin/BackupRestoreDlg.h"
#include "admin/LoginDlg.h"
#include "admin/UserDlg.h"
#include "controls/RenameDlg.h"
#include "controls/WaittingMsg.h"
#include "device/DlgDeviceInfoList.h"
#include "device/MachinePanelDlg.h"
#include "device/Timing.h"
#include "external/DlgShellMode.h"
#include "external/ThirdPartyDeviceDlg.h"
#include "connect/ConnectConfigDlg.h"
#include "link/DlgConnectNotice.h"
#include "mainframe/AboutDlg.h"
#include "mainframe/FrameDialogs.h"
#include "media/CameraListDlg.h"
#include "media/DlgRtspUrl.h"
#include "media/NetCameraDlg.h"
#include "preview/DlgEchoMainWnd.h"
#include "preview/DlgRecordSet.h"
#include "preview/PreviewDlg.h"
#include "overlays/DlgInputLogo.h"
#include "overlays/ShowImageDlg.h"
#include "porttree/PortHelpText.h"
#include "ports/ColorParamDlg.h"
#include "ports/Dlg3DSync.h"
#include "ports/DlgIpCardSet.h"
#include "ports/InCutDlg.h"
#include "ports/InputConfigDlg.h"
#include "ports/OnOffScreenSet.h"
#include "ports/OutputConfigDlg.h"
#include "ports/PortResetDlg.h"
#include "ports/ResolutionEditDlg.h"
#include "ports/SourcePropertyDlg.h"
#include "ports/SyncPickers.h"
#include "ports/TestPatternDlg.h"
#include "ports/VolumeSetDlg.h"
#include "scenes/DlgSceneLoopAll.h"
#include "scenes/PlanPro.h"
#include "scenes/SceneLoopDlg.h"
#include "scenes/SceneManagerDlg.h"
#include "scenes/SystemPlanDialog.h"
#include "scenes/SystemPlanSetDialog.h"
#include "tests/support/layout_check.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DialogSynSet.h"
#include "wall/DlgActiveAreaSet.h"
#include "wall/DlgBlendSet.h"
#include "wall/DlgWndSnapSet.h"
#include "wall/ScreenWallSetDlg.h"
#include "wall/SpliceSettingDlg.h"
#include "wall/WallFlagTable.h"
#include "wall/WndProperty.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct GalleryContext {
    CDrawWndPage* page;
    tagSpliceModel* layout;
    int* wallFlags;
    CWnd* host;  // the parent of child templates
};

struct GalleryEntry {
    UINT templateId;
    const char* name;
    std::function<CDialog*(GalleryContext&)> make;
    bool child = false;         // a child template: it opens inside a host window
    bool deletesItself = false; // the class deletes itself once its window is gone
};

// Templates that are not opened on their own: pages that their dialog
// creates inside itself (the gallery checks they appear there), and test beds.
struct CoveredTemplate {
    UINT templateId;
    UINT shownInside;  // 0: not a dialog of the program
};
const CoveredTemplate kCovered[] = {
    {499, 498},    // the 3D sync port page, in the 3D sync dialog
    {452, 447},    // the record page, in the record settings
    {39000, 0},    // the child-dialog scroll rule's test bed
};

const GalleryEntry kGallery[] = {
    {100, "about", [](GalleryContext&) -> CDialog* { return new CAboutDlg; }},
    {351, "connect_config", [](GalleryContext&) -> CDialog* { return new CConnectConfigDlg; }},
    {462, "connect_notice", [](GalleryContext&) -> CDialog* { return new CDlgConnectNotice; }},
    {376, "waiting_message", [](GalleryContext&) -> CDialog* { return new CWaittingMsg; }},
    {355, "rename", [](GalleryContext&) -> CDialog* { return new CRenameDlg(L"Scene 1"); }},
    {582, "device_info_list", [](GalleryContext&) -> CDialog* { return new CDlgDeviceInfoList; }},
    {361, "machine_panel", [](GalleryContext&) -> CDialog* { return new CMachinePanelDlg; }},
    {505, "shell_mode", [](GalleryContext&) -> CDialog* { return new CDlgShellMode; }},
    {566, "show_image", [](GalleryContext&) -> CDialog* { return new CShowImageDlg; }},
    {515, "input_logo", [](GalleryContext&) -> CDialog* { return new CDlgInputLogo; }},
    {490, "timer_set", [](GalleryContext&) -> CDialog* { return new CDlgTimerSet; }},
    {585, "matrix_output_name", [](GalleryContext&) -> CDialog* { return new CMatrixOutputNewNameDlg; }},
    {525, "net_camera", [](GalleryContext&) -> CDialog* { return new CNetCameraDlg; }},
    {526, "camera_list", [](GalleryContext&) -> CDialog* { return new CCameraListDlg; }},
    {463, "rtsp_url", [](GalleryContext&) -> CDialog* { return new CDlgRtspUrl; }},
    {465, "rtsp_password",
     [](GalleryContext&) -> CDialog* { return new CDlgInputPassWordAndUserName(1, L"rtsp://127.0.0.1/main"); }},
    {408, "screen_power", [](GalleryContext&) -> CDialog* { return new COnOffScreenSet; }},
    {464, "ip_card", [](GalleryContext&) -> CDialog* { return new CDlgIpCardSet; }},
    {498, "3d_sync", [](GalleryContext&) -> CDialog* { return new CDlg3DSync; }},
    {519, "system_plan", [](GalleryContext&) -> CDialog* { return new CSystemPlanDialog; }, true},
    {520, "system_plan_set", [](GalleryContext&) -> CDialog* { return new CSystemPlanSetDialog; }},
    {521, "plan_properties", [](GalleryContext&) -> CDialog* { return new CPlanPro; }},
    {523, "third_party_device", [](GalleryContext&) -> CDialog* { return new CThirdPartyDeviceDlg; }},
    {352, "input_config", [](GalleryContext&) -> CDialog* { return new CInputConfigDlg; }},
    {352, "output_config", [](GalleryContext&) -> CDialog* { return new COutputConfigDlg; }},
    {407, "port_reset", [](GalleryContext&) -> CDialog* { return new CPortReSetDlg; }},
    {404, "input_cut", [](GalleryContext&) -> CDialog* { return new CInCutDlg; }},
    {529, "colour_parameters", [](GalleryContext&) -> CDialog* { return new CColorParamDlg(1); }},
    {356, "source_property", [](GalleryContext&) -> CDialog* { return new CSourcePropertyDlg; }},
    {353, "test_pattern", [](GalleryContext&) -> CDialog* { return new CTestPatternDlg; }},
    {392, "port_help_text", [](GalleryContext&) -> CDialog* { return new CPortHelpText(1, 0, 1, nullptr); }},
    {446, "preview_pane", [](GalleryContext&) -> CDialog* { return new CPreviewDlg; }, true},
    {447, "record_set", [](GalleryContext&) -> CDialog* { return new CDlgRecordSet(1); }},
    {448, "single_signal", [](GalleryContext&) -> CDialog* { return new CDlgSignalShow(nullptr, 1, 1, 0, 0); }},
    {449, "echo", [](GalleryContext&) -> CDialog* { return new CDlgEchoMainWnd(0, 0, 800, 450); }},
    {445, "preview_tile", [](GalleryContext& c) -> CDialog* { return new CPreviewChildDlg(c.host, 0, 0); }, true},
    {450, "echo_tile", [](GalleryContext&) -> CDialog* { return new CDlgEchoChild(nullptr, 0, 0, 0); }, true},
    {451, "echo_set", [](GalleryContext&) -> CDialog* { return new CDlgEchoSet; }},
    {350, "scene_manager", [](GalleryContext&) -> CDialog* { return new CSceneManagerDlg(0); }},
    {358, "scene_loop", [](GalleryContext&) -> CDialog* { return new CSceneLoopDlg; }},
    {436, "scene_loop_all", [](GalleryContext&) -> CDialog* { return new CDlgSceneLoopAll; }},
    {359, "login", [](GalleryContext&) -> CDialog* { return new CLoginDlg; }},
    {377, "user_admin", [](GalleryContext&) -> CDialog* { return new CUserDlg; }},
    {378, "backup_restore", [](GalleryContext&) -> CDialog* { return new CBackupAndRestoreDlg; }},
    {574, "volume", [](GalleryContext&) -> CDialog* { return new CVolumeSetDlg("1Y"); }},
    {518, "video_processing", [](GalleryContext&) -> CDialog* { return new CVideoProDlg; }},
    {362, "splice_settings",
     [](GalleryContext& c) -> CDialog* { return new CSpliceSettingDlg(c.layout, c.page, nullptr); }},
    {459, "screen_wall_settings",
     [](GalleryContext& c) -> CDialog* { return new CScreenWallSetDlg(*c.layout, c.page, nullptr); }, false, true},
    {367, "window_properties", [](GalleryContext& c) -> CDialog* { return new CWndProperty(c.page, *c.layout); }},
    {497, "blend_mapping", [](GalleryContext&) -> CDialog* { return new CDlgBlendSet; }},
    {354, "resolution_edit",
     [](GalleryContext&) -> CDialog* { return new CResolutionEditDlg(FindStandardTiming(1920, 1080, 60), 0); }},
    {422, "active_area", [](GalleryContext& c) -> CDialog* { return new CDlgActiveAreaSet(nullptr, c.page); }},
    {556, "sync_set", [](GalleryContext&) -> CDialog* { return new CDialogSynSet; }},
    {435, "sync_input", [](GalleryContext&) -> CDialog* { return new CDlgSyncInput(nullptr); }},
    {494, "sync_to_backboard", [](GalleryContext&) -> CDialog* { return new CDlgSyncToBackBoard(nullptr); }},
    {495, "window_snap", [](GalleryContext&) -> CDialog* { return new CDlgWndSnapSet; }},
    {421, "wall_power", [](GalleryContext& c) -> CDialog* { return new COpenCloseWallSetDlg(nullptr, c.wallFlags); }},
};

// Texts the program shows in one language whatever the language in use:
// the blend mapping's row labels, the camera lists' column titles and
// address field, the third-party device grid's port column, the preview
// pane's paging buttons, the address-scan button, the build text and the
// plan grid's delay column.
struct FixedText {
    UINT templateId;
    const wchar_t* text;  // the start of the text
};
const FixedText kFixedTexts[] = {
    {497, L"输入"}, {526, L"名称"}, {526, L"IP地址"}, {526, L"用户名"}, {526, L"密码"}, {526, L"rtsp"},
    {525, L"Rtsp"}, {525, L"rtsp:"}, {523, L"COM口"}, {446, L"play"}, {446, L"stop"}, {446, L"set"},
    {351, L"travers_ip_search"}, {100, L"Build Version"}, {520, L"Delay"},
};

bool IsCjk(wchar_t c) { return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

bool HasCjk(const std::wstring& text)
{
    for (wchar_t c : text)
        if (IsCjk(c))
            return true;
    return false;
}

// An English word: three letters or more, two of them lower case ("Close",
// "refresh"); short marks and names in capitals ("IP", "RTSP", "HDMI",
// "OK") are the same in every language.
bool HasEnglishWord(const std::wstring& text)
{
    int letters = 0, lower = 0;
    for (wchar_t c : text + L' ') {
        const bool isLower = c >= L'a' && c <= L'z', isUpper = c >= L'A' && c <= L'Z';
        if (isLower || isUpper) {
            ++letters;
            lower += isLower;
            continue;
        }
        if (letters >= 3 && lower >= 2)
            return true;
        letters = lower = 0;
    }
    return false;
}

bool IsFixedText(UINT templateId, const std::wstring& text)
{
    for (const FixedText& fixed : kFixedTexts)
        if (fixed.templateId == templateId && text.rfind(fixed.text, 0) == 0)
            return true;
    return false;
}

std::string Utf8(const std::wstring& text)
{
    int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(length > 0 ? length - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(hwnd, text, 512);
    return text;
}

// The texts an operator reads in a window and its visible descendants:
// captions of dialogs, statics and buttons, list column headers and tabs.
void CollectTexts(HWND hwnd, std::vector<std::wstring>& texts)
{
    const std::wstring cls = ClassOf(hwnd);
    const bool captioned = (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    if ((cls == L"#32770" && captioned) || lstrcmpiW(cls.c_str(), L"Static") == 0 || lstrcmpiW(cls.c_str(), L"Button") == 0)
        texts.push_back(TextOf(hwnd));
    if (cls == WC_LISTVIEWW) {
        HWND header = ListView_GetHeader(hwnd);
        for (int i = 0; header && i < Header_GetItemCount(header); ++i) {
            wchar_t text[256] = L"";
            HDITEMW item = {};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = 256;
            Header_GetItem(header, i, &item);
            texts.push_back(text);
        }
    }
    if (cls == WC_TABCONTROLW) {
        for (int i = 0; i < TabCtrl_GetItemCount(hwnd); ++i) {
            wchar_t text[256] = L"";
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 256;
            TabCtrl_GetItem(hwnd, i, &item);
            texts.push_back(text);
        }
    }
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            CollectTexts(child, texts);
}

std::vector<std::string> LanguageProblems(HWND dialog, UINT templateId, bool english)
{
    std::vector<std::wstring> texts;
    CollectTexts(dialog, texts);
    std::vector<std::string> problems;
    for (const std::wstring& text : texts) {
        if (text.empty() || IsFixedText(templateId, text))
            continue;
        if (english && HasCjk(text))
            problems.push_back("Chinese text in English: \"" + Utf8(text) + "\"");
        if (!english && !HasCjk(text) && HasEnglishWord(text))
            problems.push_back("English text in Chinese: \"" + Utf8(text) + "\"");
    }
    return problems;
}

// Layout faults of the dialog and of every dialog page inside it.
void CollectLayoutProblems(HWND hwnd, std::vector<std::string>& problems)
{
    for (const std::string& problem : testsupport::LayoutProblems(hwnd))
        problems.push_back(problem);
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child) && ClassOf(child) == L"#32770")
            CollectLayoutProblems(child, problems);
}

// The templates of the dialog pages open inside a window.
void CollectPageTemplates(HWND hwnd, std::set<UINT>& templates)
{
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"#32770") {
            if (CWnd* page = CWnd::FromHandlePermanent(child); page && page->IsKindOf(RUNTIME_CLASS(CDialog)))
                if (IS_INTRESOURCE(static_cast<CDialog*>(page)->m_lpszTemplateName))
                    templates.insert(static_cast<UINT>(
                        reinterpret_cast<ULONG_PTR>(static_cast<CDialog*>(page)->m_lpszTemplateName)));
        }
        CollectPageTemplates(child, templates);
    }
}

BOOL CALLBACK CollectTemplateId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::set<UINT>*>(param)->insert(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

struct Language {
    const wchar_t* file;
    const char* tag;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.tag; }

class DialogGallery : public walltest::WallTest, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        UseLanguage(GetParam().file);
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 3, 4});
        SetCards({0, 0});
        AddWindow(0, 7, 1, CRect(100, 100, 500, 400))->SetName(L"Camera");
        m_layout = walltest::Layout(2, 2, 960, 540);
        m_host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1280, 800,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }

    void TearDown() override
    {
        ::DestroyWindow(m_host);
        WallTest::TearDown();
    }

    tagSpliceModel m_layout;
    int m_wallFlags[kWallCount] = {1, 1, 1, 1, 1, 1};
    HWND m_host = nullptr;
};

// Every dialog template in the program's resources has a gallery entry (or
// is a page the gallery sees inside its dialog): a new dialog joins the check.
TEST(DialogGalleryTable, CoversEveryTemplate)
{
    std::set<UINT> templates;
    ::EnumResourceNamesW(::GetModuleHandleW(nullptr), RT_DIALOG, CollectTemplateId,
                         reinterpret_cast<LONG_PTR>(&templates));
    ASSERT_FALSE(templates.empty());
    for (const GalleryEntry& entry : kGallery)
        templates.erase(entry.templateId);
    for (const CoveredTemplate& covered : kCovered)
        templates.erase(covered.templateId);
    EXPECT_EQ(std::set<UINT>{}, templates) << "templates without a gallery entry";
}

TEST_P(DialogGallery, EveryDialogIsWholeAndInItsLanguage)
{
    const bool english = std::wstring(GetParam().file) == L"ENG";
    GalleryContext context{m_page.get(), &m_layout, m_wallFlags, CWnd::FromHandle(m_host)};
    std::set<UINT> pages;
    for (const GalleryEntry& entry : kGallery) {
        SCOPED_TRACE(entry.name);
        CDialog* dialog = entry.make(context);
        CWnd* parent = entry.child ? context.host : nullptr;
        if (!dialog->Create(entry.templateId, parent)) {
            ADD_FAILURE() << entry.name << " did not open";
            if (!entry.deletesItself)
                delete dialog;
            continue;
        }
        HWND hwnd = dialog->GetSafeHwnd();
        // Shown as DoModal shows it: several dialogs set their texts and
        // layout on WM_SHOWWINDOW.
        ::ShowWindow(hwnd, SW_SHOW);
        if (entry.child)
            ::SetWindowPos(hwnd, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
        else
            ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        testsupport::PumpFor(20);
        testsupport::SaveScreenshot(hwnd, std::string("gallery_") + GetParam().tag + "_" + entry.name);
        std::vector<std::string> problems;
        CollectLayoutProblems(hwnd, problems);
        const std::vector<std::string> language = LanguageProblems(hwnd, entry.templateId, english);
        problems.insert(problems.end(), language.begin(), language.end());
        EXPECT_EQ(std::vector<std::string>{}, problems) << entry.name;
        CollectPageTemplates(hwnd, pages);
        ::DestroyWindow(hwnd);
        testsupport::PumpMessages();
        if (!entry.deletesItself)
            delete dialog;
    }
    for (const CoveredTemplate& covered : kCovered) {
        if (covered.shownInside) {
            EXPECT_TRUE(pages.count(covered.templateId)) << "page " << covered.templateId << " was not seen inside "
                                                         << covered.shownInside;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogGallery,
                         testing::Values(Language{L"ENG", "eng"}, Language{L"CHN", "chs"}, Language{L"FANTI", "cht"}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

} // namespace
