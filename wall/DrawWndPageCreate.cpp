// DrawWndPageCreate.cpp: new windows (at a view point, from a rubber band),
// a new source for the selected window, an output bound to the selected
// screen, and the rebuild of a wall from the processor's window list (with
// the crops a worker read for it).
#include "wall/DrawWndPage.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "wall/WallVideoServices.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

CDrawWndObj* CDrawWndPage::MakeNewWindow(int source)
{
    CDrawWndObj* window = new CDrawWndObj(this, source, 0);
    window->SetUpNew(NextWindowId(), GetCurWindowCount() + 1);
    return window;
}

void CDrawWndPage::OpenWindowAt(int x, int y)
{
    int source = CurrentSourceNumber.load();
    if (source < 0) {
        AfxMessageBox(GetLanguageText("DrawWndPage", "strMessBox2"), MB_OK);
        return;
    }
    const int wallWidth = layout.wallWidth;
    const int cellW = wallWidth / std::max(1, static_cast<int>(layout.columns));
    const int cellH = layout.wallHeight / std::max(1, static_cast<int>(layout.rows));
    const int drawWidth = drawRect.Width();
    // Both view sizes scale by the widths, as every wall-to-view conversion does.
    const int vW = MulDiv(cellW, drawWidth, wallWidth);
    const int vH = MulDiv(cellH, drawWidth, wallWidth);
    const int left = x - static_cast<int>(std::floor(vW * 0.5));
    const int top = y - static_cast<int>(std::floor(vH * 0.5));
    CRect wall(MulDiv(left - drawRect.left, wallWidth, drawWidth), MulDiv(top - drawRect.top, wallWidth, drawWidth),
               0, 0);
    wall.right = wall.left + cellW;
    wall.bottom = wall.top + cellH;

    CDrawWndObj* window = MakeNewWindow(source);
    window->SetWallRect(wall);
    const int curWall = GetCurWall();
    if (CheckOutputLoad(window, curWall)) {
        delete window;
        return;
    }
    AddWindow(window);
    SelectWindow(window);
    if (!SendOrUndo(window, &CDrawWndObj::SendOpen, [&] {
            RemoveWindow(window);
            Redraw(0);
        }))
        return;
    UpdateLoad(window, 0, curWall);
}

CDrawWndObj* CDrawWndPage::CreateWindowFromBand(int x1, int y1, int x2, int y2)
{
    int source = CurrentSourceNumber.load();
    if (x2 - x1 < kMinWindowSize || y2 - y1 < kMinWindowSize || source < 0)
        return nullptr;
    CDrawWndObj* window = MakeNewWindow(source);
    window->SetViewRect(CRect(x1, y1, x2, y2));
    AddWindow(window);
    SelectWindow(window);
    return window;
}

bool CDrawWndPage::ChangeSelectedSource(int source)
{
    CDrawWndObj* window = GetSelectedWindow();
    if (source < 0 || !window)
        return false;
    const int wall = GetCurWall();
    UpdateLoad(window, 1, wall);
    if (ProjectedOverload(WindowWeight(source, false), window->viewRect, wall)) {
        UpdateLoad(window, 0, wall);
        return false;
    }
    window->SetSource(source);
    // A rebuild during a box of the link took the window (and the loads).
    const CWindowRef held(window);
    window->SendSource();
    if (!held.Get())
        return false;
    UpdateLoad(window, 0, wall);
    CWallVideoServices* services = GetWallVideoServices();
    window->FinishVideoThread();
    if (window->videoBound && window->previewCard >= 0) {
        HWND handles[2] = {};
        int count = 0;
        if (window->splitType == 18) {
            handles[count++] = window->pictures[0];
            handles[count++] = window->pictures[1];
        } else {
            handles[count++] = window->videoWnd;
        }
        services->ReleaseWindows(window->previewCard, handles, count);
    }
    window->RecreateVideoChild(2);
    if (services->GetPreviewMode() != 4) {
        window->UpdateInfoText(window->id);
        window->videoBound = 1;
    } else {
        window->videoBound = 0;
    }
    Redraw(0);
    return true;
}

void CDrawWndPage::BindScreenOutput(const tagSpliceScreen& record)
{
    // A record without a screen number (the tree's double click) binds the
    // selected screen; one with a number binds that screen of the wall.
    CDrawScreenObj* target =
        record.number < 0 ? GetSelectedScreen() : GetScreenAt(record.number - 1, GetCurWall());
    if (record.outputPort < 0 || !target)
        return;
    if (CDrawScreenObj* bound = FindScreenByOutput(record.outputPort))
        bound->SetOutPort(-1);
    target->SetOutPort(record.outputPort);
    target->SendScreenParams();
    Redraw(1);
}

WindowCropList CDrawWndPage::ReadWindowCrops(const int* list, int count, int wall)
{
    WindowCropList crops;
    if (wall < 0 || wall >= kWallCount)
        return crops;
    CWallCommandSet* link = GetWallCommandSet();
    CLinkTransaction hold(link->GetLinkLock());
    // The records as the rebuild reads them (nine values, marker 1).
    for (int offset = 0; list && offset + kDeviceRecordInts <= count && list[offset] == 1;
         offset += kDeviceRecordInts) {
        tagWindowCropRead read{list[offset + 1], {0, 0, 0, 0}};
        link->ReadWindowTable(CCommunicateCore::kConnectAddress, 1, read.id, wall, read.crop[0], read.crop[1], read.crop[2],
                              read.crop[3]);
        crops.push_back(read);
    }
    return crops;
}

void CDrawWndPage::SetReadCrops(int wall, WindowCropList crops, WindowListRead read)
{
    if (wall >= 0 && wall < kWallCount)
        readCrops[wall] = WindowCropDelivery{std::move(crops), read};
}

void CDrawWndPage::Rebuild(const int* list, int count, int wall, bool checkArea, const WindowCropList& read)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    DeleteAllWindows(wall);
    CWallCommandSet* link = GetWallCommandSet();
    // The crop queries (and any "SHUT") of one rebuild go out as one
    // transaction, taken at its first exchange: with every crop read
    // already the rebuild does not wait for the link at all.
    std::optional<CLinkTransaction> hold;
    auto exchange = [&] {
        if (!hold)
            hold.emplace(link->GetLinkLock());
        return link;
    };
    // The windows' captions are looked up once for the whole list.
    CString captions[6];
    CDrawWndObj::LookUpCaptions(captions);
    int offset = 0;
    for (size_t record = 0;; ++record) {
        // The windows' video children come later (MakeDueVideoChildren):
        // six native windows each held the thread for most of a second per
        // wall of 64 windows.
        CDrawWndObj* window = new CDrawWndObj(this, 0, 0, false, captions);
        if (window->ReadDeviceRecord(list, count, offset) < 0) {
            delete window;
            break;
        }
        if (checkArea && HasActiveArea(wall) && !IsRectInside(ActiveArea(wall), window->wallRect)) {
            exchange()->CloseWindow(CCommunicateCore::kConnectAddress, 1, window->id, wall);
            delete window;
            continue;
        }
        if (record < read.size() && read[record].id == window->id)
            std::copy(std::begin(read[record].crop), std::end(read[record].crop), window->crop);
        else
            exchange()->ReadWindowTable(CCommunicateCore::kConnectAddress, 1, window->id, wall, window->crop[0],
                                        window->crop[1], window->crop[2], window->crop[3]);
        if (!InsertWindowByLayerOnWall(window, wall)) {
            delete window;
            continue;
        }
        window->UpdateInfoText(window->id);
        UpdateLoad(window, 0, wall);
    }
    hold.reset();
    if (windows[wall].GetSize() > 0)
        SelectWindowOnWall(windows[wall][windows[wall].GetSize() - 1], wall);
    videoChildBatches.Arm();
}

void CDrawWndPage::RebuildWallFromList(const int* list, int count, int wall, WindowListRead read)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    // The crops read for this very list serve its rebuild; the list ends
    // the pairing either way, so none are left for a later list.
    WindowCropDelivery delivery = std::move(readCrops[wall]);
    readCrops[wall] = WindowCropDelivery();
    const bool ours = read.list && read.list == list && delivery.read == read;
    Rebuild(list, count, wall, false, ours ? delivery.crops : WindowCropList());
}

void CDrawWndPage::LoadWindowsFromBuffer(const int* list, int count, int wall)
{
    // A list of this thread's own: a worker's crops are for another.
    Rebuild(list, count, wall, true, WindowCropList());
    if (GetWallVideoServices()->GetPreviewMode() == 1)
        GetWallVideoServices()->StartPreviewPlacement();
}
