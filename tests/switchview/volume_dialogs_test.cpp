// Tests of the volume dialog and the video property dialog against the
// emulated processor: what the dialogs read when they open, what their
// buttons send, and what a refusal shows. The dialogs run modally on the
// test's thread; a second thread plays the operator.
#include "ports/VolumeSetDlg.h"
#include "res/volume_video_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;
using testsupport::DialogDriver;

namespace {

using Frames = std::vector<std::string>;

// Addresses count ports from 1, with X for inputs and Y for outputs: "3X" is the third input port
// and "2Y" the second output port.
const char kDevice[] = R"(card slot=2 type=input ports=4
card slot=3 type=output ports=4
)";

// Each test copies what it needs out of the controls inside the operate callback, because the
// dialog's window is gone once RunWith returns; the expectations then run on the test's own
// thread.
class VolumeDialogs : public devicetest::DeviceTest {
protected:
    // Runs the dialog modally here while "operate" drives it from another thread.
    INT_PTR RunWith(CDialog& dialog, UINT templateId, const std::function<void(DialogDriver&)>& operate)
    {
        // The driver has to start before DoModal, which blocks this thread until the dialog
        // closes. Capturing by reference is sound because the join below comes before the function
        // returns.
        std::thread driver([&] {
            HWND hwnd = testsupport::WaitForDialog(templateId);
            // With no window, operate never runs and the test's locals keep their initial values,
            // such as position -1, so the expectations on them fail.
            if (!hwnd)
                return;
            DialogDriver d(hwnd);
            operate(d);
        });
        INT_PTR result = dialog.DoModal();
        // After the join, everything operate wrote can be read here without a lock.
        driver.join();
        return result;
    }

    // TBM_SETPOS moves the thumb without notifying the parent, so the dialog learns nothing of the
    // move until ReleaseSlider or OK.
    static void SetSlider(DialogDriver& d, int position)
    {
        ::SendMessageW(d.Item(IDC_VOLUME_SLIDER), TBM_SETPOS, TRUE, position);
    }
    // The template has no Cancel button: Esc (IDCANCEL) closes it.
    static void Cancel(DialogDriver& d) { ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0); }
    static void ReleaseSlider(DialogDriver& d)
    {
        // The notification is built by hand because no mouse takes part. SendMessageW returns only
        // after the dialog has handled it, so hdr may live on the stack and the text can be read
        // straight afterwards.
        NMHDR hdr{d.Item(IDC_VOLUME_SLIDER), IDC_VOLUME_SLIDER, static_cast<UINT>(NM_RELEASEDCAPTURE)};
        ::SendMessageW(d.Handle(), WM_NOTIFY, IDC_VOLUME_SLIDER, reinterpret_cast<LPARAM>(&hdr));
    }
};

} // namespace

TEST_F(VolumeDialogs, OpensAtTheReadVolumeAndTheTextFollowsOnlyTheRelease)
{
    Connect(kDevice);
    // The emulator's outputs count from 0, so index 1 is the port addressed as "2Y". The value
    // must be set before the dialog opens and reads it.
    m_device->Modify([](emulator::DeviceState& s) { s.outputs[1].volume = 35; });
    CVolumeSetDlg dialog("2Y");
    std::wstring opened, dragged, released;
    int position = -1;
    INT_PTR result = RunWith(dialog, IDD_VOLUME_SET, [&](DialogDriver& d) {
        opened = d.Text(IDC_VOLUME_VALUE).GetString();
        position = static_cast<int>(::SendMessageW(d.Item(IDC_VOLUME_SLIDER), TBM_GETPOS, 0, 0));
        SetSlider(d, 70);
        dragged = d.Text(IDC_VOLUME_VALUE).GetString();
        ReleaseSlider(d);
        released = d.Text(IDC_VOLUME_VALUE).GetString();
        SetSlider(d, 80);  // not released: OK still sends the position
        d.Press(IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(35, position);
    EXPECT_EQ(L"35", opened);
    EXPECT_EQ(L"35", dragged);
    EXPECT_EQ(L"70", released);
    // One read at opening and one write at OK: neither the move to 70 nor its release sends a
    // frame.
    EXPECT_EQ((Frames{"<2Y,RADV>", "<2Y,WADV,80>"}), Requests());
    EXPECT_EQ(80, dialog.m_nVolume);
}

TEST_F(VolumeDialogs, CancelSendsNothingAndAFailedReadStartsAtZero)
{
    Connect(kDevice);
    CVolumeSetDlg dialog("1Y");
    RunWith(dialog, IDD_VOLUME_SET, [](DialogDriver& d) {
        SetSlider(d, 10);
        Cancel(d);
    });
    EXPECT_EQ((Frames{"<1Y,RADV>"}), Requests());
    // The slider stood at 10 when Esc closed the dialog, yet the member keeps 50.
    EXPECT_EQ(50, dialog.m_nVolume);  // the value read at opening

    m_device->ClearLog();
    // Set before the second dialog opens, since the volume is read during opening.
    m_device->Misbehave("RADV", Misbehaviour().NotSupported());
    CVolumeSetDlg refused("1Y");
    std::wstring text;
    int position = -1;
    RunWith(refused, IDD_VOLUME_SET, [&](DialogDriver& d) {
        text = d.Text(IDC_VOLUME_VALUE).GetString();
        position = static_cast<int>(::SendMessageW(d.Item(IDC_VOLUME_SLIDER), TBM_GETPOS, 0, 0));
        Cancel(d);
    });
    EXPECT_EQ(L"", text);
    EXPECT_EQ(0, position);
    // -1 tells a failed read from a real volume of 0, which the slider position alone cannot.
    EXPECT_EQ(-1, refused.m_nVolume);
}

TEST_F(VolumeDialogs, VideoPropertySendsTheCodeOfTheChosenEntryAtOnce)
{
    Connect(kDevice);
    CVideoProDlg dialog;
    dialog.m_nPortNumber = 3;
    int entries = 0, selected = -1;
    RunWith(dialog, IDD_VIDEO_PRO, [&](DialogDriver& d) {
        entries = static_cast<int>(::SendMessageW(d.Item(IDC_VIDEO_PRO_LIST), CB_GETCOUNT, 0, 0));
        selected = d.ComboSelection(IDC_VIDEO_PRO_LIST);
        // Nothing has been picked yet, so this sends the code of the preselected entry 0.
        d.Click(IDC_VIDEO_PRO_SET);
        d.SelectComboItem(IDC_VIDEO_PRO_LIST, 6);
        d.Click(IDC_VIDEO_PRO_SET);
        d.SelectComboItem(IDC_VIDEO_PRO_LIST, 4);
        d.Click(IDC_VIDEO_PRO_SET);
        d.Press(IDOK);
    });
    EXPECT_EQ(7, entries);
    EXPECT_EQ(0, selected);
    // Codes do not follow the list order: entry 0 sends 255, entry 6 sends 0 and entry 4 sends 18.
    // OK adds no fourth frame.
    EXPECT_EQ((Frames{"<3X,WICS,255>", "<3X,WICS,0>", "<3X,WICS,18>"}), Requests());
    EXPECT_EQ(0u, m_boxes.Count());
    // -1 is also what a combo box reports when nothing is selected; it maps to -1, not to a code.
    EXPECT_EQ(-1, CVideoProDlg::ColorSpaceCode(-1));
}

TEST_F(VolumeDialogs, VideoPropertyReportsARefusalAndStaysOpen)
{
    Connect(kDevice);
    // The two replies are used up in the order they are queued: the first click gets the error,
    // the second the not-supported answer.
    m_device->Misbehave("WICS", Misbehaviour().Error(3));
    m_device->Misbehave("WICS", Misbehaviour().NotSupported());
    CVideoProDlg dialog;
    dialog.m_nPortNumber = 2;
    RunWith(dialog, IDD_VIDEO_PRO, [](DialogDriver& d) {
        d.Click(IDC_VIDEO_PRO_SET);  // "RTER": a box
        d.Click(IDC_VIDEO_PRO_SET);  // "RTNS": nothing
        d.Press(IDCANCEL);
    });
    // Two refused clicks give a single box, so only the error reply is shown to the operator.
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Set color mode failed", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    EXPECT_EQ(L"Color space conversion", std::wstring(m_boxes.Boxes()[0].caption.GetString()));
}
