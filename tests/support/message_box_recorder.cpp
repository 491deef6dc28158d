// message_box_recorder.cpp: the recording message-box sink for tests.
#include "tests/support/message_box_recorder.h"

#include <chrono>

// Takes over the message-box sink for its lifetime, so that a box becomes a list entry and an
// immediate answer. Record stores the box, picks a queued or default answer and wakes
// WaitForCount. One mutex guards the boxes and answers, as boxes may come from other threads than
// the test's.
MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = AfxSetMessageBoxSink(
        [this](HWND owner, const CString& text, const CString& caption, UINT type) {
            return Record(owner, text, caption, type);
        });
}

// Nested recorders must end in reverse order, or a sink pointing to a destroyed one is put back.
MessageBoxRecorder::~MessageBoxRecorder() { AfxSetMessageBoxSink(std::move(m_previous)); }

void MessageBoxRecorder::QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_answers.push_back(answer);
}

// Returns a copy, which stays valid while other threads add boxes.
std::vector<RecordedMessageBox> MessageBoxRecorder::Boxes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes;
}

size_t MessageBoxRecorder::Count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_boxes.size();
}

bool MessageBoxRecorder::WaitForCount(size_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_boxes.size() >= count; });
}

int MessageBoxRecorder::DefaultAnswer(UINT type)
{
    static const int buttons[][3] = {
        {IDOK, 0, 0},                         // MB_OK
        {IDOK, IDCANCEL, 0},                  // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},         // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},              // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                     // MB_YESNO
        {IDRETRY, IDCANCEL, 0},               // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},   // MB_CANCELTRYCONTINUE
    };
    UINT kind = type & MB_TYPEMASK;
    if (kind >= sizeof buttons / sizeof buttons[0])
        return IDOK;
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: kind 4, index 1, so IDNO. An index without a button falls
    // back to the first.
    UINT index = (type & MB_DEFMASK) >> 8;
    int answer = index < 3 ? buttons[kind][index] : 0;
    return answer ? answer : buttons[kind][0];
}

int MessageBoxRecorder::Record(HWND owner, const CString& text, const CString& caption, UINT type)
{
    int answer;
    {
        // One lock covers both steps, so answers go out in the order the boxes are listed.
        std::lock_guard<std::mutex> lock(m_lock);
        m_boxes.push_back({owner, text, caption, type, GetCurrentThreadId()});
        if (m_answers.empty()) {
            answer = DefaultAnswer(type);
        } else {
            answer = m_answers.front();
            m_answers.pop_front();
        }
    }
    m_changed.notify_all();
    return answer;
}
