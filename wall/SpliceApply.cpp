// SpliceApply.cpp: the splice settings' apply (see SpliceApply.h).
#include "wall/SpliceApply.h"

#include "app/LanguageText.h"
#include "app/TransferStage.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "wall/DrawScreenObj.h"
#include "wall/DrawWndPage.h"
#include "wall/WallFrameServices.h"

#include <algorithm>

int g_spliceApplySettleMs = 500;
int g_spliceApplyRefitMs = 100;

namespace {

CString Text(const char* key)
{
    return GetLanguageText("SpliceSettingDlg", key);
}

// A box with a caption of the dialog's section, owned by the active window.
int Box(const CString& text, const CString& caption, UINT type)
{
    return AfxShowMessageBox(::GetActiveWindow(), text, caption, type);
}

int WriteLayout(int wall, const tagSpliceModel& layout)
{
    CWallCommandSet* link = GetWallCommandSet();
    switch (wall) {
    case 0: return link->WriteSpliceConfig1(0, 0, layout, 1);
    case 1: return link->WriteSpliceConfigN(0, 0, layout, 1, 1);
    case 2: return link->WriteSpliceConfig3(0, 0, layout, 1);
    case 3: return link->WriteSpliceConfig4(0, 0, layout, 1);
    case 4: return link->WriteSpliceConfig5(0, 0, layout, 1);
    default: return link->WriteSpliceConfig6(0, 0, layout, 1);
    }
}

// The wall's outputs are released from it before the new layout is sent;
// they stay released whatever the apply meets afterwards, and the new
// screens take free outputs card by card.
void ReleaseWallOutputs(int wall)
{
    COutputManager* outputs = GetOutputManager();
    for (int i = 0, n = outputs->GetCount(); i < n; ++i) {
        if (outputs->GetWallIndex(i) != wall)
            continue;
        outputs->SetAssignedFlag(i, 0);
        outputs->SetWallIndex(i, -1);
    }
}

} // namespace

SpliceApplyResult ApplySpliceLayout(CDrawWndPage& page, SpliceApplyInput& input, tagSpliceModel* applied)
{
    tagSpliceModel& s = input.settings;
    const int wall = input.wall;
    CWallCommandSet* link = GetWallCommandSet();
    CWallViewHost* view = page.GetView();

    // The active area goes first: a processor that refuses to drop it keeps
    // everything as it was. Without a link the apply goes on locally.
    if (link->SetActiveArea(wall, 0, 0, 0, 0) == -1 && link->IsConnected()) {
        Box(Text("strMessBox1"), Text("strMessBox2"), MB_OK | MB_ICONERROR);
        return SpliceApplyResult::ActiveAreaFailed;
    }
    if (view)
        view->SetActiveAreaOn(wall, 0);
    ReleaseWallOutputs(wall);

    if (!timing::IsValid(s.timing))
        return SpliceApplyResult::InvalidTiming;
    if (s.columns < 1) {
        AfxMessageBox(Text("strMessBox3"), MB_OK);
        return SpliceApplyResult::NoColumns;
    }
    s.rows = std::max(s.rows, 1);
    s.alignLines1 = std::max(s.alignLines1, 1);
    s.alignLines2 = std::max(s.alignLines2, 1);
    s.hGap = std::max(s.hGap, -s.timing.hActive);
    s.vGap = std::max(s.vGap, -s.timing.vActive);
    if (!input.hasLayout) {
        AfxMessageBox(Text("strMessBox4"), MB_OK);
        return SpliceApplyResult::NoLayout;
    }
    if (input.commitPending)
        input.commitPending(input);
    const int count = s.columns * s.rows;
    input.screens.resize(static_cast<size_t>(count));

    const CRect extent = page.UpdateWallExtent(input.screens.data(), count, 0, wall);
    tagSpliceModel record;
    record.columns = s.columns;
    record.rows = s.rows;
    record.alignLines1 = s.alignLines1;
    record.alignLines2 = s.alignLines2;
    record.timing = s.timing;
    record.hGap = s.hGap;
    record.vGap = s.vGap;
    record.wallWidth = extent.Width();
    record.wallHeight = extent.Height();
    record.mode = s.mode;

    // The wall is cleared, here and on the processor, and wall 1's outputs
    // run asynchronously before the operator confirms: declining leaves the
    // wall without windows.
    page.DeleteAllWindows(wall);
    SendCloseWindow(0);
    if (wall == 0)
        link->SetSync(input.syncGroup, 0, input.syncInput, input.syncOption);
    ::Sleep(static_cast<DWORD>(g_spliceApplySettleMs));
    if (Box(Text("strMessBox17"), Text("strTitle1"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return SpliceApplyResult::Declined;

    // The layout and the screens' parameters run as the splice stage behind
    // the wait box, off this thread; the page, the view and the files change
    // on this thread between the layout and the screens' parameters.
    bool refused = false;
    RunTransferStage(kStageSpliceApply, ::GetActiveWindow(), [&] {
        if (WriteLayout(wall, record) == -1 && link->IsConnected()) {
            refused = true;
            return;
        }
        std::vector<tagSpliceScreen> params;
        int screenWall = wall;
        RunOnTransferWindowThread([&] {
            if (applied)
                *applied = record;
            page.SetSpliceModel(record);
            if (view)
                view->SetSpliceModel(wall, record);
            page.AssignOutputsAndCreateScreens(input.screens.data(), count, 1);
            screenWall = page.GetCurWall();
            for (int i = 0; screenWall >= 0 && screenWall < kWallCount && i < page.screens[screenWall].GetSize(); ++i)
                params.push_back(page.screens[screenWall][i]->ScreenParams());
            if (view)
                view->RecalcLayout();
            WriteLastSpliceModel(wall, record, input.screens.data(), count, input.edges);
        });
        {
            CLinkTransaction hold(link->GetLinkLock());
            for (tagSpliceScreen& screen : params)
                link->SetOutputParams(CCommunicateCore::kConnectAddress, 1, screenWall, screen);
        }
        ::Sleep(static_cast<DWORD>(g_spliceApplyRefitMs));
        RunOnTransferWindowThread([] { GetWallFrameServices()->RefreshOutputTree(); });
    });
    if (refused) {
        const int answer = Box(Text("strMessBox7"), Text("strTitle1"), MB_YESNO | MB_ICONERROR);
        return answer == IDYES ? SpliceApplyResult::RetryWrite : SpliceApplyResult::WriteAbandoned;
    }
    return SpliceApplyResult::Applied;
}
