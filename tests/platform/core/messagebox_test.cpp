// Tests of AfxMessageBox and the message-box sink, with the recording sink
// the other test programs use too.
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/resource.h"
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <thread>

namespace {

TEST(MessageBox, BoxOnAWorkerThreadIsRecordedAndAnsweredYes)
{
    MessageBoxRecorder recorder;
    recorder.QueueAnswer(IDYES);
    int answer = 0;
    DWORD workerId = 0;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        answer = AfxMessageBox(L"当前温度过高！继续？", MB_YESNO | MB_ICONEXCLAMATION);
    });
    ASSERT_TRUE(recorder.WaitForCount(1));
    worker.join();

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
    EXPECT_EQ(IDOK, AfxMessageBox(IDS_OVER_TEMPERATURE, MB_OK | MB_ICONINFORMATION));
    AfxSetUILanguage(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    AfxMessageBox(IDS_OVER_TEMPERATURE);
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
    ASSERT_EQ(std::size(cases), boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(cases[i].shown, boxes[i].type) << i;
}

TEST(MessageBox, WindowFormPassesOwnerCaptionAndTypeUnchanged)
{
    MessageBoxRecorder recorder;
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(IDNO, AfxShowMessageBox(owner, L"删除？", L"提示", MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(IDCANCEL, AfxShowMessageBox(nullptr, L"t", nullptr, MB_CANCELTRYCONTINUE));
    auto boxes = recorder.Boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(owner, boxes[0].owner);
    EXPECT_STREQ(L"提示", boxes[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2), boxes[0].type);
    EXPECT_STREQ(L"platform_messagebox_test", boxes[1].caption);
}

TEST(MessageBox, SinkReplacementReturnsThePreviousOne)
{
    int calls = 0;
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
    EXPECT_EQ(2, calls);
    MessageBoxSink previous = AfxSetMessageBoxSink(nullptr);
    ASSERT_TRUE(previous);
    EXPECT_EQ(IDRETRY, previous(nullptr, L"", L"", MB_OK));
}

}  // namespace
