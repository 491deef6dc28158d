// input_logo_dialog_test.cpp: the input logo dialog and the picture view
// under Xvfb, driven as a user would, against the emulated processor through
// a real TCP link: picture logos (upload frames of a port with a
// sub-number, box sizes, refusals), a text logo, the immediate settings and
// their failures, the command's refusal without logo ports; screenshots.
#include "app/AppData.h"
#include "link/MyTool.h"
#include "overlays/DlgInputLogo.h"
#include "overlays/ShowImageDlg.h"
#include "platform/core/Resources.h"
#include "tests/device/device_fixture.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

using devicetest::DeviceTest;
using testsupport::DialogDriver;
using testsupport::WriteBitmap;

namespace {

constexpr UINT kPort31 = 3 | (1u << 16);

tagBasePort LogoPort(int id, UINT number, const wchar_t* name, int logoFlag, int mode3, std::vector<int> logo)
{
    tagBasePort record{};
    record.id = id;
    record.portNumber = static_cast<int32_t>(number);
    for (size_t i = 0; name[i] && i < kPortNameLength - 1; ++i)
        record.name[i] = static_cast<char16_t>(name[i]);
    record.logoSupported = logoFlag;
    record.signalType = mode3;
    for (size_t i = 0; i < logo.size(); ++i)
        record.logoParameters[i] = logo[i];
    return record;
}

class InputLogoDialog : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        m_savedLanguage = AfxGetUILanguage();
        AfxSetUILanguage(1033);
        Connect("");
        m_device->Modify([](emulator::DeviceState& state) {
            for (uint32_t port : {kPort31, 5u}) {
                emulator::InputPort input;
                input.port = port;
                state.inputs.push_back(input);
            }
        });
        CInputManager* inputs = GetInputManager();
        inputs->RemoveAllPorts();
        // List entry 0: port 3.1, no steps of 16, shown, translucent,
        // transparent background, preset position 5.
        inputs->AddPort(LogoPort(0, kPort31, L"IN 3.1", 1, 5, {1, 1, 0, -1, 5, 0, 0}));
        inputs->AddPort(LogoPort(1, 4, L"IN 4", 0, 5, {}));
        // List entry 1: port 5, steps of 16, a custom position.
        inputs->AddPort(LogoPort(2, 5, L"IN 5", 1, 0, {0, 2, -1, 100, 40, 0, 0}));
    }

    void TearDown() override
    {
        if (m_thread.joinable()) {
            if (m_hDlg)
                ::PostMessageW(m_hDlg, WM_COMMAND, IDCANCEL, 0);
            m_thread.join();
        }
        AfxSetUILanguage(m_savedLanguage);
        DeviceTest::TearDown();
    }

    // Opens the dialog modally on its own thread and waits for it.
    void Open()
    {
        m_thread = std::thread([this] {
            CDlgInputLogo dialog;
            // The picture is named as the open-file dialog would name it.
            dialog.SetFileNameChooser([this](CString& path) {
                path = m_nextPicture.c_str();
                return true;
            });
            m_dialog = &dialog;
            dialog.DoModal();
            m_dialog = nullptr;
        });
        m_hDlg = testsupport::WaitForDialog(CDlgInputLogo::IDD);
        ASSERT_NE(m_hDlg, nullptr);
    }

    void Close()
    {
        DialogDriver(m_hDlg).Press(IDCANCEL);
        m_thread.join();
        m_hDlg = nullptr;
    }

    // Chooses a picture through "选择图片", the file named in place of the
    // system's file dialog.
    void ChoosePicture(const std::wstring& path)
    {
        DialogDriver driver(m_hDlg);
        ASSERT_TRUE(driver.Click(1400));  // picture type
        ASSERT_TRUE(::IsWindowVisible(driver.Item(1514)));
        m_nextPicture = path;
        ASSERT_TRUE(driver.Click(1514));  // returns once the dialog has loaded it
    }

    // Presses Apply and waits for the box that ends it.
    RecordedMessageBox Apply()
    {
        size_t before = m_boxes.Count();
        DialogDriver(m_hDlg).Press(IDOK);
        EXPECT_TRUE(m_boxes.WaitForCount(before + 1, 20000));
        std::vector<RecordedMessageBox> boxes = m_boxes.Boxes();
        return boxes.empty() ? RecordedMessageBox{} : boxes.back();
    }

    std::string Logo(uint32_t port)
    {
        std::string bytes;
        m_device->Modify([&](emulator::DeviceState& state) { bytes = state.logos[port]; });
        return bytes;
    }

    LANGID m_savedLanguage = 0;
    std::thread m_thread;
    HWND m_hDlg = nullptr;
    CDlgInputLogo* m_dialog = nullptr;
    std::wstring m_nextPicture;
};

TEST_F(InputLogoDialog, APicture64x64UploadsToPort31)
{
    std::wstring path = m_root + L"logo64.bmp";
    WriteBitmap(path, 64, 64, [](int x, int y) { return static_cast<uint32_t>((x * 4) << 16 | (y * 4) << 8 | 0x30); });
    Open();
    DialogDriver driver(m_hDlg);
    EXPECT_EQ(driver.ListSelection(1454), 0);
    EXPECT_EQ(::SendMessageW(driver.Item(1454), LB_GETCOUNT, 0, 0), 2);  // port 4 takes no logo
    EXPECT_EQ(driver.Check(1503), BST_CHECKED);
    EXPECT_EQ(driver.ComboSelection(1506), 1);
    EXPECT_EQ(driver.Check(1401), BST_CHECKED);
    EXPECT_EQ(m_dialog->GetHighlightedPosition(), 5);
    ChoosePicture(path);
    EXPECT_EQ(m_dialog->GetBufferWidth(), 64);
    EXPECT_EQ(m_dialog->GetPixelBuffer().size(), 12288u);
    testsupport::SaveScreenshot(m_hDlg, "input_logo_picture");
    m_device->ClearLog();

    RecordedMessageBox box = Apply();
    EXPECT_EQ(box.text, CString(L"设置台标成功!"));
    EXPECT_EQ(box.caption, CString(L"台标设置"));
    std::vector<std::string> requests = Requests();
    ASSERT_EQ(requests.size(), 35u);
    EXPECT_EQ(requests[0], "<3.1X,SLGT,64,64,64,64,48>");  // top-left pixel 0x000030
    EXPECT_EQ(requests[1], "<3.1X,SLGR,0>");
    for (int i = 0; i < 32; ++i) {
        std::string head = "<3.1X,WLGD," + std::to_string(i * 384 + 1) + ",\"384\"";
        EXPECT_EQ(requests[2 + i].substr(0, head.size()), head) << i;
        EXPECT_EQ(requests[2 + i].size(), head.size() + 384 + 1);
    }
    EXPECT_EQ(requests[33].substr(0, 17), "<3.1X,WLGD,11905,");
    EXPECT_EQ(requests[34], "<3.1X,SLGZ,64,64>");
    std::string logo = Logo(kPort31);
    ASSERT_EQ(logo.size(), 12288u);
    // Pixel (1, 2): red 4, green 8, blue 0x30.
    size_t at = (2 * 64 + 1) * 3;
    EXPECT_EQ(static_cast<uint8_t>(logo[at]), 4);
    EXPECT_EQ(static_cast<uint8_t>(logo[at + 1]), 8);
    EXPECT_EQ(static_cast<uint8_t>(logo[at + 2]), 0x30);
    EXPECT_FALSE(m_dialog->HasPixelBuffer());

    // The buffer went with the upload: a second Apply asks for a picture.
    box = Apply();
    EXPECT_EQ(box.text, CString(L"请先输入图片或文本!"));
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    Close();
}

TEST_F(InputLogoDialog, PictureSizesAndRefusals)
{
    std::wstring wide = m_root + L"logo100x40.bmp";
    WriteBitmap(wide, 100, 40, [](int, int) { return 0xFF0000u; });
    std::wstring high = m_root + L"logo20x513.bmp";
    WriteBitmap(high, 20, 513, [](int, int) { return 0x00FF00u; });
    Open();
    ChoosePicture(wide);
    EXPECT_EQ(m_dialog->GetBufferWidth(), 112);
    EXPECT_EQ(m_dialog->GetPixelBuffer().size(), 13440u);
    // Columns beyond the picture's edge are 0xFF bytes.
    EXPECT_EQ(m_dialog->GetPixelBuffer()[100 * 3 + 1], 0xFF);
    EXPECT_EQ(m_dialog->GetPixelBuffer()[99 * 3 + 1], 0x00);
    m_device->ClearLog();
    EXPECT_EQ(Apply().text, CString(L"设置台标成功!"));
    EXPECT_EQ(Requests("SLGT"), (std::vector<std::string>{"<3.1X,SLGT,128,64,128,64,16711680>"}));
    EXPECT_EQ(Requests("SLGZ"), (std::vector<std::string>{"<3.1X,SLGZ,112,40>"}));
    EXPECT_EQ(Logo(kPort31).size(), 13440u);

    // On the port with steps of 16 the box is 112 x 48.
    DialogDriver(m_hDlg).SelectListItem(1454, 1);
    ChoosePicture(wide);
    m_device->ClearLog();
    EXPECT_EQ(Apply().text, CString(L"设置台标成功!"));
    EXPECT_EQ(Requests("SLGT"), (std::vector<std::string>{"<5X,SLGT,112,48,112,48,16711680>"}));

    // 513 pixels high: refused before anything is sent, and no buffer was
    // ever sized from it.
    ChoosePicture(high);
    EXPECT_TRUE(m_dialog->GetPixelBuffer().empty());
    m_device->ClearLog();
    RecordedMessageBox box = Apply();
    EXPECT_EQ(box.text, CString(L"高度太大！"));
    EXPECT_TRUE(Requests().empty());
    Close();
}

TEST_F(InputLogoDialog, ATextLogoIsRenderedSavedAndSent)
{
    LOGFONTW font{};
    font.lfHeight = -16;
    wcscpy_s(font.lfFaceName, L"Tahoma");
    CAppData::Instance().m_InputLogo = font;
    CAppData::Instance().m_InputLogoTextContent = L"AB\nCD";
    ::CreateDirectoryW(DeviceFolder().c_str(), nullptr);
    Open();
    DialogDriver driver(m_hDlg);
    EXPECT_EQ(driver.Text(1517).Left(2), CString(L"AB"));  // filled from the application data
    driver.SetText(1517, L"AB");
    m_device->ClearLog();
    RecordedMessageBox box = Apply();
    EXPECT_EQ(box.text, CString(L"设置台标成功!"));
    EXPECT_EQ(driver.Text(1547), CString(L"宽:64, 高:64"));
    std::vector<std::string> slgt = Requests("SLGT");
    ASSERT_EQ(slgt.size(), 1u);
    int box1 = 0, box2 = 0, content1 = 0, content2 = 0, colour = -1;
    ASSERT_EQ(sscanf(slgt[0].c_str(), "<3.1X,SLGT,%d,%d,%d,%d,%d>", &box1, &box2, &content1, &content2, &colour), 5);
    EXPECT_EQ(box1, 64);
    EXPECT_EQ(box2, 64);
    EXPECT_GT(content1, 5);
    EXPECT_LE(content1, 64);
    EXPECT_GT(content2, 5);
    EXPECT_EQ(Logo(kPort31).size(), 64u * 64 * 3);
    EXPECT_EQ(Requests("SLGZ"), (std::vector<std::string>{"<3.1X,SLGZ,64,64>"}));
    std::ifstream saved((DeviceFolder() + L"LastInputLogoText.bmp").c_str(), std::ios::binary);
    EXPECT_TRUE(saved.good());
    testsupport::SaveScreenshot(m_hDlg, "input_logo_text");

    // A trailing line break ends in an empty line: two lines, twice as high.
    driver.SetText(1517, L"AB\r\n");
    m_device->ClearLog();
    EXPECT_EQ(Apply().text, CString(L"设置台标成功!"));
    slgt = Requests("SLGT");
    ASSERT_EQ(slgt.size(), 1u);
    int twoLines = 0;
    ASSERT_EQ(sscanf(slgt[0].c_str(), "<3.1X,SLGT,%d,%d,%d,%d,%d>", &box1, &box2, &content1, &twoLines, &colour), 5);
    EXPECT_EQ(twoLines, 2 * content2);

    // An empty text is refused.
    driver.SetText(1517, L"");
    EXPECT_EQ(Apply().text, CString(L"请先输入文本!"));
    Close();
}

TEST_F(InputLogoDialog, ImmediateSettingsAndTheirFailures)
{
    Open();
    DialogDriver driver(m_hDlg);
    m_device->ClearLog();
    driver.Click(1369);  // bottom left: position 7
    EXPECT_EQ(m_dialog->GetHighlightedPosition(), 7);
    driver.SelectComboItem(1506, 2);
    driver.Click(1402);  // background not transparent
    driver.Click(1503);  // hide
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<3.1X,SLGP,-1,7>", "<3.1X,SLGB,2>", "<3.1X,SLGR,-1>",
                                                    "<3.1X,SLGE,0>"}));
    int32_t info[kLogoParameterCount] = {};
    ASSERT_TRUE(GetInputManager()->CopyInputLogoInfo(0, info));
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(info[1], 2);
    EXPECT_EQ(info[2], 0);  // only Apply writes the transparent colour
    EXPECT_EQ(info[3], -1);
    EXPECT_EQ(info[4], 7);

    // A failed command keeps the record and says so.
    m_device->Misbehave("SLGE", emulator::Misbehaviour().Error(1));
    driver.Press(1503);
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(m_boxes.Boxes().back().text, CString(L"设置台标使能失败！"));
    EXPECT_EQ(m_boxes.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    ASSERT_TRUE(GetInputManager()->CopyInputLogoInfo(0, info));
    EXPECT_EQ(info[0], 0);

    // The custom-position port shows its x and y and no highlighted button.
    driver.SelectListItem(1454, 1);
    EXPECT_EQ(driver.Check(1509), BST_CHECKED);
    EXPECT_TRUE(::IsWindowVisible(driver.Item(1504)));
    EXPECT_FALSE(::IsWindowVisible(driver.Item(1363)));
    EXPECT_EQ(driver.Text(1504), CString(L"100"));
    EXPECT_EQ(driver.Check(1402), BST_CHECKED);
    m_device->ClearLog();
    driver.SetText(1505, L"-20");
    driver.Click(1519);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<5X,SLGP,100,-20>"}));
    Close();
}

TEST_F(InputLogoDialog, WithoutLogoPortsTheCommandRefuses)
{
    GetInputManager()->RemoveAllPorts();
    GetInputManager()->AddPort(LogoPort(0, 4, L"IN 4", 0, 5, {}));
    EXPECT_EQ(OpenInputLogoDialog(nullptr), -1);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(L"All signl not support logo!"));
}

TEST_F(InputLogoDialog, ThePictureViewShowsThePictureAtItsSize)
{
    std::wstring path = m_root + L"view.bmp";
    WriteBitmap(path, 400, 300, [](int x, int y) { return x < 200 ? 0x2060C0u : (y < 150 ? 0xE0A020u : 0x208040u); });
    INT_PTR result = 0;
    int pickedX = 0, pickedY = 0;
    std::thread viewer([&] {
        CShowImageDlg view;
        view.SetDialogStringMember(path.c_str());
        result = view.DoModal();
        pickedX = view.m_nX, pickedY = view.m_nY;
    });
    HWND hView = testsupport::WaitForDialog(CShowImageDlg::IDD);
    ASSERT_NE(hView, nullptr);
    ::SendMessageW(hView, WM_NULL, 0, 0);  // the view has finished placing itself
    RECT client{}, window{};
    ::GetClientRect(hView, &client);
    ::GetWindowRect(hView, &window);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    const int width = window.right - window.left, height = window.bottom - window.top;
    EXPECT_EQ(window.left, (::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2);
    EXPECT_EQ(window.top, (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2);
    // The picture as the view draws it, into a bitmap of the test's: read
    // back from the display right after a repaint, the view once showed its
    // background alone (the picture arrived a moment later).
    testsupport::WindowPixels pixels = testsupport::PrintClient(hView);
    ASSERT_EQ(pixels.width, 400);
    EXPECT_EQ(pixels.At(10, 10), 0x2060C0u);
    EXPECT_EQ(pixels.At(399, 299), 0x208040u);
    testsupport::SavePixels(pixels, "show_image_view");
    ::PostMessageW(hView, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(0, 0));
    viewer.join();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(pickedX, 0);
    EXPECT_EQ(pickedY, 0);
    EXPECT_EQ(CMyTool::Instance().GetImagePixel(path.c_str(), 300, 10), RGB(0xE0, 0xA0, 0x20));

    // Closed with the close box: Cancel, no point.
    std::thread closed([&] {
        CShowImageDlg view;
        view.SetDialogStringMember(path.c_str());
        result = view.DoModal();
        pickedX = view.m_nX, pickedY = view.m_nY;
    });
    hView = testsupport::WaitForDialog(CShowImageDlg::IDD);
    ASSERT_NE(hView, nullptr);
    ::PostMessageW(hView, WM_SYSCOMMAND, SC_CLOSE, 0);
    closed.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(pickedX, -1);
    EXPECT_EQ(pickedY, -1);
}

} // namespace
