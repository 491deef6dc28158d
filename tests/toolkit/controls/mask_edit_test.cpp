// Masked input: the text model's character classes and shifting, and the
// field on a real edit window — typing, Backspace, Home and End, Delete,
// copy without literals, refused characters, undo and redo, paste, and the
// plain edit behaviour without a mask.
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitEdit.h"
#include "toolkit/controls/MaskEditCore.h"

#include <string>

using toolkittest::ControlsFixture;

namespace {

// One mask character, one typed character and the expected outcome. The stored value is compared
// for accepted input alone, so refused cases leave it 0.
struct MaskCase {
    wchar_t mask;
    wchar_t input;
    bool valid;
    wchar_t stored;
};

TEST(MaskEditCore, CharacterClassesOfTheMask)
{
    // Some classes change what they accept: '<' turns Q into q and '>' turns q into Q, yet '>'
    // refuses the digit 5. Space passes for '9' but not for '0', and '*' is no class at all, so it
    // refuses input.
    const MaskCase cases[] = {
        {L'0', L'7', true, L'7'}, {L'0', L'a', false, 0}, {L'0', L' ', false, 0},
        {L'9', L' ', true, L' '}, {L'#', L'-', true, L'-'}, {L'#', L'.', false, 0},
        {L'd', L',', true, L','}, {L'<', L'Q', true, L'q'}, {L'>', L'q', true, L'Q'},
        {L'>', L'5', false, 0}, {L'?', L' ', true, L' '}, {L'A', L'5', true, L'5'},
        {L'H', L'f', true, L'f'}, {L'H', L'g', false, 0}, {L'X', L' ', true, L' '},
        {L'L', L'1', false, 0}, {L'a', L' ', true, L' '}, {L'&', L'%', true, L'%'},
        {L'*', L'1', false, 0},
    };
    for (const MaskCase& c : cases) {
        CKitMaskEditCore core;
        core.m_strMask = std::wstring(1, c.mask);
        core.m_strLiteral = L"_";
        // The check takes a pointer and may rewrite the character, so it works on a copy and the
        // case keeps its input.
        wchar_t ch = c.input;
        EXPECT_EQ(c.valid, core.IsValidChar(&ch, 0) != 0) << char(c.mask) << " " << char(c.input);
        if (c.valid) {
            EXPECT_EQ(c.stored, ch) << char(c.mask);
        }
    }
    CKitMaskEditCore core;
    core.m_strMask = L"0";
    wchar_t ch = L'1';
    EXPECT_FALSE(core.IsValidChar(&ch, 1));  // outside the mask
}

TEST(MaskEditCore, PasteSkipsRefusedCharactersAndShiftsOverLiterals)
{
    CKitMaskEditCore core;
    core.m_strMask = L"00-00";
    core.m_strLiteral = L"__-__";
    // The field starts out showing its literal, in which underscores mark the positions still
    // open.
    core.m_strWindowText = core.m_strLiteral;
    // '1' goes to index 0, 'a' is refused without using up a position, and '2' goes to index 1.
    // The next position then skips the dash at 2 and becomes 3.
    core.PasteText(L"1a2");
    EXPECT_EQ(L"12-__", core.m_strWindowText);
    EXPECT_EQ(3, core.m_nStartChar);
    core.PasteText(L"345");  // the last one finds no position
    EXPECT_EQ(L"12-34", core.m_strWindowText);
}

// Mask 00/00/0000 on a real edit, with the beep counted.
class MaskEditTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The counter is static and outlives a single test, so it is reset here.
        beeps = 0;
        // A lambda without captures converts to the plain function pointer needed here, which is
        // why it counts in a static member. The previous handler is kept for TearDown to put back.
        previousBeep = KitSetMessageBeepProc([](UINT) -> BOOL { ++beeps; return TRUE; });
        ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
            CRect(10, 10, 200, 34), &parent, 100));
        ASSERT_TRUE(edit.SetEditMask(L"00/00/0000", L"__/__/____"));
    }
    void TearDown() override
    {
        KitSetMessageBeepProc(previousBeep);
        ControlsFixture::TearDown();
    }
    // Sends each character directly as WM_CHAR, so the result can be read on return without
    // pumping messages.
    void Type(const wchar_t* text)
    {
        for (; *text; ++text)
            edit.SendMessage(WM_CHAR, *text, 1);
    }
    // Sent directly, the key is not translated, so no WM_CHAR follows it. What a test sees is the
    // effect of the key-down message alone.
    void Key(UINT key) { edit.SendMessage(WM_KEYDOWN, key, 1); }
    std::wstring Text() const
    {
        CString text;
        edit.GetWindowText(text);
        return text.GetString();
    }
    // The start of the selection equals the caret position as long as nothing is selected.
    int Caret() const
    {
        int start = 0, end = 0;
        edit.GetSel(start, end);
        return start;
    }
    // Gives an empty string when the clipboard cannot be opened or holds no text. The text is
    // copied before the memory is unlocked.
    static std::wstring ClipboardText()
    {
        std::wstring text;
        if (::OpenClipboard(nullptr)) {
            if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        return text;
    }

    static int beeps;
    KitMessageBeepProc previousBeep = nullptr;
    CKitEdit edit;
};

int MaskEditTest::beeps = 0;

TEST_F(MaskEditTest, TypingFillsInputPositionsAndSkipsLiterals)
{
    EXPECT_EQ(L"__/__/____", Text());
    // '1' and '2' fill indexes 0 and 1, and '3' skips the slash to index 3, leaving the caret at
    // 4. Backspace then empties index 3 and stops there.
    Type(L"123");
    EXPECT_EQ(L"12/3_/____", Text());
    EXPECT_EQ(4, Caret());
    Key(VK_BACK);
    EXPECT_EQ(L"12/__/____", Text());
    EXPECT_EQ(3, Caret());
    Key(VK_HOME);
    EXPECT_EQ(0, Caret());
    Key(VK_END);
    // End goes to 10, the length of the whole field, past positions that are still open.
    EXPECT_EQ(10, Caret());
    EXPECT_EQ(0, beeps);
}

TEST_F(MaskEditTest, DeleteShiftsLeftAndCopyLeavesTheLiteralsOut)
{
    Type(L"12345678");
    EXPECT_EQ(L"12/34/5678", Text());
    edit.SetSel(0, -1);
    edit.SendMessage(WM_COPY);
    EXPECT_EQ(L"12345678", ClipboardText());
    edit.SetSel(0, 0);
    // With nothing selected the first digit goes, and the seven after it move left across the
    // slashes, leaving the last position open.
    Key(VK_DELETE);
    EXPECT_EQ(L"23/45/678_", Text());
}

TEST_F(MaskEditTest, RefusedCharacterBeepsAndChangesNothing)
{
    edit.SetSel(0, 0);
    Type(L"x");
    EXPECT_EQ(1, beeps);
    EXPECT_EQ(L"__/__/____", Text());
    CKitEdit upper;
    ASSERT_TRUE(upper.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 100, 60), &parent, 101));
    upper.SetEditMask(L">>", L"__");
    upper.SendMessage(WM_CHAR, L'k', 1);
    CString text;
    upper.GetWindowText(text);
    EXPECT_STREQ(L"K_", text);
}

TEST_F(MaskEditTest, SecondUndoRedoes)
{
    Type(L"12");
    Key(VK_DELETE);  // a second step: the typing run is one undo step
    const std::wstring afterDelete = Text();
    edit.SendMessage(WM_UNDO);
    const std::wstring undone = Text();
    EXPECT_NE(afterDelete, undone);
    // The second undo brings back the text after Delete and does not step further back into the
    // typing.
    edit.SendMessage(WM_UNDO);
    EXPECT_EQ(afterDelete, Text());
}

TEST_F(MaskEditTest, PasteTakesOnlyAcceptedCharacters)
{
    ASSERT_TRUE(edit.SetEditMask(L"00-00", L"__-__"));
    ASSERT_TRUE(::OpenClipboard(edit.m_hWnd));
    ::EmptyClipboard();
    // Three characters and the terminating zero. Once SetClipboardData succeeds the system owns
    // the memory, so the test does not free it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4 * sizeof(wchar_t));
    memcpy(::GlobalLock(memory), L"1a2", 4 * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    edit.SetSel(0, 0);
    // The clipboard is closed by now, because the edit has to open it itself to paste.
    edit.SendMessage(WM_PASTE);
    EXPECT_EQ(L"12-__", Text());
}

TEST_F(MaskEditTest, MaskAndLiteralOfDifferentLengthAreRefused)
{
    EXPECT_FALSE(edit.SetEditMask(L"000", L"__"));
    Type(L"9");
    EXPECT_EQ(L"9_/__/____", Text());  // the previous mask still holds
}

TEST_F(MaskEditTest, WithoutMaskTheEditBehavesAsThePlatformEdit)
{
    CKitEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 200, 60), &parent, 102));
    plain.SendMessage(WM_CHAR, L'a', 1);
    plain.SendMessage(WM_CHAR, L'b', 1);
    // A plain edit deletes on the character message and not on the key-down. Of the two backspaces
    // one takes effect, so "ab" becomes "a" and not an empty text.
    plain.SendMessage(WM_KEYDOWN, VK_BACK, 1);
    plain.SendMessage(WM_CHAR, VK_BACK, 1);
    CString text;
    plain.GetWindowText(text);
    EXPECT_STREQ(L"a", text);
    EXPECT_EQ(0, beeps);
}

} // namespace
