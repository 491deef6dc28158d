// Tests of AfxMessageBox and the message-box sink (and of a real box sized
// to its caption), with the recording sink
// the other test programs use too.
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/resource.h"
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <thread>

namespace {

// Message-box calls end in a replaceable sink, and these tests check what reaches it. A
// MessageBoxRecorder puts itself in as the sink while it lives, answers from a queue and keeps the
// text, caption, type, owner and thread of the boxes for the checks. The sink, the application
// name and the user-interface language outlive a single call, so a test that changes them also
// sets them back. One test uses the real box instead, which a second thread has to measure and
// close.
TEST(MessageBox, BoxOnAWorkerThreadIsRecordedAndAnsweredYes)
{
    MessageBoxRecorder recorder;
    // Queued before the worker starts, since the worker may reach the box at any moment after
    // that.
    recorder.QueueAnswer(IDYES);
    int answer = 0;
    DWORD workerId = 0;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        answer = AfxMessageBox(L"当前温度过高！继续？", MB_YESNO | MB_ICONEXCLAMATION);
    });
    ASSERT_TRUE(recorder.WaitForCount(1));
    worker.join();

    // answer and workerId are written by the worker without a lock, so they are read only after
    // the join.
    EXPECT_EQ(IDYES, answer);
    auto boxes = recorder.Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ(L"当前温度过高！继续？", boxes[0].text);
    EXPECT_STREQ(L"platform_messagebox_test", boxes[0].caption);  // the exe title, no app yet
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION), boxes[0].type);
    EXPECT_EQ(workerId, boxes[0].threadId);
    EXPECT_NE(GetCurrentThreadId(), boxes[0].threadId);
    EXPECT_EQ(nullptr, boxes[0].owner);  // a worker thread has no active window
}

TEST(MessageBox, StringIdTextInTheUiLanguageAndAppCaption)
{
    MessageBoxRecorder recorder;
    AfxSetUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    AfxSetAppName(L"Orvanta");
    // The id is turned into text in the language set at the time of the call, so the same id gives
    // English here and Chinese after the switch below.
    EXPECT_EQ(IDOK, AfxMessageBox(IDS_OVER_TEMPERATURE, MB_OK | MB_ICONINFORMATION));
    AfxSetUILanguage(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    AfxMessageBox(IDS_OVER_TEMPERATURE);
    // Null goes back to the exe title, which another test in this program expects as its caption.
    AfxSetAppName(nullptr);

    auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_STREQ(L"Current equipment temperature is too high!", boxes[0].text);
    EXPECT_STREQ(L"Orvanta", boxes[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes[0].type);
    EXPECT_STREQ(L"当前温度过高！", boxes[1].text);
}

TEST(MessageBox, DefaultIconWhenTheTypeHasNone)
{
    MessageBoxRecorder recorder;
    // Each row pairs the type passed in with the type the box must get. Without an icon, OK and
    // OK/Cancel gain the exclamation mark and the two Yes/No forms the question mark, while
    // Retry/Cancel stays bare. An icon already given is kept, and so are other bits such as
    // MB_DEFBUTTON2.
    const struct {
        UINT type;
        UINT shown;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
    };
    for (const auto& c : cases)
        AfxMessageBox(L"x", c.type);
    auto boxes = recorder.Boxes();
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(std::size(cases), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(cases[i].shown, boxes[i].type) << i;
}

TEST(MessageBox, WindowFormPassesOwnerCaptionAndTypeUnchanged)
{
    MessageBoxRecorder recorder;
    // A made-up handle is enough, because it is only compared with the recorded owner.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    // No answer is queued, so the recorder gives the default button: MB_DEFBUTTON2 makes that No
    // here, and the first button of the next box is Cancel.
    EXPECT_EQ(IDNO, AfxShowMessageBox(owner, L"删除？", L"提示", MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(IDCANCEL, AfxShowMessageBox(nullptr, L"t", nullptr, MB_CANCELTRYCONTINUE));
    auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(owner, boxes[0].owner);
    EXPECT_STREQ(L"提示", boxes[0].caption);
    // Unlike AfxMessageBox with a bare MB_YESNO, this form adds no question mark.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2), boxes[0].type);
    // A null caption falls back to the exe title.
    EXPECT_STREQ(L"platform_messagebox_test", boxes[1].caption);
}

// A real box with a short text under a long caption is wide enough for the
// whole caption (it was cut off), and its OK button stays inside it.
TEST(MessageBox, ARealBoxShowsItsWholeCaption)
{
    const wchar_t caption[] = L"拼接处理器控制程序 — a caption longer than the text";
    // Filled in by the watcher and read by the test after the join; a boxWidth still at 0 means
    // that no box was found.
    struct Seen {
        int boxWidth = 0, captionWidth = 0;
        RECT button = {}, client = {};
    } seen;
    // The box is modal and holds up the thread that opens it, so the watcher must be running
    // before the box is shown.
    std::thread watcher([&] {
        HWND box = nullptr;
        // Up to 500 tries 10 ms apart, about 5 s in all.
        for (int i = 0; i < 500 && box == nullptr; ++i) {
            // #32770 is the window class of Windows dialogs, message boxes included; the unusual
            // caption picks out this one.
            box = ::FindWindowW(L"#32770", caption);
            if (box == nullptr || !::IsWindowVisible(box)) {
                // A box that exists but is still hidden counts as not found, so the loop goes on.
                box = nullptr;
                ::Sleep(10);
            }
        }
        if (box == nullptr)
            return;
        NONCLIENTMETRICSW metrics = {};
        // Windows needs the structure size filled in before the call.
        metrics.cbSize = sizeof(metrics);
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
        HDC dc = ::GetDC(nullptr);
        // The previous font is kept so that it can be selected again; a font should not be deleted
        // while a device context still holds it.
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, caption, int(std::wcslen(caption)), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        ::DeleteObject(font);
        seen.captionWidth = size.cx + metrics.iCaptionWidth;  // the text and the close button
        // The box may still be laying itself out: looked at until it is
        // wide enough and its button centred, or 5 s have gone.
        for (int i = 0; i < 500; ++i) {
            RECT rect = {};
            ::GetWindowRect(box, &rect);
            seen.boxWidth = rect.right - rect.left;
            ::GetClientRect(box, &seen.client);
            // The button's rectangle arrives in screen coordinates and is mapped as two points
            // into the box's client area, where it can be compared with the client rectangle.
            if (HWND ok = ::GetDlgItem(box, IDOK)) {
                ::GetWindowRect(ok, &seen.button);
                ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.button), 2);
            }
            // A client area 200 wide has its centre at 100, so a button from 60 to 140 passes, as
            // does one up to 4 pixels off. If the tries run out, the last values measured are the
            // ones the test checks.
            if (seen.boxWidth >= seen.captionWidth
                && std::abs((seen.button.left + seen.button.right) / 2 - seen.client.right / 2) <= 4)
                break;
            ::Sleep(10);
        }
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // A null sink selects the real message box.
    AfxSetMessageBoxSink(nullptr);
    EXPECT_EQ(IDOK, AfxShowMessageBox(nullptr, L"保存成功!", caption, MB_OK | MB_ICONEXCLAMATION));
    watcher.join();
    ASSERT_GT(seen.boxWidth, 0) << "no box seen";
    EXPECT_GE(seen.boxWidth, seen.captionWidth);
    EXPECT_GE(seen.button.left, seen.client.left);
    EXPECT_LE(seen.button.right, seen.client.right);
    // The button stays about centred.
    EXPECT_LE(std::abs((seen.button.left + seen.button.right) / 2 - seen.client.right / 2), 4)
        << seen.button.left << "-" << seen.button.right << " in " << seen.client.right << ", box " << seen.boxWidth
        << ", caption " << seen.captionWidth;
}

TEST(MessageBox, SinkReplacementReturnsThePreviousOne)
{
    int calls = 0;
    // The value returned becomes the answer of the box. The sink holds a reference to calls, so it
    // has to be taken out before this test ends.
    MessageBoxSink first = [&](HWND, const CString&, const CString&, UINT) { ++calls; return IDRETRY; };
    MessageBoxSink before = AfxSetMessageBoxSink(first);
    EXPECT_FALSE(before);  // the real message box
    EXPECT_EQ(IDRETRY, AfxMessageBox(L"a"));
    {
        MessageBoxRecorder recorder;  // stacks on top and puts "first" back
        recorder.QueueAnswer(IDABORT);
        EXPECT_EQ(IDABORT, AfxMessageBox(L"b", MB_ABORTRETRYIGNORE));
        EXPECT_EQ(IDABORT, AfxMessageBox(L"c", MB_ABORTRETRYIGNORE));  // queue empty: default button
    }
    EXPECT_EQ(IDRETRY, AfxMessageBox(L"d"));
    // Only "a" and "d" reached this sink; the recorder took "b" and "c".
    EXPECT_EQ(2, calls);
    MessageBoxSink previous = AfxSetMessageBoxSink(nullptr);
    ASSERT_TRUE(previous);
    // The sink handed back can still be called directly after its removal.
    EXPECT_EQ(IDRETRY, previous(nullptr, L"", L"", MB_OK));
}

}  // namespace
