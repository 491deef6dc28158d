// DrawWndPageLoad.cpp: the wall model's estimate of the weighted window
// layers each output card carries, and the checks that keep it at 8 or less.
#include "wall/DrawWndPage.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "wall/WallGeometry.h"

#include <algorithm>

namespace {

// Strict comparisons: rectangles that only share an edge, such as 0 to 100 and 100 to 200, do not
// overlap, so a window ending at a screen's border puts no load on the neighbour.
bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SourceWeightInfo WeightInfoOf(int source)
{
    CInputManager* inputs = GetInputManager();
    SourceWeightInfo info;
    int index = inputs->FindIndexByNumber(source);
    info.cardType = inputs->GetCardType(index);
    info.level = inputs->GetPortLevel(index);
    // Only this card type needs a second lookup. It uses the low 16 bits of the source, so 0x10003
    // is looked up as 3.
    if (info.cardType == 254) {
        // The port whose id is the index found for the source's port number.
        int portIndex = inputs->FindIndexByNumber(source & 0xFFFF);
        info.kindOf254 = inputs->GetPortKind(portIndex, TRUE);
    }
    return info;
}

} // namespace

// The page owns the array. Replacing it invalidates every pointer that CardOfPort or CardsUnder
// handed out, so none may be kept across this call. An empty table leaves a null pointer with a
// count of 0, which the search loop accepts.
void CDrawWndPage::SetLoadTable(const std::vector<tagOutputCardLoad>& table)
{
    delete[] loadTable;
    loadTable = nullptr;
    loadCount = static_cast<int>(table.size());
    if (loadCount > 0) {
        loadTable = new tagOutputCardLoad[loadCount];
        std::copy(table.begin(), table.end(), loadTable);
    }
}

// Reads the status list in groups of four and makes a card for each group with at least one value
// of 1. Ports follow from the group's position, so a skipped group does not shift later ones:
// group k = 2 is card 3 with ports 9 to 12. An incomplete last group is ignored; a count of 10
// gives two groups.
void CDrawWndPage::BuildLoadTable(const int* statusList, int count)
{
    std::vector<tagOutputCardLoad> table;
    for (int k = 0; statusList && 4 * k + 3 < count; ++k) {
        const int* group = statusList + 4 * k;
        if (group[0] != 1 && group[1] != 1 && group[2] != 1 && group[3] != 1)
            continue;
        int card = k + 1;
        tagOutputCardLoad record{static_cast<int>(table.size()), {4 * card - 3, 4 * card - 2, 4 * card - 1, 4 * card},
                                 0};
        table.push_back(record);
    }
    SetLoadTable(table);
}

int CDrawWndPage::WindowWeight(int source, bool forFitCheck)
{
    return WindowLoadWeight(WeightInfoOf(source), forFitCheck);
}

// Returns a pointer into loadTable, so callers change the card's load in place. Null means that no
// card has the port; BuildLoadTable numbers ports from 1, so an unbound screen (port -1) finds
// none there.
tagOutputCardLoad* CDrawWndPage::CardOfPort(int port)
{
    for (int i = 0; i < loadCount; ++i)
        for (int p : loadTable[i].ports)
            if (p == port)
                return &loadTable[i];
    return nullptr;
}

// Each card is listed once however many of its screens lie under the rectangle, so a window across
// four screens of one card weighs on it once. The rectangle is in view coordinates, like the
// screens it is compared with.
std::vector<tagOutputCardLoad*> CDrawWndPage::CardsUnder(const CRect& rect, int wall)
{
    std::vector<tagOutputCardLoad*> cards;
    CScreenArray* array = GetScreenArray(wall);
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i) {
        CDrawScreenObj* screen = array->GetAt(i);
        if (!Overlaps(screen->GetViewRectInt(), rect))
            continue;
        tagOutputCardLoad* card = CardOfPort(screen->outputPort);
        if (card && std::find(cards.begin(), cards.end(), card) == cards.end())
            cards.push_back(card);
    }
    return cards;
}

// Adds the weight to what each card under the rectangle carries now. Reaching the limit is
// allowed: with a limit of 8, 5 + 3 passes and 6 + 3 does not. A window already booked counts
// again unless the caller first takes it off with UpdateLoad.
BOOL CDrawWndPage::ProjectedOverload(int weight, const CRect& rect, int wall, bool traceLoads)
{
    for (tagOutputCardLoad* card : CardsUnder(rect, wall)) {
        int projected = card->load + weight;
        if (traceLoads) {
            CString line;
            line.Format(L"当前输入的卡的数量%d\n", projected);
            ::OutputDebugStringW(line);
        }
        if (projected > kMaxCardLoad)
            return TRUE;
    }
    return FALSE;
}

BOOL CDrawWndPage::CheckOutputLoad(CDrawWndObj* window, int wall)
{
    if (!window)
        return FALSE;
    return ProjectedOverload(WindowWeight(window->source, false), window->viewRect, wall, true);
}

BOOL CDrawWndPage::CheckOutputLoadRect(CDrawWndObj* window, const CRect& rect, int wall)
{
    if (!window)
        return FALSE;
    return ProjectedOverload(WindowWeight(window->source, false), rect, wall);
}

// Here TRUE means there is room, the opposite of the two checks above. The first overlapped screen
// whose card can take the weight decides, and rect is cut down to it: 300 to 600 over a screen at
// 0 to 400 becomes 300 to 400. The caller's rect is changed even when the remainder is too small
// and the result is FALSE; later screens are not tried.
BOOL CDrawWndPage::CheckOutputLoadAt(CDrawWndObj* window, CRect& rect, int wall)
{
    CScreenArray* array = GetScreenArray(wall);
    if (!window || !array)
        return FALSE;
    int weight = WindowWeight(window->source, true);
    for (INT_PTR i = 0; i < array->GetSize(); ++i) {
        RECT screen = array->GetAt(i)->GetViewRectInt();
        tagOutputCardLoad* card = CardOfPort(array->GetAt(i)->outputPort);
        if (!card || !Overlaps(screen, rect))
            continue;
        // The first test matters for a weight of 0, which would otherwise still fit on a card
        // already at the limit.
        if (card->load >= kMaxCardLoad || card->load + weight > kMaxCardLoad)
            continue;
        rect = CRect(std::max(rect.left, screen.left), std::max(rect.top, screen.top),
                     std::min(rect.right, screen.right), std::min(rect.bottom, screen.bottom));
        return rect.Width() >= kMinWindowSize && rect.Height() >= kMinWindowSize;
    }
    return FALSE;
}

// Booking and removal find their cards afresh from the rectangle, so a removal must pass the same
// rectangle and source as the booking, with the screens unchanged, or the loads drift.
void CDrawWndPage::ApplyLoad(const CRect& rect, int source, int remove, int wall)
{
    SourceWeightInfo info = WeightInfoOf(source);
    if (WindowCarriesNoLoad(info))
        return;
    int weight = WindowLoadWeight(info, false);
    for (tagOutputCardLoad* card : CardsUnder(rect, wall))
        card->load += remove ? -weight : weight;
}

// Uses the window's rectangle and source as they are at the call: remove before changing either,
// book again afterwards.
void CDrawWndPage::UpdateLoad(CDrawWndObj* window, int remove, int wall)
{
    if (window)
        ApplyLoad(window->viewRect, window->source, remove, wall);
}

void CDrawWndPage::UpdateLoadForRect(const CRect& rect, int source, int remove, int wall)
{
    ApplyLoad(rect, source, remove, wall);
}

void CDrawWndPage::ReleaseWallLoad(int wall)
{
    // Every card that drives a screen of the wall starts again from 0, the
    // weight of windows it shows on screens of other walls included.
    CScreenArray* array = GetScreenArray(wall);
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
        if (tagOutputCardLoad* card = CardOfPort(array->GetAt(i)->outputPort))
            card->load = 0;
}
