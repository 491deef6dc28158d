// SpliceEditDlgBase.h: CSpliceEditDlgBase, what the two wall layout dialogs
// (the splice settings and the screen wall settings) share — the layout
// being edited (grid, gaps, edges, screens), the screen list, the fields of
// the selected screen and edge, and the illustration that selects them.
#pragma once

#include "controls/IconComboBox.h"
#include "controls/NumberEdit.h"
#include "link/CommandRecords.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "wall/LayoutIllustration.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CDrawWndPage;

class CSpliceEditDlgBase : public CDialog {
public:
    // ---- The layout being edited
    int columns = 0, rows = 0, alignColumns = 0, alignRows = 0;
    int mode = 0;  // 0 simple (gaps), 1 complex (edges), 2 custom (each screen), 3 rotation
    int hGap = 0, vGap = 0;
    std::vector<tagSpliceScreen> screens;
    std::vector<int> columnEdges;  // empty until complex mode or stored edges
    std::vector<int> rowEdges;
    // The fields of the selected edge (1337, 1338) and screen (1324 to 1327).
    int shownColumnEdge = 0, shownRowEdge = 0;
    int shownLeft = 0, shownTop = 0, shownWidth = 0, shownHeight = 0;
    CLayoutIllustration illustration;  // also holds the selected screen and edges

protected:
    CSpliceEditDlgBase(UINT idd, CWnd* parent) : CDialog(idd, parent) {}

    // The controls the buttons of the current mode may change.
    virtual void UpdateModeControls() = 0;
    // Screens from the edges (mode 1).
    virtual void BuildComplexLayout() = 0;
    // Shows screen index in its fields.
    virtual void ShowScreen(int index);
    // Enter was pressed in control id (Enter and Esc never close the dialog).
    virtual void OnReturnInField(int id) = 0;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

    // Data exchange of the shared controls: bound once, then their values.
    void BindLayoutControls(CDataExchange* pDX);
    void ExchangeLayoutFields(CDataExchange* pDX);
    // UpdateData without the fields' change notifications counting as edits.
    void Exchange(BOOL save);
    int ReadInt(int id) const;
    void EnableItems(std::initializer_list<int> ids, bool enable);
    void ShowItems(std::initializer_list<int> ids, bool show);

    // The program's small icon on the caption.
    void SetSmallIcon();
    // The screen icon of the list's lines.
    void AttachScreenImages();
    // Spin ranges of the gap, edge and screen fields for a wall of timing t.
    void SetFieldRanges(const tagTiming& t);
    // One line per screen, the first selected and shown.
    void FillScreenLines();
    // Attaches the illustration with the grid; preSelect runs before its selection changes.
    void AttachIllustration(std::function<void()> preSelect);
    // One screen per cell of the grid, each from the wall's screen there
    // (a cell without one stays empty).
    void ReadScreens(CDrawWndPage* page, int wall);
    // The edges stored by the last try of wall (mode 1 only); false when not read.
    bool LoadLastEdges(int wall);

    void EnterComplexMode();
    // Takes the edge fields into edges c and r and builds the screens from them.
    void CommitComplexEdges(int c, int r);
    void CommitSelectedEdges();
    // Takes the screen fields into screen index; null for an index without a screen.
    tagSpliceScreen* CommitScreenRect(int index);
    void ShowEdge(int c, int r);

    CIconListBox m_screenList;     // 1323
    CNumberEdit m_gapEdits[2];     // 1316, 1317
    CNumberEdit m_screenEdits[4];  // 1324 to 1327
    CImageList m_images;
    int m_ready = 0;  // the fields exist and hold the values
};
