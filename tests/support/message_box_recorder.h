// message_box_recorder.h: a message-box sink for tests — records every box
// (owner, text, caption, type, thread) and answers it from a script.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct RecordedMessageBox {
    HWND owner;
    CString text;
    CString caption;
    UINT type;
    DWORD threadId;
};

// Installs itself as the sink while it lives (put back on destruction).
// Boxes take the queued answers in order; with none queued a box gets its
// default button, as if the user pressed Enter.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void QueueAnswer(int answer);
    std::vector<RecordedMessageBox> Boxes() const;
    size_t Count() const;
    // Waits until at least "count" boxes were raised; false on time-out.
    bool WaitForCount(size_t count, DWORD timeoutMs = 5000) const;

    // The button Enter would press in a box of "type".
    static int DefaultAnswer(UINT type);

private:
    int Record(HWND owner, const CString& text, const CString& caption, UINT type);

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<RecordedMessageBox> m_boxes;
    std::deque<int> m_answers;
    MessageBoxSink m_previous;
};
