// Window tests of the device information list and the chassis picture under
// Xvfb: the emulator's "wall2x2" processor with a card that did not start,
// its lists, the error list, the chassis drawn with its cards and the red
// problem slots (screenshots), the swallowed click, the link-down box, and
// the picture cache (program folder first, each file decoded once).
#include "device/DlgDeviceInfoList.h"
#include "device/MachinePanelDlg.h"
#include "device/MachinePanelTool.h"
#include "platform/core/Resources.h"
#include "tests/device/device_fixture.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

using devicetest::DeviceTest;
using testsupport::DialogDriver;
using testsupport::WaitForClose;
using testsupport::WaitForDialog;

namespace {

constexpr int kTab = 1385;
constexpr int kSketchMap = 1363;

// The text of a cell of a list view of this process (any thread).
std::wstring CellText(HWND list, int row, int column)
{
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::wstring> Row(HWND list, int row, int columns)
{
    std::vector<std::wstring> cells;
    for (int c = 0; c < columns; ++c)
        cells.push_back(CellText(list, row, c));
    return cells;
}

void SelectTab(HWND dialog, int index)
{
    HWND tab = ::GetDlgItem(dialog, kTab);
    ::SendMessageW(tab, TCM_SETCURSEL, index, 0);
    NMHDR header{tab, static_cast<UINT_PTR>(kTab), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(dialog, WM_NOTIFY, kTab, reinterpret_cast<LPARAM>(&header));
}

bool IsRed(uint32_t rgb)
{
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r > 150 && g < 90 && b < 90;
}

// A 24-bit BMP of one shade of red.
void WriteBitmap(const std::wstring& path, int width, int height, uint8_t red)
{
    testsupport::WriteBitmap(path, width, height, [red](int, int) { return static_cast<uint32_t>(red) << 16; });
}

class DeviceInfoDialog : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ::GetCurrentDirectoryW(MAX_PATH, m_savedFolder);
        m_savedLanguage = AfxGetUILanguage();
        AfxSetUILanguage(1033);  // English string tables, as the language file
    }
    void TearDown() override
    {
        ::SetCurrentDirectoryW(m_savedFolder);
        AfxSetUILanguage(m_savedLanguage);
        DeviceTest::TearDown();
    }

    wchar_t m_savedFolder[MAX_PATH] = {};
    LANGID m_savedLanguage = 0;
};

TEST_F(DeviceInfoDialog, Wall2x2ListsAndChassisPicture)
{
    // The pictures are found in the current folder when the program folder
    // has none.
    ASSERT_TRUE(::SetCurrentDirectoryW(ORVANTA_BIN_FOLDER));
    Connect("", "wall2x2-blank");
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::Card& card : state.chassis.cards)
            if (card.slot == 3)
                card.readyState = 0x302;  // FPGA load and two chips failed
        emulator::Card error;
        error.slot = 9;
        error.type = 255;
        state.chassis.cards.push_back(error);
    });
    ASSERT_TRUE(GetCtrlCard()->Refresh());

    CDlgDeviceInfoList dialog;
    std::thread user([&] {
        HWND hDlg = WaitForDialog(CDlgDeviceInfoList::IDD);
        ASSERT_NE(nullptr, hDlg);
        HWND tab = ::GetDlgItem(hDlg, kTab);
        HWND system = ::GetDlgItem(tab, 1001), inputs = ::GetDlgItem(tab, 1002), outputs = ::GetDlgItem(tab, 1003);
        HWND errors = ::GetDlgItem(tab, 1005);
        EXPECT_TRUE(::IsWindowVisible(system));
        EXPECT_FALSE(::IsWindowVisible(inputs));
        EXPECT_EQ(1, ListView_GetItemCount(system));
        ASSERT_EQ(3, ListView_GetItemCount(inputs));
        EXPECT_EQ((std::vector<std::wstring>{L"2", L"1", L"0x7011", L"0x105", L"515(V0.0.0)", L"2023-612", L"0x1",
                                             L"0x0", L"0x1"}),
                  Row(inputs, 0, 9));
        EXPECT_EQ(L"0x302", CellText(inputs, 1, 6));
        // The card that did not start gets a row of red text on black.
        CKitListBase::ROWCOLOR* problem = dialog.GetList(1).FindRowColor(1);
        ASSERT_NE(nullptr, problem);
        EXPECT_EQ(RGB(255, 0, 0), problem->crText);
        EXPECT_EQ(RGB(0, 0, 0), problem->crBack);
        EXPECT_EQ(nullptr, dialog.GetList(1).FindRowColor(0));
        // Temperature 415 tenths, synchronous.
        EXPECT_EQ((std::vector<std::wstring>{L"41.5", L"sync"}),
                  (std::vector<std::wstring>{CellText(outputs, 0, 9), CellText(outputs, 0, 10)}));
        // The error list: the card that did not start, then the error slot.
        ASSERT_EQ(2, ListView_GetItemCount(errors));
        EXPECT_EQ((std::vector<std::wstring>{L"3", L"2", L"0x7011", L"Failed!", L"Success!", L"Success!",
                                             L"Failed!", L"Failed!", L"Success!", L"Success!", L"Success!",
                                             L"Success!", L"Success!", L"Success!"}),
                  Row(errors, 0, 14));
        EXPECT_EQ((std::vector<std::wstring>{L"9", L"不支持", L""}), Row(errors, 1, 3));
        EXPECT_EQ(L"Success!", CellText(errors, 1, 13));

        // A left click selects nothing.
        SelectTab(hDlg, 1);
        EXPECT_TRUE(::IsWindowVisible(inputs));
        RECT cell{};
        ListView_GetItemRect(inputs, 0, &cell, LVIR_BOUNDS);
        ::SendMessageW(inputs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 5, cell.top + 3));
        ::SendMessageW(inputs, WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 5, cell.top + 3));
        EXPECT_EQ(0u, ListView_GetItemState(inputs, 0, LVIS_SELECTED));
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testsupport::SaveScreenshot(hDlg, "device_info_input_list");
        {
            // As drawn: the problem row is black with pure red text; the row
            // above it keeps the list's own light face.
            const testsupport::WindowPixels drawn = testsupport::PrintClient(inputs);
            RECT rows[2] = {};
            for (int row = 0; row < 2; ++row) {
                ListView_GetItemRect(inputs, row, &rows[row], LVIR_BOUNDS);
                rows[row].right = std::min<LONG>(rows[row].right, drawn.width);
                ::InflateRect(&rows[row], -1, -1);  // inside the grid lines
            }
            const int area = (rows[1].right - rows[1].left) * (rows[1].bottom - rows[1].top);
            ASSERT_GT(area, 0);
            EXPECT_GT(drawn.CountColor(rows[1], RGB(0, 0, 0)), area / 2);
            EXPECT_GT(drawn.CountColor(rows[1], RGB(255, 0, 0)), 10);
            EXPECT_LT(drawn.CountColor(rows[0], RGB(0, 0, 0)), area / 2);
            EXPECT_EQ(0, drawn.CountColor(rows[0], RGB(255, 0, 0)));
            testsupport::SavePixels(drawn, "device_info_problem_row");
        }
        SelectTab(hDlg, 4);
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        testsupport::SaveScreenshot(hDlg, "device_info_error_list");

        // The chassis picture, slots 3 and 9 tinted.
        DialogDriver(hDlg).Press(kSketchMap);
        HWND panel = WaitForDialog(CMachinePanelDlg::IDD);
        ASSERT_NE(nullptr, panel);
        RECT client{};
        ::GetClientRect(panel, &client);
        RECT window{};
        ::GetWindowRect(panel, &window);
        EXPECT_EQ(692, window.right - window.left);  // 3U
        EXPECT_EQ(187, window.bottom - window.top);
        // The picture as the panel draws it, into a bitmap of the test's: not
        // read back from the display, where a shown window's pixels can be
        // missing (under load a capture read an all-black panel once).
        const testsupport::WindowPixels pixels = testsupport::PrintClient(panel);
        ASSERT_EQ(client.right, pixels.width);
        testsupport::SavePixels(pixels, "chassis_wall2x2");
        const MachinePanelInfo info = GetMachinePanelTool()->GetPanelInfo();
        const PanelRect area = MachinePanelSlotArea(info.chassisCode, {0, 0, client.right, client.bottom});
        auto centre = [&](int slot) {
            const PanelRect r = PlaceMachineSlot(info, area, slot).rect;
            return pixels.At((r.left + r.right) / 2, (r.top + r.bottom) / 2 + 3);
        };
        EXPECT_TRUE(IsRed(centre(3))) << std::hex << centre(3);
        EXPECT_FALSE(IsRed(centre(2))) << std::hex << centre(2);
        EXPECT_FALSE(IsRed(centre(4))) << std::hex << centre(4);
        // A drawn card is not the bare bay: the input card's plate is bluish.
        const uint32_t plate = pixels.At(PlaceMachineSlot(info, area, 2).rect.left + 60,
                                         PlaceMachineSlot(info, area, 2).rect.top + 3);
        EXPECT_GT(plate & 0xFF, 60u) << std::hex << plate;
        ::PostMessageW(panel, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitForClose(panel));
        ::PostMessageW(hDlg, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    user.join();
    EXPECT_EQ(2u, dialog.GetProblemCards().size());
}

TEST_F(DeviceInfoDialog, SketchMapNeedsTheLink)
{
    Connect("");
    CDlgDeviceInfoList dialog;
    std::thread user([&] {
        HWND hDlg = WaitForDialog(CDlgDeviceInfoList::IDD);
        ASSERT_NE(nullptr, hDlg);
        GetCommunicateCore()->Disconnect();
        DialogDriver(hDlg).Press(kSketchMap);
        EXPECT_TRUE(m_boxes.WaitForCount(1));
        ::PostMessageW(hDlg, WM_CLOSE, 0, 0);
    });
    dialog.DoModal();
    user.join();
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(CString(L"please connect!"), m_boxes.Boxes()[0].text);
    EXPECT_EQ(nullptr, WaitForDialog(CMachinePanelDlg::IDD, 200));
}

TEST_F(DeviceInfoDialog, PictureCacheProgramFolderFirstAndDecodedOnce)
{
    const std::wstring current = m_root + L"Current\\";
    for (const std::wstring& folder : {m_root + L"Program\\board_image", current, current + L"board_image"})
        ::CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(::SetCurrentDirectoryW(current.c_str()));
    WriteBitmap(m_root + L"Program\\board_image\\a.bmp", 2, 2, 200);
    WriteBitmap(current + L"board_image\\a.bmp", 3, 3, 100);
    WriteBitmap(current + L"board_image\\b.bmp", 4, 4, 100);
    std::ofstream((current + L"board_image\\broken.bmp").c_str()) << "not a picture";

    CMachinePictureCache cache;
    const CImage* a = cache.Get(L"board_image\\a.bmp");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(2, a->GetWidth());
    const CImage* b = cache.Get(L"board_image\\b.bmp");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(4, b->GetWidth());
    EXPECT_EQ(nullptr, cache.Get(L"board_image\\missing.bmp"));
    EXPECT_EQ(nullptr, cache.Get(L"board_image\\broken.bmp"));
    EXPECT_EQ(nullptr, cache.Get(L""));
    const int loads = cache.GetLoadCount();
    EXPECT_EQ(3, loads);
    // Asked again (every paint does), nothing is read again.
    EXPECT_EQ(a, cache.Get(L"board_image\\a.bmp"));
    EXPECT_EQ(nullptr, cache.Get(L"board_image\\broken.bmp"));
    EXPECT_EQ(nullptr, cache.Get(L"board_image\\missing.bmp"));
    EXPECT_EQ(loads, cache.GetLoadCount());
}

} // namespace
