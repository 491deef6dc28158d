// The keyboard manager without real input: clients and their hooks and the
// dispatch of a key; and the access-key matching. (The mouse manager's tests
// are in input_managers_input_test.cpp: leaving tracking resets the real
// pointer, so they run alone.)
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/KitHookManager.h"
#include "toolkit/commandbars/KitInputManagers.h"

namespace {

// A keyboard client that logs its name and answers as told.
class KeyClient : public CKitHookManagerHookAble {
public:
    KeyClient(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) override
    {
        EXPECT_EQ(nullptr, hWnd);
        EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), nMessage);
        EXPECT_EQ(static_cast<WPARAM>('K'), wParam);
        m_log->push_back(m_id);
        return m_answer;
    }
    int m_id;
    std::vector<int>* m_log;
    int m_answer = 0;
};

TEST(KeyboardManager, ClientsHooksAndTheDispatchOfAKey)
{
    CKitKeyboardManager* keyboard = CKitKeyboardManager::GetInstance();
    std::vector<int> log;
    KeyClient older(1, &log), newer(2, &log);
    EXPECT_FALSE(keyboard->IsKeyboardHooked());
    keyboard->AddClient(&older);
    keyboard->AddClient(&newer);
    keyboard->AddClient(&newer);
    EXPECT_TRUE(keyboard->IsKeyboardHooked());
    EXPECT_TRUE(keyboard->IsCallWndProcHooked());

    struct Case {
        int answerNewer;
        int answerOlder;
        BOOL swallowed;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {0, 0, TRUE, {2, 1}},   // nobody wants it: still swallowed while a menu tracks
        {1, 0, TRUE, {2}},      // handled
        {2, 0, FALSE, {2}},     // left to the focused window
        {0, 2, FALSE, {2, 1}},
    };
    for (const Case& c : cases) {
        log.clear();
        newer.m_answer = c.answerNewer;
        older.m_answer = c.answerOlder;
        EXPECT_EQ(c.swallowed, keyboard->DispatchKey(WM_KEYDOWN, 'K', 0));
        EXPECT_EQ(c.asked, log);
    }

    keyboard->RemoveClient(&newer);
    EXPECT_TRUE(keyboard->IsKeyboardHooked());
    keyboard->RemoveClient(&older);
    EXPECT_FALSE(keyboard->IsKeyboardHooked());
    EXPECT_FALSE(keyboard->IsCallWndProcHooked());
}

TEST(AccessKeys, MnemonicIndexAndKeyMatching)
{
    const struct {
        const wchar_t* text;
        int index;
    } mnemonics[] = {
        {L"&File", 0}, {L"Save &As", 5}, {L"R&&D &Tools", 5}, {L"A&&B", -1}, {L"None", -1}, {L"", -1},
        {L"&&&X", 2},
    };
    for (const auto& m : mnemonics)
        EXPECT_EQ(m.index, FindMnemonicIndex(m.text)) << static_cast<const void*>(m.text);
    EXPECT_EQ(-1, FindMnemonicIndex(nullptr));

    const struct {
        wchar_t ch;
        UINT key;
        BOOL match;
    } keys[] = {
        {L'1', VK_NUMPAD1, TRUE}, {L'2', VK_NUMPAD1, FALSE}, {L'a', 'A', TRUE}, {L'A', 'A', TRUE},
        {L'b', 'A', FALSE}, {L'1', '1', TRUE}, {L'a', VK_SHIFT, FALSE}, {L'a', VK_F5, FALSE},
    };
    for (const auto& k : keys)
        EXPECT_EQ(k.match, CharMatchesVirtualKey(k.ch, k.key)) << static_cast<int>(k.ch) << " " << k.key;
    EXPECT_EQ(L'Q', CharUpperOne(L'q'));
    EXPECT_EQ(L'\x00C4', CharUpperOne(L'\x00E4'));
}

} // namespace
