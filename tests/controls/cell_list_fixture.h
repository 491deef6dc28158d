// cell_list_fixture.h: a grid list control as a real window for the grid
// tests: a hidden first column, then text ("Name"), edit ("Value") and
// combo ("Mode") columns over five rows, in a parent that records the
// label-edit notifications and can supply callback cells.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "controls/CellListCtrl.h"
#include "tests/toolkit/controls/controls_fixture.h"

using toolkittest::ControlsFixture;

// Records the label-edit notifications the grid's parent receives.
class CGridParent : public CWnd {
public:
    struct EndEdit {
        UINT mask;
        std::wstring text;
        int row;
        int col;
        LPARAM param;
    };
    std::vector<EndEdit> ends;
    int begins = 0;
    LRESULT beginAnswer = 0;
    // While set, the parent answers the list's display-info questions
    // itself (for callback cells: LPSTR_TEXTCALLBACK, I_IMAGECALLBACK) with
    // these; otherwise they go the usual way (reflected to the grid first).
    bool supplyCallbacks = false;
    std::wstring callbackText = L"from the parent";
    int callbackImage = -1;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            // Reflection to the grid happens first, as for any notification.
            LRESULT reflected = 0;
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            if (hdr->code == LVN_BEGINLABELEDITW || hdr->code == LVN_ENDLABELEDITW) {
                CWnd* grid = CWnd::FromHandlePermanent(hdr->hwndFrom);
                if (grid != nullptr && grid->SendChildNotifyLastMsg(&reflected))
                    return reflected;
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if (hdr->code == LVN_BEGINLABELEDITW) {
                    ++begins;
                    return beginAnswer;
                }
                ends.push_back(EndEdit{info->item.mask,
                    (info->item.mask & LVIF_TEXT) && info->item.pszText ? info->item.pszText : L"", info->item.iItem,
                    info->item.iSubItem, info->item.lParam});
                return 0;
            }
            if (hdr->code == LVN_GETDISPINFOW && supplyCallbacks) {
                LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
                if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0)
                    lstrcpynW(item.pszText, callbackText.c_str(), item.cchTextMax);
                if (item.mask & LVIF_IMAGE)
                    item.iImage = callbackImage;
                return 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Chooses one command from the header menu instead of tracking it, takes
// the cursor from the test and records the menu hooks.
class CTestGrid : public CCellListCtrl {
public:
    UINT menuChoice = 0;
    std::vector<std::wstring> menuItems;
    CPoint cursor{-1, -1};
    struct MenuCall {
        char kind;  // 'g' grid, 'c' cell
        int x, y, row, col;
    };
    std::vector<MenuCall> menuCalls;

    CPoint CursorPoint() const override { return cursor.x >= 0 ? cursor : CCellListCtrl::CursorPoint(); }
    void ShowGridMenu(CWnd*, int x, int y) override { menuCalls.push_back(MenuCall{'g', x, y, -1, -1}); }
    void ShowCellMenu(CWnd*, int x, int y, int row, int col) override
    {
        menuCalls.push_back(MenuCall{'c', x, y, row, col});
    }

protected:
    UINT TrackMenu(HMENU menu, int /*x*/, int /*y*/) override
    {
        menuItems.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = L"";
            ::GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
            menuItems.push_back(text);
        }
        return menuChoice;
    }
};

class CellListTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ASSERT_TRUE(host.Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 540, 400), &parent, 1));
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
            CRect(10, 10, 530, 300), &host, 700));
        grid.SetRowHeightFactor(1.2);
        grid.UseExplorerTheme(true);
        grid.InsertHiddenFirstColumn();
        grid.InsertTraitColumn(1, L"Name", LVCFMT_LEFT, 120, -1, new CCellColumnTraitText());
        grid.InsertTraitColumn(2, L"Value", LVCFMT_LEFT, 120, -1, new CCellColumnTraitEdit());
        combo = new CCellColumnTraitCombo();
        combo->AddChoice(10, L"abc");
        combo->AddChoice(20, L"ab");
        grid.InsertTraitColumn(3, L"Mode", LVCFMT_LEFT, 120, -1, combo);
        const wchar_t* names[] = {L"alpha", L"beta", L"apple", L"gamma", L"avocado"};
        for (int row = 0; row < 5; ++row) {
            grid.InsertItem(row, L"");
            grid.SetItemText(row, 1, names[row]);
            grid.SetItemText(row, 2, (L"v" + std::to_wstring(row)).c_str());
            grid.SetItemText(row, 3, L"ab");
        }
        grid.SetFocus();
        Focus(0);
    }

    void Focus(int row)
    {
        grid.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        grid.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    // Delivers queued messages as a dialog's loop would: pre-translated first.
    void PumpKeys()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (CWnd::WalkPreTranslateTree(parent.m_hWnd, &msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // Types into the focused window.
    void Type(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            ::PostMessageW(::GetFocus(), WM_CHAR, *c, 1);
        PumpKeys();
    }
    void Key(UINT key)
    {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
        PumpKeys();
    }

    CGridParent host;
    CTestGrid grid;
    CCellColumnTraitCombo* combo = nullptr;  // owned by the grid
};

