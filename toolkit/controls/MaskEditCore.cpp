// MaskEditCore.cpp: the masked field's text model (see MaskEditCore.h).
#include "toolkit/controls/MaskEditCore.h"

#include <cwctype>

// Goes through the virtual IsAlphaChar, so a derived field that widens the letters widens the
// printable characters with them.
int CKitMaskEditCore::IsPrintableChar(wchar_t ch)
{
    return std::iswprint(ch) || IsAlphaChar(ch);
}

int CKitMaskEditCore::IsAlphaChar(wchar_t ch)
{
    // A character with a distinct upper or lower form counts as a letter even when iswalpha
    // refuses it.
    return std::iswalpha(ch) || std::towupper(ch) != ch || std::towlower(ch) != ch;
}

int CKitMaskEditCore::IsValidChar(wchar_t* ch, int pos)
{
    // The mask may be shorter than the literal, so the bound is tested here and not left to
    // IsInputPosition. *ch is rewritten only when the character is accepted.
    if (pos < 0 || pos >= int(m_strMask.size()))
        return 0;
    const wchar_t c = *ch;
    const bool space = std::iswspace(c) != 0;
    const bool digit = std::iswdigit(c) != 0;
    switch (m_strMask[pos]) {
    case L'#': return digit || space || c == L'-' || c == L'+';
    case L'&': return IsPrintableChar(c);
    case L'0': return digit;
    case L'9': return digit || space;
    case L'<':
        if (!IsAlphaChar(c))
            return 0;
        *ch = wchar_t(std::towlower(c));
        return 1;
    case L'>':
        if (!IsAlphaChar(c))
            return 0;
        *ch = wchar_t(std::towupper(c));
        return 1;
    case L'?': return IsAlphaChar(c) || space;
    case L'A': return std::iswalnum(c) || IsAlphaChar(c);
    case L'H': return std::iswxdigit(c) != 0;
    case L'L': return IsAlphaChar(c);
    case L'X': return std::iswxdigit(c) || space;
    case L'a': return std::iswalnum(c) || IsAlphaChar(c) || space;
    case L'd': return digit || space || c == L'-' || c == L'+' || c == L'.' || c == L',';
    default: return 0;
    }
}

int CKitMaskEditCore::CheckChar(wchar_t* ch, int pos)
{
    // With no active mask the answer is 0, so PasteText then takes nothing but prompt characters.
    if (!m_bUseMask || m_strMask.empty())
        return 0;
    if (!IsPrintableChar(*ch))
        return 1;
    if (pos >= int(m_strMask.size()) || !IsInputPosition(pos))
        return 0;
    return IsValidChar(ch, pos);
}

bool CKitMaskEditCore::IsInLiteralRange(int pos) const
{
    return pos >= 0 && pos < int(m_strLiteral.size());
}

bool CKitMaskEditCore::IsInputPosition(int pos) const
{
    // Tests the literal, not the working text, so typing never changes which positions take input.
    // The prompt character therefore cannot serve as fixed text in the literal.
    return IsInLiteralRange(pos) && m_strLiteral[pos] == m_chPrompt;
}

bool CKitMaskEditCore::FindInputPosition(int* pos, bool forward) const
{
    if (IsInputPosition(*pos))
        return true;
    // The search is bounded by the working text, so its length must already match the literal's.
    const int length = int(m_strWindowText.size());
    if (forward) {
        for (int p = *pos + 1; p < length; ++p) {
            if (IsInputPosition(p)) {
                *pos = p;
                return true;
            }
        }
        // Nothing ahead: walk back from the end to the last input position and stop just behind
        // it. With literal "(__)" and *pos = 3, last ends at 2 and *pos stays 3. Without any input
        // position *pos becomes 0.
        int last = length - 1;
        while (last >= 0 && !IsInputPosition(last))
            --last;
        *pos = last + 1;
        return false;
    }
    for (int p = *pos - 1; p >= 0; --p) {
        if (IsInputPosition(p)) {
            *pos = p;
            return true;
        }
    }
    // Nothing behind: fall back to the first input position, or to the text length when there is
    // none.
    int first = 0;
    while (first < length && !IsInputPosition(first))
        ++first;
    *pos = first;
    return false;
}

void CKitMaskEditCore::SyncShadowText()
{
    // Padding comes from the literal's own tail, so the positions added show their prompts and
    // fixed characters.
    if (m_strWindowText.size() > m_strLiteral.size())
        m_strWindowText.resize(m_strLiteral.size());
    else if (m_strWindowText.size() < m_strLiteral.size())
        m_strWindowText += m_strLiteral.substr(m_strWindowText.size());
}

std::wstring CKitMaskEditCore::GetInputChars(int from, int to) const
{
    const int length = int(m_strWindowText.size());
    if (to < 0 || to > length)
        to = length;
    // Unfilled input positions contribute their prompt character, so gaps keep their place when
    // PutTextAt writes the result back.
    std::wstring chars;
    for (int p = from < 0 ? 0 : from; p < to; ++p) {
        if (IsInputPosition(p))
            chars += m_strWindowText[p];
    }
    return chars;
}

void CKitMaskEditCore::PutTextAt(const std::wstring& text, int pos)
{
    if (pos < 0)
        pos = 0;
    // Cutting at pos makes each append below land at index p, as long as the text reached pos
    // before.
    if (pos < int(m_strWindowText.size()))
        m_strWindowText.resize(pos);
    size_t next = 0;
    for (int p = pos; IsInLiteralRange(p) && next < text.size(); ++p) {
        wchar_t ch = text[next];
        // The prompt passes without a mask check so that gaps survive a move. A refused character
        // is not skipped: it waits for a later position, and those behind it wait too. With mask
        // "00/00" and text "12/__", putting "34" at 2 copies '/' first, then gives "12/34".
        if (IsInputPosition(p) && (ch == m_chPrompt || IsValidChar(&ch, p))) {
            m_strWindowText += ch;
            ++next;
        } else {
            m_strWindowText += m_strLiteral[p];
        }
    }
    SyncShadowText();
}

void CKitMaskEditCore::InsertCharAt(int pos, wchar_t ch)
{
    if (!IsInLiteralRange(pos))
        return;
    // The tail is collected before PutTextAt cuts the text. With four digit positions holding
    // "12__", inserting '9' at 1 writes "92_" from there, giving "192_"; the last prompt no longer
    // fits.
    PutTextAt(std::wstring(1, ch) + GetInputChars(pos, -1), pos);
}

void CKitMaskEditCore::DeleteSelection()
{
    if (m_nStartChar == m_nEndChar)
        return;
    // Expects start <= end. With "1234" in four digit positions and selection 1 to 3, the tail "4"
    // is written at 1 and the literal refills the rest: "14__".
    PutTextAt(GetInputChars(m_nEndChar, -1), m_nStartChar);
    m_nEndChar = m_nStartChar;
}

void CKitMaskEditCore::PutChar(wchar_t ch)
{
    if (m_nStartChar >= int(m_strLiteral.size())) {
        OnInvalidPosition();
        return;
    }
    if (m_nStartChar != m_nEndChar)
        DeleteSelection();
    // The selection may start on fixed text, so step to the next input position before storing.
    FindInputPosition(&m_nStartChar, true);
    if (m_bOverType) {
        // Overtype replaces one character in place; the input behind it does not move.
        if (IsInLiteralRange(m_nStartChar) && m_nStartChar < int(m_strWindowText.size()))
            m_strWindowText[m_nStartChar] = ch;
    } else {
        InsertCharAt(m_nStartChar, ch);
    }
    // Step past the typed character, then over fixed text: in "__/__", typing at 1 leaves the
    // selection at 3.
    if (m_nStartChar < int(m_strLiteral.size()))
        ++m_nStartChar;
    FindInputPosition(&m_nStartChar, true);
    m_nEndChar = m_nStartChar;
}

void CKitMaskEditCore::PasteText(const std::wstring& text)
{
    if (m_nStartChar != m_nEndChar)
        DeleteSelection();
    int i = m_nStartChar;
    if (i >= int(m_strWindowText.size()))
        return;
    for (wchar_t ch : text) {
        if (i >= int(m_strWindowText.size()))
            break;
        wchar_t c = ch;
        // CheckChar may change the case of the copy. A refused character is dropped without moving
        // i, so pasting "1-2" into digit positions gives "12". Printable characters other than the
        // prompt are refused on fixed text, so the selection should start on an input position, as
        // AdjustSelection arranges.
        if (c != m_chPrompt && !CheckChar(&c, i))
            continue;
        InsertCharAt(i, c);
        ++i;
        FindInputPosition(&i, true);
    }
    FindInputPosition(&i, true);
    m_nStartChar = m_nEndChar = i;
}

void CKitMaskEditCore::AdjustSelection()
{
    FindInputPosition(&m_nStartChar, true);
    FindInputPosition(&m_nEndChar, true);
    // Restores start <= end, the order DeleteSelection relies on.
    if (m_nEndChar < m_nStartChar)
        m_nEndChar = m_nStartChar;
}
