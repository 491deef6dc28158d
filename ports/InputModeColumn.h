// InputModeColumn.h: the 3D mode column of the input port configuration —
// MyCCellColumnTraitCombo (per-row choices and editability, and the port of
// the cell being edited) and CMyGridEditorComboBox (sends the chosen mode
// with "WO3D" as soon as the selection is accepted and tells the result once
// the combo's notification has returned) — and the mode texts.
#pragma once

#include "controls/CellColumnTraits.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The text of a 3D mode number: the four named modes, the packed mode, and
// "UnKownmode" followed by m - 4 for any higher number.
CString ThreeDModeText(int mode);

// The per-row editability and choices are kept by the row's port number
// (its item data), which stays with the row when the list is sorted.
class MyCCellColumnTraitCombo : public CCellColumnTraitCombo {
public:
    ~MyCCellColumnTraitCombo() override;

    CWnd* BeginCellEdit(CCellListCtrl& list, int row, int col) override;

    void SetRowEditable(int port, bool editable) { m_editable[port] = editable; }
    void SetRowChoices(int port, std::vector<std::pair<int, CString>> choices) { m_rowChoices[port] = std::move(choices); }
    const std::vector<std::pair<int, CString>>& Choices() const { return m_choices; }
    int GetRememberedPort() const { return m_port; }
    // "WO3D" with the mode to the remembered port; true for "RTOK".
    bool WriteMode(int mode);

protected:
    CCellEditorComboBox* CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style,
                                            const CRect& rect) override;

private:
    std::map<int, bool> m_editable;
    std::map<int, std::vector<std::pair<int, CString>>> m_rowChoices;
    int m_port = -1;
};

class CMyGridEditorComboBox : public CCellEditorComboBox {
public:
    using CCellEditorComboBox::CCellEditorComboBox;
    void SetOwnerTrait(MyCCellColumnTraitCombo* trait) { m_pTrait = trait; }

protected:
    afx_msg BOOL OnSelectionAccepted();
    DECLARE_MESSAGE_MAP()

private:
    MyCCellColumnTraitCombo* m_pTrait = nullptr;  // not owned
};

// Fills row r's 3D cell (column col) of the list for input port n (the
// row's item data): the current mode and the modes it accepts, or
// "no Support ".
void FillThreeDModeCell(CCellListCtrl& list, MyCCellColumnTraitCombo& trait, int row, int col, int port);
