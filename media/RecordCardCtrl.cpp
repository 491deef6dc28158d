// RecordCardCtrl.cpp: reading the record cards, their mosaic layout into the
// wall input ports, and their RTSP channels.
#include "media/RecordCardCtrl.h"

#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"
#include "link/WallCommandHooks.h"
#include "media/RtspPlayer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using recordlayout::Area;

namespace {

// Frames without an address; the card tables and network block are
// addressed to the card ("%dR").
constexpr int kNoAddress = 1;
constexpr int kCardAddress = 6;

RECT ToRect(const Area& a) { return {a.left, a.top, a.right, a.bottom}; }

std::vector<RECT> ToRects(const std::vector<Area>& areas)
{
    std::vector<RECT> rects;
    for (const Area& a : areas)
        rects.push_back(ToRect(a));
    return rects;
}

// "GMNP" for card "number" into the card's rows and columns; a grid that is
// no mosaic leaves the card refused with 0 x 0 (no cells to ask for, and a
// product the settings read as no choice).
void ReadMosaic(COverlayCommandSet* link, int number, recordCard* card)
{
    int rows = 0, columns = 0;
    link->GetMonitorPort(0, kNoAddress, number, rows, columns);
    const bool mosaic = recordlayout::IsMosaicGrid(rows, columns);
    card->rows = mosaic ? rows : 0;
    card->columns = mosaic ? columns : 0;
}

// Goes through the registered window handle, as this layer does not know the view class; without a
// wall view there is nothing to repaint.
void RepaintWallView()
{
    if (HWND view = GetWallViewHandle())
        InvalidateRect(view, nullptr, TRUE);
}

// Created by the first GetRecordCardCtrl and deleted by DeleteRecordCardCtrl.
CRecordCardCtrl* g_recordCardCtrl = nullptr;
// Guards the pointer above and keeps the object alive while WindowCommandsHeld reads it. It does
// not guard the controller's members against callers that hold the returned pointer.
std::mutex g_recordCardCtrlLock;

// The window commands ask this before they send: while the wall shows the
// cards' video (display mode 1) and the window commands are not switched on,
// the processor's windows stay as they are. Without a controller nothing
// holds them (the query reads the one controller, so it can stay registered).
bool WindowCommandsHeld()
{
    std::lock_guard<std::mutex> guard(g_recordCardCtrlLock);
    return g_recordCardCtrl && g_recordCardCtrl->previewMode == 1 && g_recordCardCtrl->sendWindowCommands == 0;
}

} // namespace

// Runs with g_recordCardCtrlLock held when GetRecordCardCtrl creates the object, so nothing called
// from here may take that lock again: std::mutex is not recursive.
CRecordCardCtrl::CRecordCardCtrl() { SetPreviewHoldQuery(&WindowCommandsHeld); }

CRecordCardCtrl::~CRecordCardCtrl() { DeleteCards(); }

// Each card owns its nodes. The vectors are emptied as well, so the cards can be laid out again
// without keeping dead pointers.
void CRecordCardCtrl::DeleteNodes()
{
    for (recordCard* card : cards) {
        for (RecordNode* node : card->nodes)
            delete node;
        card->nodes.clear();
    }
}

void CRecordCardCtrl::DeleteCards()
{
    // The nodes go first, while the cards that hold their pointers still exist.
    DeleteNodes();
    for (recordCard* card : cards)
        delete card;
    cards.clear();
}

// Rebuilds the card list from the processor. Pointers to earlier cards and nodes are dead after
// this call. Returns 0 with an empty list when the card count cannot be read, otherwise 1,
// whatever the reads of the single cards return.
int CRecordCardCtrl::ReadCards()
{
    DeleteCards();
    COverlayCommandSet* link = GetOverlayCommandSet();
    if (link->GetMonitorState(0, kNoAddress, cardCount) != 0)
        return 0;
    // The processor counts cards from 1 and the list from 0: card 1 becomes cards[0].
    for (int k = 1; k <= cardCount; ++k) {
        auto* card = new recordCard{};
        int unused = 0;
        link->GetMonitorTable(static_cast<UINT>(k), kCardAddress, 1, card->codec, unused, unused);
        link->GetMonitorTable(static_cast<UINT>(k), kCardAddress, 2, card->bitRate, unused, unused);
        link->GetMonitorTable(static_cast<UINT>(k), kCardAddress, 3, card->tableValue3, unused, unused);
        // Table 4 fills three values where the others fill one; width and height are the picture
        // size LayoutCard later divides into mosaic cells.
        link->GetMonitorTable(static_cast<UINT>(k), kCardAddress, 4, card->refreshRate, card->width, card->height);
        GetDeviceCommandSet()->ReadCardNetworkSettings(0, kCardAddress, static_cast<UINT>(k), card->network);
        ReadMosaic(link, k, card);
        cards.push_back(card);
    }
    return 1;
}

// Reads the mosaic of one card and records, for each cell with a port, which card and which areas
// of its picture that port shows. "index" counts from 0, while the commands take index + 1.
void CRecordCardCtrl::LayoutCard(int index, int mode)
{
    COverlayCommandSet* link = GetOverlayCommandSet();
    CInputManager* inputs = GetInputManager();
    int number = index + 1;
    // Modes 3 and 4 are not sent to the processor; the layout is still read for them.
    if (mode != 3 && mode != 4)
        link->SetMonitorMode(0, kNoAddress, number, mode, 0);
    // The card list may be shorter than the count "GMNN" gives now.
    if (static_cast<size_t>(index) >= cards.size())
        return;
    recordCard* card = cards[static_cast<size_t>(index)];
    ReadMosaic(link, number, card);
    std::vector<Area> grid = recordlayout::MosaicCells(card->width, card->height, card->rows, card->columns);
    // Cells are asked for by numbers from 1, so a 2 x 2 mosaic asks for 1 to 4.
    for (int c = 1; c <= static_cast<int>(grid.size()); ++c) {
        auto* node = new RecordNode{};
        int* cells = node->cells;
        if (link->GetMonitorInfo(0, kNoAddress, number, c, node->port, node->kind, cells[0], cells[1], cells[2],
                                 cells[3]) != 0 ||
            node->port == 0) {
            // A cell whose read fails or that names port 0 gets no node, and no port is changed
            // for it.
            delete node;
            continue;
        }
        node->areas = recordlayout::AreasOfKind(node->kind, node->cells, grid);
        // These calls take the port number the processor gave, not a list index as in
        // PassToSubPorts.
        inputs->SetPreviewChannel(node->port, node->kind);
        inputs->SetDisplayAreas(node->port, ToRects(node->areas));
        inputs->SetPreviewCard(node->port, index);
        // From here the card owns the node and DeleteNodes frees it.
        card->nodes.push_back(node);
    }
}

// Hands parts of a port's picture to the ports that follow it in the list. Needs the areas
// LayoutCard stored, so it runs after the last card. The walk goes upwards, so a sub-port is
// visited after it has been given its share and can pass that on in turn.
void CRecordCardCtrl::PassToSubPorts()
{
    CInputManager* inputs = GetInputManager();
    int count = inputs->GetCount();
    for (int i = 0; i < count; ++i) {
        int number = inputs->GetPortNumber(i);
        int kind = inputs->GetPreviewChannel(number);
        int card = inputs->GetPreviewCard(number);
        const tagPortRect* stored = inputs->GetDisplayAreas(number);
        if (!stored)
            continue;
        // Copied before anything is handed on, so the writes to the sub-ports below work from
        // values of their own.
        std::vector<Area> areas;
        for (int a = 0; a < 4; ++a)
            areas.push_back({stored[a].left, stored[a].top, stored[a].right, stored[a].bottom});
        int level = inputs->GetPortLevel(i);
        int portKind = inputs->GetPortKind(i, FALSE);
        auto give = [&](int sub, int subKind, std::vector<Area> subAreas) {
            // Sub-ports beyond the end of the list are skipped: with 10 ports and i = 8, the four
            // quarters aim at 9 to 12 and only 9 is set.
            if (sub >= count)
                return;
            int subNumber = inputs->GetPortNumber(sub);
            inputs->SetPreviewChannel(subNumber, subKind);
            inputs->SetPreviewCard(subNumber, card);
            inputs->SetDisplayAreas(subNumber, ToRects(subAreas));
        };
        if (kind == recordlayout::kFourCells && level == 0 && portKind == 2) {
            // The four cells are split in pairs: the next port shows the first two, the one after
            // it the last two.
            give(i + 1, recordlayout::kTwoCells, {areas[0], areas[1]});
            give(i + 2, recordlayout::kTwoCells, {areas[2], areas[3]});
        } else if (((kind == recordlayout::kUpperHalf || kind == recordlayout::kLowerHalf) && level == 1 &&
                    portKind == 4) ||
                   ((kind == recordlayout::kWhole || kind == recordlayout::kWholeSub) && level == 0 && portKind == 4)) {
            // Only the first area is divided: for i = 5 its quarters go to list entries 6 to 9,
            // one each.
            std::vector<Area> quarters = recordlayout::Quarters(areas[0]);
            for (int q = 0; q < 4; ++q)
                give(i + 1 + q, recordlayout::kWholeSub, {quarters[static_cast<size_t>(q)]});
        }
    }
}

// Lays out the cards already in the list; it does not read new ones, so ReadCards comes first.
// Returns 0 when the card count cannot be read, and by then the old nodes and the ports' areas are
// already cleared.
int CRecordCardCtrl::LayoutRecordWindows(int mode)
{
    DeleteNodes();
    CInputManager* inputs = GetInputManager();
    for (int i = 0, n = inputs->GetCount(); i < n; ++i) {
        tagBasePort record = inputs->GetPortRecord(i);
        // Without this, a port that no card shows any longer would keep its areas from the
        // previous layout.
        record.displayAreaCount = 0;
        inputs->SetPortRecord(record, i);
    }
    // Asked again rather than reused, because CountRecordCardDone sets cardCount to 0 once the
    // cards have reported.
    if (GetOverlayCommandSet()->GetMonitorState(0, kNoAddress, cardCount) != 0)
        return 0;
    for (int l = 0; l < cardCount; ++l)
        LayoutCard(l, mode);
    PassToSubPorts();
    return 1;
}

std::string CRecordCardCtrl::CardStreamAddress(const recordCard& card)
{
    return recordlayout::StreamAddress(card.network);
}

// Starts one channel only while streamsStarted is 0. An index outside the list starts nothing, yet
// the view is repainted and 1 returned all the same.
int CRecordCardCtrl::StartCardStream(int card)
{
    if (!streamsStarted && card >= 0 && static_cast<size_t>(card) < cards.size())
        StartRtspChannel(card, CardStreamAddress(*cards[static_cast<size_t>(card)]).c_str());
    RepaintWallView();
    return 1;
}

int CRecordCardCtrl::StartAllCardStreams()
{
    if (!streamsStarted) {
        for (size_t k = 0; k < cards.size(); ++k) {
            StartRtspChannel(static_cast<int>(k), CardStreamAddress(*cards[k]).c_str());
            // Blocks the calling thread after each card, the last included: four cards cost four
            // pauses.
            Sleep(startPause);
        }
    }
    // From now on neither start method opens a channel until this is set back to 0. It is set even
    // when the card list is empty.
    streamsStarted = 1;
    RepaintWallView();
    return 1;
}

void CRecordCardCtrl::ReleaseWindows(int card, HWND* windows, int count)
{
    RemoveChannelWindowArray(card, windows, count);
    std::vector<HWND> gone(windows, windows + count);
    // Matches by window alone, so a binding of the same window to another card is dropped too.
    std::erase_if(bindings, [&](const delStruct& b) {
        return std::find(gone.begin(), gone.end(), b.window) != gone.end();
    });
}

void CRecordCardCtrl::ReleaseAllWindows(void (*done)())
{
    // Counted in a pass of its own, so the total is complete before the first "done" can run.
    // Bindings on cards 0, 0 and 2 add 2, and the second loop then makes two calls, with two
    // windows and one.
    for (int k = 0; k < kRtspChannelCount; ++k)
        if (std::any_of(bindings.begin(), bindings.end(), [k](const delStruct& b) { return b.card == k; }))
            ++cardsToRelease;
    for (int k = 0; k < kRtspChannelCount; ++k) {
        std::vector<HWND> windows;
        for (const delStruct& b : bindings)
            if (b.card == k)
                windows.push_back(b.window);
        if (!windows.empty())
            RemoveChannelWindows(k, windows.data(), static_cast<int>(windows.size()), done);
    }
    bindings.clear();
}

// Also makes a new controller when called after DeleteRecordCardCtrl, so shutdown code must not
// call it after that point.
CRecordCardCtrl* GetRecordCardCtrl()
{
    std::lock_guard<std::mutex> guard(g_recordCardCtrlLock);
    if (!g_recordCardCtrl)
        g_recordCardCtrl = new CRecordCardCtrl;
    return g_recordCardCtrl;
}

// The lock makes WindowCommandsHeld see either a live controller or null. Pointers handed out
// earlier are dead afterwards, so their users must have finished; a second call does nothing.
void DeleteRecordCardCtrl()
{
    std::lock_guard<std::mutex> guard(g_recordCardCtrlLock);
    delete g_recordCardCtrl;
    g_recordCardCtrl = nullptr;
}
