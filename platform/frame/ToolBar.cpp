// ToolBar.cpp: CMFCToolBar — the tool-bar control inside a pane, resource
// loading, button access, command updates and the pane's look.
#include "platform/frame/ToolBar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Resources.h"
#include "platform/core/TextContrast.h"
#include "platform/frame/FrameTips.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/DC.h"

// Wraps a common-controls tool bar in a docking pane: the pane paints the face and the gripper,
// while the control holds the buttons and is the source for their ids, styles and captions.
// CreateEx has to succeed before LoadToolBar can fill the bar. Loading, caption changes and label
// changes end in Resize, which has the control measure its buttons and the parent frame lay itself
// out again. WindowProc is the way back from the control: it forwards clicks to the owner, answers
// tip requests and steers the drawing of each button with the current look's colours.
IMPLEMENT_DYNAMIC(CMFCToolBar, CPane)

BEGIN_MESSAGE_MAP(CMFCToolBar, CPane)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// One button's update face: enables and checks the control's button.
class CToolCmdUI : public CCmdUI {
public:
    // OnUpdateCmdUI sets this before its loop. The overrides below address the button by command
    // id (m_nID), not by position.
    HWND hWndToolBar = nullptr;
    void Enable(BOOL bOn) override
    {
        // Records that an update handler has decided the state, so that DoUpdate does not treat
        // the command as one nobody answered.
        m_bEnableChanged = TRUE;
        ::SendMessageW(hWndToolBar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        ::SendMessageW(hWndToolBar, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck ? TRUE : FALSE, 0));
    }
    // Captions change through SetButtonText; a text offered by an update handler is dropped, so
    // command updates never cause a new layout.
    void SetText(LPCTSTR) override {}
};

// The keyboard marks a button hot (F6, the arrows) and the control clears
// that mark only when the pointer leaves it: once the focus has gone, no
// button of the bar stays drawn hot.
constexpr UINT_PTR kFocusMarkSubclassId = 1;
LRESULT CALLBACK FocusMarkProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // The control handles the message first, so the hot mark is taken away after its own focus
    // handling, and its result is passed on unchanged.
    const LRESULT result = ::DefSubclassProc(hWnd, message, wParam, lParam);
    if (message == WM_KILLFOCUS) {
        POINT pointer = {};
        ::GetCursorPos(&pointer);
        // With the pointer over the bar the hot button is left to the mouse, and the control
        // clears it when the pointer leaves. Elsewhere, -1 sets "no hot item".
        if (::WindowFromPoint(pointer) != hWnd)
            ::SendMessageW(hWnd, TB_SETHOTITEM, WPARAM(-1), 0);
    }
    // The keyboard's button carries a focus mark while the bar has the focus.
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        ::InvalidateRect(hWnd, nullptr, TRUE);
    return result;
}

// Takes a position, not a command id. The structure starts zeroed, so a refused index reads as
// command 0, style 0, state 0 and picture 0.
TBBUTTON ButtonAt(HWND hWnd, int nIndex)
{
    TBBUTTON button = {};
    ::SendMessageW(hWnd, TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(&button));
    return button;
}

}  // namespace

// The 16 by 15 picture size stands until LoadToolBar reads one from a resource. A null control
// handle marks a bar whose CreateEx has not yet made the control.
CMFCToolBar::CMFCToolBar()
    : m_hWndToolBar(nullptr), m_sizeImage(16, 15), m_bTextLabels(FALSE), m_bLocked(FALSE)
{
}

CMFCToolBar::~CMFCToolBar() = default;

// Makes two windows, the pane and inside it the button control, both with the id nID and both
// empty in size; OnSize gives the control its place later. On FALSE no pane window is left behind.
BOOL CMFCToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    AfxInitCommonControls(ICC_BAR_CLASSES);
    // Stored before the window is created, so that handlers running during creation find the style
    // and borders, and a style they set themselves is not overwritten afterwards.
    m_dwStyle = dwStyle & CBRS_ALL;
    m_rectBorders = rcBorders;
    // Docking sides enabled before creation are kept; otherwise the bar may dock at the side its
    // own style names.
    if (m_dwEnabledAlignment == 0)
        m_dwEnabledAlignment = m_dwStyle & CBRS_ALIGN_ANY;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    // The CBRS_ bits describe the pane and are no window styles, so they are taken out here and
    // live on in m_dwStyle.
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, lpszClass, L"", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // NORESIZE and NOPARENTALIGN stop the control from placing itself, which is OnSize's work.
    // TRANSPARENT lets the pane's face show between the buttons. The caller's control style is cut
    // to its low word, so it cannot bring in WS_ bits.
    DWORD controlStyle = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN
        | TBSTYLE_TRANSPARENT | (dwCtrlStyle & 0xFFFF);
    // The tips asked for at creation: a bar's own creation handler may set
    // another pane style (it runs before the buttons' control exists).
    if (dwStyle & CBRS_TOOLTIPS)
        controlStyle |= TBSTYLE_TOOLTIPS;
    m_hWndToolBar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, controlStyle, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(UINT_PTR(nID)), AfxGetInstanceHandle(), nullptr);
    if (m_hWndToolBar == nullptr) {
        // A pane without its control has no use, so the half-made window goes before failure is
        // reported.
        DestroyWindow();
        return FALSE;
    }
    ::SetWindowSubclass(m_hWndToolBar, FocusMarkProc, kFocusMarkSubclassId, 0);
    ::SendMessageW(m_hWndToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(m_hWndToolBar, TB_SETMAXTEXTROWS, 0, 0);
    // The tip window exists only if TBSTYLE_TOOLTIPS was given above; otherwise this handle is
    // null.
    AfxUseHoverTimeForTips(reinterpret_cast<HWND>(::SendMessageW(m_hWndToolBar, TB_GETTOOLTIPS, 0, 0)));
    return TRUE;
}

BOOL CMFCToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(1, 1, 1, 1), nID);
}

// Replaces the bar's buttons and pictures. The resource is checked before any member changes, so a
// missing or malformed one returns FALSE and leaves the bar as it was. The unnamed parameters are
// ignored.
BOOL CMFCToolBar::LoadToolBar(UINT uiResID, UINT uiColdResID, UINT, BOOL bLocked, UINT, UINT, UINT uiHotResID)
{
    if (m_hWndToolBar == nullptr)
        return FALSE;
    // 241 is the RT_TOOLBAR resource type.
    HRSRC found = AfxFindResource(MAKEINTRESOURCEW(uiResID), MAKEINTRESOURCEW(241));
    HGLOBAL loaded = found != nullptr ? ::LoadResource(AfxGetResourceHandle(), found) : nullptr;
    const WORD* data = loaded != nullptr ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    DWORD bytes = found != nullptr ? ::SizeofResource(AfxGetResourceHandle(), found) : 0;
    // The order of the tests matters: the four header words (8 bytes) must be there before data[0]
    // and data[3] are read, and then the ids the count promises. A count of 5 needs 8 + 10 = 18
    // bytes.
    if (data == nullptr || bytes < 8 || data[0] != 1 || bytes < 8u + 2u * data[3])
        return FALSE;
    m_bLocked = bLocked;
    m_sizeImage = CSize(data[1], data[2]);
    int count = data[3];
    // The old list is dropped first so that Create can fill the same object again on a second
    // load.
    m_images.DeleteImageList();
    if (!m_images.Create(uiColdResID != 0 ? uiColdResID : uiResID, m_sizeImage.cx, 0, RGB(255, 0, 255)))
        return FALSE;
    m_hotImages.DeleteImageList();
    // Hot pictures are optional: a bitmap that fails to load does not fail the bar, and the handle
    // test below then passes no hot list on.
    if (uiHotResID != 0)
        m_hotImages.Create(uiHotResID, m_sizeImage.cx, 0, RGB(255, 0, 255));
    ::SendMessageW(m_hWndToolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(m_sizeImage.cx, m_sizeImage.cy));
    ::SendMessageW(m_hWndToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    if (m_hotImages.GetSafeHandle() != nullptr)
        ::SendMessageW(m_hWndToolBar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hotImages.GetSafeHandle()));
    // Deletes from the front until none is left, since TB_ADDBUTTONS appends to what is there.
    while (::SendMessageW(m_hWndToolBar, TB_BUTTONCOUNT, 0, 0) > 0)
        ::SendMessageW(m_hWndToolBar, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> buttons;
    // Counts pictures, not entries, because separators have none in the bitmap. The ids 100, 0,
    // 101 give picture 0, a separator, picture 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        button.idCommand = data[4 + i];
        if (button.idCommand == 0) {
            button.fsStyle = BTNS_SEP;
            // For a separator the control reads this field as a width in pixels, not as a picture.
            button.iBitmap = 6;
        } else {
            button.iBitmap = image++;
            button.fsStyle = BTNS_BUTTON;
            button.fsState = TBSTATE_ENABLED;
            // Means no caption; 0 would name the first string of the control's own string list.
            button.iString = -1;
        }
        buttons.push_back(button);
    }
    ::SendMessageW(m_hWndToolBar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    Resize();
    return TRUE;
}

// Gives 0 while there is no control, so the range checks built on it refuse any index at that
// time.
int CMFCToolBar::GetCount() const
{
    return m_hWndToolBar != nullptr ? int(::SendMessageW(m_hWndToolBar, TB_BUTTONCOUNT, 0, 0)) : 0;
}

// Returns 0 both for an index out of range and for a separator, so callers can skip either with
// one test.
UINT CMFCToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    TBBUTTON button = ButtonAt(m_hWndToolBar, nIndex);
    return (button.fsStyle & BTNS_SEP) ? 0 : UINT(button.idCommand);
}

// With a command on several buttons the first one wins. Looking for 0 finds the first separator,
// and -1 means not found.
int CMFCToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemID(i) == nIDFind)
            return i;
    }
    return -1;
}

// The result is in the pane's client coordinates, not the control's, and is empty when the control
// has no rectangle for the index.
void CMFCToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWndToolBar == nullptr || !::SendMessageW(m_hWndToolBar, TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect)))
        return;
    ::MapWindowPoints(m_hWndToolBar, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

BOOL CMFCToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    // BYINDEX makes the control read nIndex as a position; without it the number would be taken
    // for a command id.
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = const_cast<LPWSTR>(lpszText != nullptr ? lpszText : L"");
    BOOL bOk = ::SendMessageW(m_hWndToolBar, TB_SETBUTTONINFOW, nIndex, reinterpret_cast<LPARAM>(&info)) != 0;
    // A caption changes the button's width, so the control measures again and the frame makes
    // room.
    Resize();
    return bOk;
}

CString CMFCToolBar::GetButtonTip(int nIndex) const
{
    // A command's string reads "prompt\ntip"; ids under 0x8000 are no commands.
    const UINT nID = GetItemID(nIndex);
    if (nID >= 0x8000) {
        CString prompt;
        if (prompt.LoadString(nID) && !prompt.IsEmpty()) {
            const int newline = prompt.Find(L'\n');
            // "Open a file\nOpen" gives "Open", and a string without a newline is used whole. One
            // that ends in the newline gives an empty tip, and the caption is returned instead.
            CString tip = newline >= 0 ? prompt.Mid(newline + 1) : prompt;
            if (!tip.IsEmpty())
                return tip;
        }
    }
    return GetButtonText(nIndex);
}

CString CMFCToolBar::GetButtonText(int nIndex) const
{
    // Starts zeroed, so an index out of range comes back as an empty string.
    wchar_t text[256] = {};
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = 255;
    if (nIndex >= 0 && nIndex < GetCount())
        ::SendMessageW(m_hWndToolBar, TB_GETBUTTONINFOW, nIndex, reinterpret_cast<LPARAM>(&info));
    return CString(text);
}

void CMFCToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STYLE | TBIF_STATE;
    info.idCommand = int(nID);
    info.iImage = iImage;
    info.fsStyle = BYTE(LOWORD(nStyle));
    // TBBS_DISABLED marks the enabled bit's absence.
    BYTE state = BYTE(HIWORD(nStyle));
    // The TBBS_ form has the enabled bit turned round against the control's. TBBS_CHECKED arrives
    // as 1 and becomes 5 (checked and enabled); TBBS_DISABLED arrives as 4 and becomes 0.
    info.fsState = BYTE((state & ~TBSTATE_ENABLED) | ((state & TBSTATE_ENABLED) ? 0 : TBSTATE_ENABLED));
    ::SendMessageW(m_hWndToolBar, TB_SETBUTTONINFOW, nIndex, reinterpret_cast<LPARAM>(&info));
    InvalidateButton(nIndex);
}

// Gives the raw fields: unlike GetItemID it does not turn a separator's command into 0, and for a
// separator iImage is its width.
void CMFCToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button = ButtonAt(m_hWndToolBar, nIndex);
    nID = UINT(button.idCommand);
    nStyle = GetButtonStyle(nIndex);
    iImage = button.iBitmap;
}

UINT CMFCToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button = ButtonAt(m_hWndToolBar, nIndex);
    // Flips the enabled bit back, the reverse of SetButtonInfo, so a value read here can be
    // changed and handed to SetButtonStyle. The control's 5 reads as TBBS_CHECKED.
    BYTE state = BYTE(button.fsState ^ TBSTATE_ENABLED);
    return MAKELONG(button.fsStyle, state);
}

// Keeps the command and picture but replaces style and state as a whole; to change one bit, start
// from GetButtonStyle.
void CMFCToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON button = ButtonAt(m_hWndToolBar, nIndex);
    SetButtonInfo(nIndex, UINT(button.idCommand), nStyle, button.iBitmap);
}

// Works in the control's own coordinates, so it asks for the rectangle itself instead of using
// GetItemRect, which maps to the pane.
void CMFCToolBar::InvalidateButton(int nIndex)
{
    RECT rect;
    if (m_hWndToolBar != nullptr && ::SendMessageW(m_hWndToolBar, TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&rect)))
        ::InvalidateRect(m_hWndToolBar, &rect, TRUE);
}

void CMFCToolBar::EnableTextLabels(BOOL bEnable)
{
    // Kept even when there is no control yet: Resize, which LoadToolBar calls, sends it on later.
    m_bTextLabels = bEnable;
    if (m_hWndToolBar != nullptr) {
        ::SendMessageW(m_hWndToolBar, TB_SETMAXTEXTROWS, bEnable ? 1 : 0, 0);
        Resize();
    }
}

void CMFCToolBar::Resize()
{
    // Setting the text rows again makes the control measure its buttons
    // with their current texts.
    ::SendMessageW(m_hWndToolBar, TB_SETMAXTEXTROWS, m_bTextLabels ? 1 : 0, 0);
    ::SendMessageW(m_hWndToolBar, TB_AUTOSIZE, 0, 0);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

CSize CMFCToolBar::CalcFixedLayout(BOOL, BOOL)
{
    SIZE size = {0, 0};
    if (m_hWndToolBar != nullptr)
        ::SendMessageW(m_hWndToolBar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // The 4 is a margin of 2 on either side, which OnSize relies on. Buttons of 200 by 22 with a
    // gripper (8) and borders of 1 give 214 by 28; OnSize then puts the control at (11, 3) with
    // 202 by 24, enough for the buttons.
    return CSize(size.cx + GripperWidth() + m_rectBorders.left + m_rectBorders.right + 4,
        size.cy + m_rectBorders.top + m_rectBorders.bottom + 4);
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.hWndToolBar = m_hWndToolBar;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    // The loop counts in the update object's own field, so a handler can see which button it is
    // asked about.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(int(state.m_nIndex));
        if (state.m_nID == 0)
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CMFCToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The control's clicks are the frame's commands.
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == m_hWndToolBar && m_hWndToolBar != nullptr) {
        // The owner comes before the parent. The command is posted, not sent, so the control
        // finishes with the click before a handler runs, and the zero lParam makes it look like a
        // menu command.
        CWnd* pTarget = GetOwner() != nullptr ? GetOwner() : GetParent();
        if (pTarget != nullptr)
            pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(wParam), 0), 0);
        return 0;
    }
    if (message == WM_NOTIFY && m_hWndToolBar != nullptr) {
        // Tool tips ask the pane for their text.
        auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
        if (pHeader->code == TTN_GETDISPINFOW) {
            auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The button under the pointer: several disabled buttons may share a command.
            POINT point;
            ::GetCursorPos(&point);
            ::ScreenToClient(m_hWndToolBar, &point);
            int index = int(::SendMessageW(m_hWndToolBar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
            // The pointer may have moved on, or may be over a separator, for which the hit test is
            // negative. Then the first button with the tip's command stands in.
            if (index < 0 || index >= GetCount() || GetItemID(index) != UINT(pHeader->idFrom))
                index = CommandToIndex(UINT(pHeader->idFrom));
            // Static because the tip window reads the text after this call has returned; the next
            // request overwrites it.
            static CString tip;
            tip = index >= 0 ? GetButtonTip(index) : CString();
            pInfo->lpszText = const_cast<LPWSTR>(tip.GetString());
            return 0;
        }
        // Labels stay readable on a dark look: light text there.
        if (pHeader->code == NM_CUSTOMDRAW && pHeader->hwndFrom == m_hWndToolBar) {
            auto* pDraw = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
            // Asks for a notification per button; without it the item stages below would not
            // arrive.
            if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT)
                return CDRF_NOTIFYITEMDRAW;
            if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                // The keyboard's button (the hot item while the bar has the
                // focus) keeps the bar's face unless it is checked: the hot
                // face is the checked one, and with both on a wall bar two
                // walls looked chosen. Its focus mark (below) shows it.
                const bool keyboardButton = IsKeyboardButton(pDraw->nmcd.rc);
                const bool plainKeyboardButton = keyboardButton && (pDraw->nmcd.uItemState & CDIS_CHECKED) == 0;
                if (plainKeyboardButton)
                    pDraw->nmcd.uItemState &= ~UINT(CDIS_HOT);
                // A checked or hot button is drawn on the control's light face,
                // whatever the bar's colour: its caption must read there too.
                const CLookColors& colors = CMFCVisualManager::GetInstance()->Colors();
                // Read after the hot bit was cleared above, so a plain keyboard button counts as
                // lying on the bar's face and gets barText.
                const bool light = (pDraw->nmcd.uItemState & (CDIS_CHECKED | CDIS_HOT)) != 0;
                pDraw->clrText = light ? textcontrast::TextColorFor(colors.text, ::GetSysColor(COLOR_BTNHIGHLIGHT))
                                       : colors.barText;
                // A checked button looks as a hot one does: the keyboard's
                // button gets a focus mark on top, or the focus would not
                // show on the current wall's button. A disabled caption is
                // written again on top in a dimmed colour that reads (the
                // control's own grey does not on a light face).
                const bool disabledCaption = m_bTextLabels && (pDraw->nmcd.uItemState & CDIS_DISABLED) != 0;
                LRESULT flags = keyboardButton || disabledCaption ? CDRF_NOTIFYPOSTPAINT | TBCDRF_NOETCHEDEFFECT
                                                                  : CDRF_DODEFAULT;
                if (plainKeyboardButton)
                    flags |= TBCDRF_NOBACKGROUND | TBCDRF_NOEDGES;
                return flags;
            }
            if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
                // The caption comes before the focus mark because it fills its band with the bar's
                // face and would wipe out the mark's lower part.
                if (m_bTextLabels && (pDraw->nmcd.uItemState & CDIS_DISABLED) != 0)
                    DrawDisabledCaption(pDraw->nmcd.hdc, pDraw->nmcd.rc, UINT(pDraw->nmcd.dwItemSpec));
                if (IsKeyboardButton(pDraw->nmcd.rc)) {
                    RECT mark = pDraw->nmcd.rc;
                    ::InflateRect(&mark, -3, -3);
                    ::DrawFocusRect(pDraw->nmcd.hdc, &mark);
                }
                return CDRF_DODEFAULT;
            }
        }
    }
    return CPane::WindowProc(message, wParam, lParam);
}

void CMFCToolBar::DrawDisabledCaption(HDC hdc, const RECT& item, UINT commandId) const
{
    // A call without a buffer asks for the length, not counting the final zero; it is negative
    // when there is no text.
    const int length = int(::SendMessageW(m_hWndToolBar, TB_GETBUTTONTEXTW, commandId, 0));
    if (length <= 0)
        return;
    // One more character than the length, for the zero the control writes; the resize below takes
    // it off again.
    std::wstring text(size_t(length) + 1, L'\0');
    ::SendMessageW(m_hWndToolBar, TB_GETBUTTONTEXTW, commandId, reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    // The caption's band: below the picture (and the padding above it).
    const DWORD padding = DWORD(::SendMessageW(m_hWndToolBar, TB_GETPADDING, 0, 0));
    RECT band = item;
    // The high word of the padding is the vertical one, half of it above the picture. With padding
    // 6 and a picture 15 high the band starts 3 + 15 + 1 = 19 below the button's top, and never
    // below its bottom.
    band.top = std::min<LONG>(item.bottom, item.top + HIWORD(padding) / 2 + m_sizeImage.cy + 1);
    ::InflateRect(&band, -1, 0);
    band.bottom -= 1;
    if (band.bottom <= band.top || band.right <= band.left)
        return;
    // The pane's face under the band, drawn with the pane's origin.
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, band.left, band.top, band.right, band.bottom);
    // The control's corner in the pane. With the control at (11, 3) the drawing origin moves by
    // (-11, -3), so the fill below lines up with the pane's own painting. The clip was set before
    // the move and stays on the band.
    POINT origin = {0, 0};
    ::MapWindowPoints(m_hWndToolBar, m_hWnd, &origin, 1);
    POINT oldOrigin;
    ::OffsetViewportOrgEx(hdc, -origin.x, -origin.y, &oldOrigin);
    CRect pane;
    ::GetClientRect(m_hWnd, &pane);
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    // Fills the pane's whole rectangle, not the band, or a gradient would run its full range
    // inside the caption.
    pLook->FillBar(CDC::FromHandle(hdc), pane);
    ::SetViewportOrgEx(hdc, oldOrigin.x, oldOrigin.y, nullptr);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWndToolBar, WM_GETFONT, 0, 0));
    if (font != nullptr)
        ::SelectObject(hdc, font);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, pLook->Colors().barDisabledText);
    ::DrawTextW(hdc, text.c_str(), int(text.size()), &band, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::RestoreDC(hdc, saved);
}

// Custom draw names a button by its command, which several may share, so the button is recognised
// by comparing its rectangle with the hot item's.
bool CMFCToolBar::IsKeyboardButton(const RECT& item) const
{
    if (m_hWndToolBar == nullptr || ::GetFocus() != m_hWndToolBar)
        return false;
    const int hot = int(::SendMessageW(m_hWndToolBar, TB_GETHOTITEM, 0, 0));
    RECT rect = {};
    return hot >= 0 && ::SendMessageW(m_hWndToolBar, TB_GETITEMRECT, hot, reinterpret_cast<LPARAM>(&rect))
        && ::EqualRect(&rect, &item);
}

BOOL CMFCToolBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The control may ask with its own origin: paint the pane's whole face.
    CMFCVisualManager::GetInstance()->FillBar(pDC, client);
    return TRUE;
}

void CMFCToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    pLook->FillBar(&dc, client);
    if (GripperWidth() > 0) {
        // Dots of 2 by 2, one in 4 pixels, with 5 left free at both ends. A bar 28 high gets them
        // at 5, 9, 13, 17 and 21.
        for (int y = client.top + 5; y < client.bottom - 5; y += 4) {
            CRect dot(client.left + 3, y, client.left + 5, y + 2);
            dc.FillSolidRect(&dot, pLook->Colors().barBorder);
        }
    }
}

void CMFCToolBar::OnSize(UINT nType, int cx, int cy)
{
    CPane::OnSize(nType, cx, cy);
    // The pane can be sized during its own creation, before the control exists.
    if (m_hWndToolBar != nullptr) {
        // The same gripper, border and margin as in CalcFixedLayout; change the two together. A
        // pane smaller than these gives the control size 0, not a negative one.
        int left = GripperWidth() + int(m_rectBorders.left) + 2;
        int top = int(m_rectBorders.top) + 2;
        ::MoveWindow(m_hWndToolBar, left, top, std::max(0, cx - left - int(m_rectBorders.right)),
            std::max(0, cy - top - int(m_rectBorders.bottom)), TRUE);
    }
}
