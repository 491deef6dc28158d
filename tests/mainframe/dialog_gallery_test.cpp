// The gallery of every dialog template of the program, opened through its own
// dialog class against the emulator in English, simplified and traditional
// Chinese, the language chosen at the login as an operator chooses it: each
// must lie whole in its client area (no control outside it, no two
// overlapping, no text wider than its control) and show only texts of its
// language and script, in its captions, combo and list boxes, list rows and
// message boxes; a screenshot of each is saved for a person to look at.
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
#include "app/LanguageFile.h"
#include "platform/core/Resources.h"
#include "res/users_ids.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/layout_check.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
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

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The surroundings that the factories in kGallery may draw on. All four pointers lead to things
// the fixture owns, so a factory may pass them on but must not free them; factories that need
// nothing leave the argument unnamed.
struct GalleryContext {
    CDrawWndPage* page;
    tagSpliceModel* layout;
    int* wallFlags;
    CWnd* host;  // the parent of child templates
};

// One dialog to open. The template id goes to Create and picks the fixed texts that apply. The
// name labels the screenshot and failures and is the key for kBoxPresses, so it must be unique:
// template 352 stands in two rows, "input_config" and "output_config".
struct GalleryEntry {
    UINT templateId;
    const char* name;
    // Returns a new object whose window does not exist yet; the test creates the window and
    // deletes the object, unless deletesItself is set.
    std::function<CDialog*(GalleryContext&)> make;
    bool child = false;         // a child template: it opens inside a host window
    bool deletesItself = false; // the class deletes itself once its window is gone
};

// Templates that are not opened on their own: pages that their dialog
// creates inside itself (the gallery checks they appear there), and test beds.
struct CoveredTemplate {
    // A template that CoversEveryTemplate accepts without a gallery entry. With a nonzero
    // shownInside the gallery run must also meet it as a page inside some opened dialog; with 0
    // nothing further is checked.
    UINT templateId;
    UINT shownInside;  // 0: not a dialog of the program
};
const CoveredTemplate kCovered[] = {
    {499, 498},    // the 3D sync port page, in the 3D sync dialog
    {452, 447},    // the record page, in the record settings
    {39000, 0},    // the child-dialog scroll rule's test bed
};

// The rows open in this order. The optional values at the end of a row are child, then
// deletesItself: "system_plan" ends in true and opens inside the host, while
// "screen_wall_settings" has to write false, true to set only the second.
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

// Texts the program shows in one language whatever the language in use, as
// the program's own definition fixes them, each with its reason.
struct FixedText {
    // The exemption holds for this template alone, so the same words in another dialog are still
    // reported. An exemption for 352 covers both dialogs that use that template.
    UINT templateId;
    // Matched as a case-sensitive prefix: "Build Version" excuses the whole "Build Version:" line
    // with its digits, and "rtsp" does not excuse "Rtsp". A short prefix excuses everything that
    // begins with it, so keep it as long as the fixed part allows.
    const wchar_t* text;  // the start of the text
    const char* reason;
};
const FixedText kFixedTexts[] = {
    {497, L"输入", "blend rows: a fixed label before the port number, the same in every language"},
    {526, L"名称", "camera list column: fixed title, not from the language file"},
    {526, L"IP地址", "camera list column: fixed title"},
    {526, L"用户名", "camera list column: fixed title"},
    {526, L"密码", "camera list column: fixed title"},
    {526, L"rtsp", "camera list column: fixed title"},
    {525, L"Rtsp", "camera address field: the protocol's name"},
    {525, L"rtsp:", "camera address field: the protocol's name"},
    {523, L"COM口", "device grid's serial-port column: fixed title"},
    {523, L"串口", "device grid's connection kinds: fixed texts in every language"},
    {523, L"设备名称", "device dialog's checks: messages fixed in the code"},
    {446, L"play", "preview pane's paging buttons: fixed captions"},
    {446, L"stop", "preview pane's paging buttons: fixed captions"},
    {446, L"set", "preview pane's paging buttons: fixed captions"},
    {351, L"travers_ip_search", "address-scan button: the resource's own caption in every language"},
    {100, L"Build Version", "about box: the build text's fixed label"},
    {520, L"Delay", "plan grid's delay column: fixed title"},
    {520, L"保存成功!", "plan settings: fixed wide texts of the dialog, not language texts"},
    {521, L"是", "plan command editor's enable choices: fixed texts"},
    {521, L"否", "plan command editor's enable choices: fixed texts"},
    {521, L"拼接场景调用", "plan command kinds: fixed texts stored in the plan files"},
    {521, L"自定义命令", "plan command kinds: fixed texts stored in the plan files"},
    {518, L"默认CSC功能", "video property colour spaces: fixed entries in every language"},
    {518, L"关闭CSC功能", "video property colour spaces: fixed entries in every language"},
    {356, L"默认CSC功能", "source property colour spaces: the template's fixed entries"},
    {356, L"关闭CSC功能", "source property colour spaces: the template's fixed entries"},
    {529, L"红色", "colour parameter lists: texts fixed in the program"},
    {529, L"绿色", "colour parameter lists: texts fixed in the program"},
    {529, L"蓝色", "colour parameter lists: texts fixed in the program"},
    {529, L"白色", "colour parameter lists: texts fixed in the program"},
    {359, L"中文", "login's language list: the application data's names of the languages"},
    {359, L"英文", "login's language list: the application data's names of the languages"},
    {359, L"繁体", "login's language list: the application data's names of the languages"},
    {359, L"俄语", "login's language list: the application data's names of the languages"},
    {498, L"BNCoutSYN2", "3D sync sources: the device's own names"},
    {356, L"Rec", "source property colour spaces: fixed technical entries"},
    {356, L"RGB", "source property colour spaces: fixed technical entries"},
    {518, L"YpbPr", "video property colour spaces: fixed technical entries"},
    {518, L"RGB", "video property colour spaces: fixed technical entries"},
    {352, L"YPbPr", "port list: the plain name of the port type"},
};

// Besides the ideographs, the ranges take in CJK punctuation and kana (from 0x3000), compatibility
// ideographs (0xF900 to 0xFAFF) and full-width forms (0xFF00 to 0xFFEF). A full-width colon left
// in an English caption is therefore enough to have it reported.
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
    // Counts for the current run of ASCII letters; any other character, a digit or a space for
    // instance, ends the run and starts both again at zero.
    int letters = 0, lower = 0;
    // The added space closes a run that reaches the end of the text. Without it "Close" would
    // never be judged, as the test below runs only at a character that is no letter.
    for (wchar_t c : text + L' ') {
        const bool isLower = c >= L'a' && c <= L'z', isUpper = c >= L'A' && c <= L'Z';
        if (isLower || isUpper) {
            ++letters;
            lower += isLower;
            continue;
        }
        // "Close" has 5 letters, 4 of them lower case, and counts as a word; "HDMI" has 4 and 0
        // and does not. "YPbPr" has 5 and 2, so it does count, which is why kFixedTexts lists it
        // for the port list.
        if (letters >= 3 && lower >= 2)
            return true;
        letters = lower = 0;
    }
    return false;
}

bool IsFixedText(UINT templateId, const std::wstring& text)
{
    // rfind with start position 0 can match only at the beginning of the text, which makes it a
    // prefix test that does not search further.
    for (const FixedText& fixed : kFixedTexts)
        if (fixed.templateId == templateId && text.rfind(fixed.text, 0) == 0)
            return true;
    return false;
}

std::string Utf8(const std::wstring& text)
{
    // With -1 as the input length the count includes the terminating null. An empty text gives 1
    // and a failed call 0; both end as an empty string below.
    int length = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // The string is sized without the null, and the second call writes its null onto the string's
    // own terminator.
    std::string result(length > 0 ? length - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring ClassOf(HWND hwnd)
{
    // Starts empty, so a window whose class cannot be read yields an empty name, which matches
    // none of the class tests.
    wchar_t name[64] = L"";
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring TextOf(HWND hwnd)
{
    // Longer texts are cut at 511 characters, so the language check judges only that part of them.
    wchar_t text[512] = L"";
    ::GetWindowTextW(hwnd, text, 512);
    return text;
}

// The texts of a built-in language file, by "section\nkey".
std::map<std::wstring, std::wstring> LanguageFileTexts(const std::wstring& path)
{
    // Opened as binary because text mode on Windows would alter carriage return and line feed
    // bytes and break the byte pairs. A file that cannot be opened gives an empty map, which the
    // size checks in LearnScriptCharacters turn into a failure.
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::wstring text;
    // The low byte comes first: the bytes 2D 4E become 0x4E2D. The condition i + 1 < size leaves
    // out a single odd byte at the end instead of reading past the buffer.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)  // UTF-16 after the byte-order mark
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::map<std::wstring, std::wstring> texts;
    std::wstring section;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(L'\n', from);
        std::wstring line = text.substr(from, to == std::wstring::npos ? std::wstring::npos : to - from);
        // A last line without a line feed is still taken: to is npos, the whole rest becomes the
        // line, and from jumps to the end, which stops the loop.
        from = to == std::wstring::npos ? text.size() : to + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        // A line "[Menu]" sets the section for the lines after it. "Open = File = New" then splits
        // at the first " = " and is stored as "Menu\nOpen" with the value "File = New". Other
        // lines are dropped, and a repeated key keeps its last value. The line feed in the map key
        // cannot occur in a line, so section and key never run together.
        if (line.size() > 2 && line.front() == L'[' && line.back() == L']')
            section = line.substr(1, line.size() - 2);
        else if (size_t equals = line.find(L" = "); equals != std::wstring::npos)
            texts[section + L'\n' + line.substr(0, equals)] = line.substr(equals + 3);
    }
    return texts;
}

// The characters that set the two Chinese scripts apart, learnt from the
// built-in simplified and traditional language files: where the same text
// differs at a place, the simplified file's character there is one a
// traditional text never holds, and the other way round.
struct ScriptCharacters {
    // After learning, the sets have no character in common: simplifiedOnly has lost everything
    // found in a traditional text, and traditionalOnly was filled from those texts.
    std::set<wchar_t> simplifiedOnly, traditionalOnly;
};

// Works in two passes: it collects the differing characters of texts paired by key, then strikes
// out those the other file uses anywhere. The folder is joined to the file names as it stands, so
// it must end with its separator.
ScriptCharacters LearnScriptCharacters(const std::wstring& folder)
{
    const std::wstring chs = folder + L"CHN.ini", cht = folder + L"FANTI.ini";
    EXPECT_TRUE(ExtractLanguageResource(chs.c_str()));
    EXPECT_TRUE(ExtractLanguageResource(cht.c_str()));
    const std::map<std::wstring, std::wstring> simplified = LanguageFileTexts(chs), traditional = LanguageFileTexts(cht);
    ScriptCharacters script;
    std::set<wchar_t> inSimplified, inTraditional;
    for (const auto& [key, text] : simplified) {
        // Done before the pairing test below, so that texts without a usable counterpart still
        // count as evidence that a character belongs to simplified Chinese.
        inSimplified.insert(text.begin(), text.end());
        auto other = traditional.find(key);
        // Only texts of equal length can be compared place by place; after an inserted or missing
        // character every later pair would be a false one.
        if (other == traditional.end() || other->second.size() != text.size())
            continue;
        for (size_t i = 0; i < text.size(); ++i) {
            // From 设备 and 設備 this learns the pairs 设/設 and 备/備. Requiring CJK on both sides keeps
            // a differing digit or Latin letter out of the sets.
            if (text[i] != other->second[i] && IsCjk(text[i]) && IsCjk(other->second[i])) {
                script.simplifiedOnly.insert(text[i]);
                script.traditionalOnly.insert(other->second[i]);
            }
        }
    }
    for (const auto& [key, text] : traditional)
        inTraditional.insert(text.begin(), text.end());
    // Equal length does not mean equal wording. If one file says 信息 and the other 資訊, the pairing
    // puts 信 among the simplified characters although traditional texts use it too; it is struck
    // out here once any traditional text holds it.
    for (wchar_t c : inTraditional)
        script.simplifiedOnly.erase(c);
    for (wchar_t c : inSimplified)
        script.traditionalOnly.erase(c);
    // Empty or tiny sets would let the script check pass on every text, so a failed extraction or
    // a badly read file has to show up here. Each set needs at least 101 characters.
    EXPECT_LT(100u, script.simplifiedOnly.size());
    EXPECT_LT(100u, script.traditionalOnly.size());
    return script;
}

enum class Script { English, Simplified, Traditional };

// A text an operator reads, with where it was read.
struct ShownText {
    // A short label such as "caption", "tab" or "message box", put before the quoted text in a
    // failure so that the text can be found in the dialog.
    std::string where;
    std::wstring text;
};

void CollectListRows(HWND list, std::vector<ShownText>& texts)
{
    HWND header = ListView_GetHeader(list);
    // A list without a header control still has one text per row, hence the fallback of one
    // column.
    const int columns = header ? Header_GetItemCount(header) : 1;
    // The header is tested in the loop condition because the fallback above sets columns to 1 even
    // when there is no header to ask.
    for (int i = 0; header && i < columns; ++i) {
        // Cleared for each column, so a failed query leaves an empty text, which LanguageProblems
        // skips, and not the previous column's title.
        wchar_t text[256] = L"";
        HDITEMW item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        Header_GetItem(header, i, &item);
        texts.push_back({"column", text});
    }
    const int rows = ListView_GetItemCount(list);
    for (int row = 0; row < rows; ++row) {
        // A header with no items gives 0 columns; the maximum with 1 still reads each row's own
        // text.
        for (int column = 0; column < std::max(columns, 1); ++column) {
            wchar_t text[256] = L"";
            ListView_GetItemText(list, row, column, text, 256);
            texts.push_back({"list row", text});
        }
    }
}

// The entries of a combo box or list box that keeps its strings.
void CollectEntries(HWND box, bool combo, std::vector<ShownText>& texts)
{
    const LONG_PTR style = ::GetWindowLongPtrW(box, GWL_STYLE);
    const LONG_PTR ownerDrawn = combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE) : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    const LONG_PTR hasStrings = combo ? CBS_HASSTRINGS : LBS_HASSTRINGS;
    // An owner-drawn box without the has-strings style answers a text request with the item's data
    // value, not with characters, so its entries cannot be read as text.
    if ((style & ownerDrawn) && !(style & hasStrings))
        return;
    const int count = static_cast<int>(::SendMessageW(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(box, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
        // Covers the error value -1 and empty entries in one test, and leaves out entries beyond
        // 1024 characters.
        if (length <= 0 || length > 1024)
            continue;
        // One place more than the reported length, for the null the box writes after the text.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        ::SendMessageW(box, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        // The box may report a length larger than the text it then copies, so the string is cut at
        // the first null; otherwise trailing nulls would end up in the failure message.
        text.resize(wcslen(text.c_str()));
        texts.push_back({combo ? "combo entry" : "list entry", text});
    }
}

// An extended combo box keeps its item texts itself and its inner combo box is owner-drawn, so the
// texts have to be asked for with the control's own item message.
void CollectComboExEntries(HWND box, std::vector<ShownText>& texts)
{
    const int count = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = 256;
        ::SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        texts.push_back({"combo entry", text});
    }
}

// The texts an operator reads in a window and its visible descendants:
// captions of dialogs, statics and buttons, the entries of combo and list
// boxes, list columns and rows, and tabs.
void CollectTexts(HWND hwnd, std::vector<ShownText>& texts)
{
    // Looks at the window by class, then descends. The window passed in is not tested for
    // visibility, but its children are, and Windows calls a child visible only if all its parents
    // are; the dialog must therefore be shown before this is called.
    const std::wstring cls = ClassOf(hwnd);
    // WS_CAPTION consists of two bits, the border and the dialog frame. Comparing with the whole
    // mask keeps out a dialog that has only one of them and so shows no title.
    const bool captioned = (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    if ((cls == L"#32770" && captioned) || lstrcmpiW(cls.c_str(), L"Static") == 0 || lstrcmpiW(cls.c_str(), L"Button") == 0)
        texts.push_back({"caption", TextOf(hwnd)});
    if (cls == WC_LISTVIEWW)
        CollectListRows(hwnd, texts);
    // The descent also reaches the plain combo box inside an extended one. The test of the
    // parent's class leaves it out, so its entries are read only through the outer control.
    if (lstrcmpiW(cls.c_str(), WC_COMBOBOXEXW) == 0)
        CollectComboExEntries(hwnd, texts);
    else if (lstrcmpiW(cls.c_str(), L"ComboBox") == 0 && lstrcmpiW(ClassOf(::GetParent(hwnd)).c_str(), WC_COMBOBOXEXW) != 0)
        CollectEntries(hwnd, true, texts);
    if (lstrcmpiW(cls.c_str(), L"ListBox") == 0)
        CollectEntries(hwnd, false, texts);
    if (cls == WC_TABCONTROLW) {
        // The labels of all tabs are read, whichever is selected, while the pages behind them are
        // read only when visible.
        for (int i = 0; i < TabCtrl_GetItemCount(hwnd); ++i) {
            wchar_t text[256] = L"";
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 256;
            TabCtrl_GetItem(hwnd, i, &item);
            texts.push_back({"tab", text});
        }
    }
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            CollectTexts(child, texts);
}

// Texts of another language or script than the one in use; texts holding
// names that the test gave the wall (the window "Camera") and the user
// ("Admin") are data.
std::vector<std::string> LanguageProblems(const std::vector<ShownText>& texts, UINT templateId, Script script,
                                          const ScriptCharacters& characters)
{
    // A text yields at most one problem: English words are looked for only where there is no CJK
    // character, and the script sets hold nothing but CJK characters.
    std::vector<std::string> problems;
    for (const ShownText& shown : texts) {
        const std::wstring& text = shown.text;
        // "Camera" is excused anywhere in a text, because dialogs may build it into a longer one;
        // "Admin" only when it is the whole text.
        if (text.empty() || IsFixedText(templateId, text) || text.find(L"Camera") != std::wstring::npos ||
            text == L"Admin")
            continue;
        const std::string quoted = shown.where + " \"" + Utf8(text) + "\"";
        if (script == Script::English && HasCjk(text))
            problems.push_back("Chinese text in English: " + quoted);
        // One CJK character is enough to pass here, so a mixed caption such as "IP地址" or a Chinese
        // sentence naming a product term is accepted.
        if (script != Script::English && !HasCjk(text) && HasEnglishWord(text))
            problems.push_back("English text in Chinese: " + quoted);
        // For English this picks traditionalOnly, but the set is not consulted then, as the
        // condition below tests the script first.
        const std::set<wchar_t>& foreign =
            script == Script::Traditional ? characters.simplifiedOnly : characters.traditionalOnly;
        if (script != Script::English && std::any_of(text.begin(), text.end(), [&](wchar_t c) { return foreign.count(c); }))
            problems.push_back(std::string(script == Script::Traditional ? "simplified text in traditional Chinese: "
                                                                         : "traditional text in simplified Chinese: ") +
                               quoted);
    }
    return problems;
}

// Layout faults of the dialog and of every dialog page inside it.
void CollectLayoutProblems(HWND hwnd, std::vector<std::string>& problems)
{
    for (const std::string& problem : testsupport::LayoutProblems(hwnd))
        problems.push_back(problem);
    // The descent goes from dialog to visible child dialog. Hidden pages are not measured.
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child) && ClassOf(child) == L"#32770")
            CollectLayoutProblems(child, problems);
}

// The templates of the dialog pages open inside a window.
void CollectPageTemplates(HWND hwnd, std::set<UINT>& templates)
{
    // Unlike CollectTexts this walks hidden windows too: a page counts as seen once its dialog has
    // created it, even if another tab is in front.
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"#32770") {
            // FromHandlePermanent finds only windows attached to a lasting MFC object and makes no
            // temporary one. IsKindOf then justifies the cast to CDialog, and IS_INTRESOURCE makes
            // sure the template name is a number and not a pointer to a string.
            if (CWnd* page = CWnd::FromHandlePermanent(child); page && page->IsKindOf(RUNTIME_CLASS(CDialog)))
                if (IS_INTRESOURCE(static_cast<CDialog*>(page)->m_lpszTemplateName))
                    templates.insert(static_cast<UINT>(
                        reinterpret_cast<ULONG_PTR>(static_cast<CDialog*>(page)->m_lpszTemplateName)));
        }
        // Outside the class test on purpose of reach: a page may sit inside a tab control or
        // another plain window.
        CollectPageTemplates(child, templates);
    }
}

BOOL CALLBACK CollectTemplateId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    // The set arrives through the enumeration's parameter. For a template with a numeric id the
    // name pointer itself carries the number; templates named by a string are passed over.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::set<UINT>*>(param)->insert(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    // TRUE asks for the next template; FALSE would end the enumeration early and leave the set
    // incomplete.
    return TRUE;
}

// One parameter of the suite: the language file to use, the login entry to pick, and what both
// should lead to.
struct Language {
    const wchar_t* file;
    const char* tag;
    int loginEntry;      // the entry of the login's language list
    LANGID resources;    // the resource language that entry chooses
    Script script;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Language. Failures
// then show "eng" and not the bytes of the struct.
void PrintTo(const Language& language, std::ostream* out) { *out << language.tag; }

// What an operator does once a dialog is open, for the message boxes it
// raises (the dialog stays open): each step types a text into a control or,
// without a text, presses it.
struct BoxStep {
    int control;
    const wchar_t* typed = nullptr;
};
// Tied to a gallery entry by comparing names. If an entry is renamed, rename it here as well, or
// its presses are silently left out.
struct BoxPress {
    const char* name;  // the gallery entry
    std::vector<BoxStep> steps;
};
// The steps run in the order given: in "user_admin" the add button is pressed, the name is typed
// into the field, and only then is save pressed.
const BoxPress kBoxPresses[] = {
    {"third_party_device", {{IDOK}}},                                            // add without a name
    {"system_plan_set", {{IDOK}}},                                               // save
    {"user_admin", {{IDC_USER_ADD}, {IDC_USER_NAME, L"Admin"}, {IDC_USER_SAVE}}}, // a name that exists
};

// Prepares, once per language, a logged-in program with a connected wall, so that the dialogs open
// with data to show. The order in SetUp matters: the language is settled before the ports are
// made, since their default names depend on it.
class DialogGallery : public walltest::WallTest, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        UseLanguage(GetParam().file);
        LogInChoosingTheLanguage();
        // The ports' default names are made in the language in use, as at a
        // start in that language.
        for (CInputManager* ports : {GetInputManager(), static_cast<CInputManager*>(GetOutputManager())}) {
            // Creating the defaults alone is not enough; ports named in an earlier language have
            // to go first.
            ports->RemoveAllPorts();
            ports->CreateDefaultPorts();
        }
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 3, 4});
        SetCards({0, 0});
        // The name must contain the word that LanguageProblems excuses; another name here needs a
        // change there too, or dialogs listing the window fail in Chinese.
        AddWindow(0, 7, 1, CRect(100, 100, 500, 400))->SetName(L"Camera");
        m_layout = walltest::Layout(2, 2, 960, 540);
        // The host has to be visible, as its child dialogs would otherwise count as hidden and
        // their texts would not be collected. Its 1280 by 800 is the size the test gives to child
        // templates.
        m_host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1280, 800,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }

    void TearDown() override
    {
        ::DestroyWindow(m_host);
        WallTest::TearDown();
    }

    // The operator's way to a language: on a simplified-Chinese system, the
    // login's language list chooses the resources the dialogs load from.
    void LogInChoosingTheLanguage()
    {
        // Sets a known starting point, so that for English and traditional Chinese the check at
        // the end can pass only if the login itself switched the resources.
        AfxSetUILanguage(2052);
        testsupport::ModalDialogThread ui;
        // Start hands back the login's window while the dialog is running, which lets the driver
        // below work its controls.
        HWND login = ui.Start(IDD_LOGIN, [] { RunLoginDialog(); });
        ASSERT_NE(nullptr, login);
        testsupport::DialogDriver driver(login);
        // The language must be chosen before OK is pressed, since closing the login ends the
        // chance to pick one.
        driver.SelectComboItem(IDC_LOGIN_LANGUAGE, GetParam().loginEntry);
        driver.Press(IDOK);
        EXPECT_TRUE(testsupport::WaitForClose(login));
        ui.Close();
        ASSERT_EQ(GetParam().resources, AfxGetUILanguage()) << "the login chose other resources";
    }

    // Boxes raised since "from", as texts to check (a caption that is the
    // program's name is the same in every language).
    std::vector<ShownText> BoxesSince(size_t from) const
    {
        // The argument is a count taken earlier from the same recorder. With 3 boxes before and 5
        // now, indexes 3 and 4 are returned; with nothing new the result is empty.
        std::vector<ShownText> texts;
        const std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
        for (size_t i = from; i < boxes.size(); ++i) {
            texts.push_back({"message box", boxes[i].text.GetString()});
            if (boxes[i].caption != AfxGetAppName())
                texts.push_back({"message box caption", boxes[i].caption.GetString()});
        }
        return texts;
    }

    tagSpliceModel m_layout;
    // One flag per wall, all set to 1. The wall power dialog gets a pointer to this array, so it
    // has to outlive that dialog.
    int m_wallFlags[kWallCount] = {1, 1, 1, 1, 1, 1};
    HWND m_host = nullptr;
    // Serves the whole test, across all entries, which is why each entry notes the count before it
    // opens and reads only what came after.
    MessageBoxRecorder m_boxes;
};

// Every dialog template in the program's resources has a gallery entry (or
// is a page the gallery sees inside its dialog): a new dialog joins the check.
TEST(DialogGalleryTable, CoversEveryTemplate)
{
    // Works by elimination: all template ids of the running module, minus those of the gallery,
    // minus the covered ones. Needs no fixture, as no window is opened.
    std::set<UINT> templates;
    ::EnumResourceNamesW(::GetModuleHandleW(nullptr), RT_DIALOG, CollectTemplateId,
                         reinterpret_cast<LONG_PTR>(&templates));
    // Without this, an enumeration that found nothing would make the final comparison pass.
    ASSERT_FALSE(templates.empty());
    // Erasing an id that is already gone does nothing, so template 352 may be listed twice.
    for (const GalleryEntry& entry : kGallery)
        templates.erase(entry.templateId);
    for (const CoveredTemplate& covered : kCovered)
        templates.erase(covered.templateId);
    // Comparing with an empty set, and not just testing for emptiness, makes the failure print the
    // ids that are left.
    EXPECT_EQ(std::set<UINT>{}, templates) << "templates without a gallery entry";
}

// Each entry goes through the same path: create, show, settle, screenshot, measure, read, press,
// judge, destroy. Failures are recorded without ending the test, so one run reports on every
// dialog.
TEST_P(DialogGallery, EveryDialogIsWholeAndInItsLanguage)
{
    const ScriptCharacters characters = LearnScriptCharacters(m_root);
    GalleryContext context{m_page.get(), &m_layout, m_wallFlags, CWnd::FromHandle(m_host)};
    // Gathered over all entries and judged only after the loop, because a page is met while its
    // parent dialog is open.
    std::set<UINT> pages;
    for (const GalleryEntry& entry : kGallery) {
        SCOPED_TRACE(entry.name);
        CDialog* dialog = entry.make(context);
        CWnd* parent = entry.child ? context.host : nullptr;
        // Taken before Create so that boxes raised while the dialog initialises are checked as
        // well.
        const size_t boxesBefore = m_boxes.Count();
        if (!dialog->Create(entry.templateId, parent)) {
            ADD_FAILURE() << entry.name << " did not open";
            // A class that deletes itself is left alone here too; for the others the object is
            // still the test's to free.
            if (!entry.deletesItself)
                delete dialog;
            continue;
        }
        HWND hwnd = dialog->GetSafeHwnd();
        // Shown as DoModal shows it: several dialogs set their texts and
        // layout on WM_SHOWWINDOW.
        ::ShowWindow(hwnd, SW_SHOW);
        // A child template is stretched over the whole host. A top-level dialog keeps its own
        // size, which the layout check is about, and is only moved to the screen's corner.
        if (entry.child)
            ::SetWindowPos(hwnd, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
        else
            ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        // Lets posted messages and painting happen first, so that the screenshot and the checks
        // see the finished dialog.
        testsupport::PumpFor(20);
        testsupport::SaveScreenshot(hwnd, std::string("gallery_") + GetParam().tag + "_" + entry.name);
        std::vector<std::string> problems;
        // Layout and texts are taken before the presses below, which may change the dialog's
        // contents.
        CollectLayoutProblems(hwnd, problems);
        std::vector<ShownText> texts;
        CollectTexts(hwnd, texts);
        for (const BoxPress& press : kBoxPresses) {
            // Both names are plain character pointers; making one a std::string compares the
            // letters and not the addresses.
            if (std::string(press.name) == entry.name) {
                for (const BoxStep& step : press.steps) {
                    // The press is sent as the command a button click sends to its dialog.
                    // SendMessage returns only when the handler is done, so the steps cannot
                    // overtake each other.
                    if (step.typed)
                        ::SetDlgItemTextW(hwnd, step.control, step.typed);
                    else
                        ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(step.control, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, step.control)));
                    testsupport::PumpMessages();
                }
                // If the presses raise no box, its texts would go unchecked without notice, so
                // that counts as a failure.
                EXPECT_LT(boxesBefore, m_boxes.Count()) << "no box after the presses";
            }
        }
        const std::vector<ShownText> boxes = BoxesSince(boxesBefore);
        texts.insert(texts.end(), boxes.begin(), boxes.end());
        const std::vector<std::string> language =
            LanguageProblems(texts, entry.templateId, GetParam().script, characters);
        problems.insert(problems.end(), language.begin(), language.end());
        // One line per problem, the texts readable as they are.
        std::string listed;
        for (const std::string& problem : problems)
            listed += "\n  " + problem;
        EXPECT_TRUE(problems.empty()) << entry.name << ":" << listed;
        // Must come before DestroyWindow: it walks live child windows and reads the dialog objects
        // attached to them.
        CollectPageTemplates(hwnd, pages);
        ::DestroyWindow(hwnd);
        // Handles what the closing dialog has posted before its object is deleted.
        testsupport::PumpMessages();
        // For an entry with deletesItself the pointer is no longer valid at this point, and a
        // second delete would corrupt the heap.
        if (!entry.deletesItself)
            delete dialog;
    }
    for (const CoveredTemplate& covered : kCovered) {
        // Skips the test bed 39000, whose value is 0. For the others the parent id only completes
        // the message: 499 has to be among the pages collected above, as the row for 498 opens its
        // dialog.
        if (covered.shownInside) {
            EXPECT_TRUE(pages.count(covered.templateId)) << "page " << covered.templateId << " was not seen inside "
                                                         << covered.shownInside;
        }
    }
}

// 1033, 2052 and 1028 are the Windows language ids of U.S. English, simplified Chinese (PRC) and
// traditional Chinese (Taiwan). The login's list has its own order, so English is entry 1 and
// simplified Chinese entry 0. The tag becomes the test name's suffix, which must be unique and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, DialogGallery,
                         testing::Values(Language{L"ENG", "eng", 1, 1033, Script::English},
                                         Language{L"CHN", "chs", 0, 2052, Script::Simplified},
                                         Language{L"FANTI", "cht", 2, 1028, Script::Traditional}),
                         [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

} // namespace
