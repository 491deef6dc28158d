// MaskEditCore.h: the text model of the masked edit field — which positions
// take input, how typed, pasted and deleted characters move through the mask,
// and the one-step undo texts. No Windows header: the window side
// (KitMaskEdit.h) reads and writes the control and calls into this.
#pragma once

#include <string>

// A position is an input position when the literal holds the prompt
// character there. The working text is always as long as the literal after
// SyncShadowText. Selection ends are character indexes.
class CKitMaskEditCore {
public:
    CKitMaskEditCore() = default;
    virtual ~CKitMaskEditCore() = default;

    // ---- Character classes (virtual: a derived field may widen them) --------
    // Whether ch may stand at pos by the mask character there; may change
    // *ch ('<' lower-cases, '>' upper-cases). False outside the mask.
    virtual int IsValidChar(wchar_t* ch, int pos);
    virtual int IsPrintableChar(wchar_t ch);
    virtual int IsAlphaChar(wchar_t ch);
    // The check applied to pasted characters; the window side adds its own
    // conditions (an active mask).
    virtual int CheckChar(wchar_t* ch, int pos);
    // Typing at a position that takes no input.
    virtual void OnInvalidPosition() {}

    // ---- Positions -------------------------------------------------------------
    bool IsInputPosition(int pos) const;
    bool IsInLiteralRange(int pos) const;
    // Moves *pos onto an input position in the given direction; false when
    // it ran off the end (then *pos is just after the last input position,
    // or on the first input position when moving backward).
    bool FindInputPosition(int* pos, bool forward) const;

    // ---- Text operations -------------------------------------------------------
    // Cuts or pads the working text to the literal's length.
    void SyncShadowText();
    // The characters at input positions in [from, to); to = -1 is the end.
    std::wstring GetInputChars(int from, int to) const;
    // Writes text into the mask from pos on (the working text is cut at
    // pos); characters no later position accepts are dropped.
    void PutTextAt(const std::wstring& text, int pos);
    // Inserts ch at pos; the input characters behind move one input position
    // right and the last one falls off.
    void InsertCharAt(int pos, wchar_t ch);
    // Removes the selected input characters, moving the later ones left; the
    // selection collapses to its start.
    void DeleteSelection();
    // Types one character at the selection (overtype or insert).
    void PutChar(wchar_t ch);
    // Inserts every acceptable character of text at the selection start.
    void PasteText(const std::wstring& text);
    // Moves both selection ends forward onto input positions, end >= start.
    void AdjustSelection();

    // ---- State -------------------------------------------------------------------
    int m_nStartChar = 0;
    int m_nEndChar = 0;
    int m_bUseMask = 1;
    int m_bOverType = 0;
    int m_bRedo = 0;
    int m_bModified = 0;
    wchar_t m_chPrompt = L'_';
    std::wstring m_strMask;
    std::wstring m_strDefault;
    std::wstring m_strUndoBuffer;
    std::wstring m_strRedoBuffer;
    std::wstring m_strWindowText;  // the working text
    std::wstring m_strLiteral;
    int m_bUndoAtNextChange = 1;
};
