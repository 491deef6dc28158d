// PortTreeFill.cpp: the items of the source and output trees (see
// PortTreeFill.h).
#include "porttree/PortTreeFill.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTipCtrl.h"
#include "porttree/PortHelpText.h"
#include "porttree/PortTreeHost.h"
#include "porttree/PortTreeText.h"
#include "porttree/ZelTreeCtrl.h"
#include "ports/RedrawGuard.h"

namespace porttree {

namespace {

FrontMatrixAssociations Associations(CZelTreeCtrl& tree)
{
    return tree.GetHost() ? tree.GetHost()->GetFrontMatrixAssociations() : FrontMatrixAssociations();
}

std::wstring Wide(const std::string& narrow) { return CString(CStringA(narrow.c_str())).GetString(); }

HTREEITEM Insert(CZelTreeCtrl& tree, const CString& caption, int picture, LPARAM data, HTREEITEM parent)
{
    return tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM, caption, picture,
                           picture, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK, data, parent, TVI_LAST);
}

} // namespace

CString SourceCaption(int inputIndex, const FrontMatrixAssociations& associations, bool withCardTag)
{
    CInputManager* inputs = GetInputManager();
    CString name;
    inputs->CopyPortName(inputIndex, name);
    int number = inputs->GetPortNumber(inputIndex);
    std::wstring caption = InputCaption(name.GetString(), PortTypeName(inputs->GetCardType(inputIndex)).GetString());
    auto association = associations.find(std::to_string(number));
    if (association != associations.end())
        caption += FrontMatrixSuffix(Wide(association->second));
    if (withCardTag)
        caption += InputCardTag(number);
    return caption.c_str();
}

CString OutputCaptionOf(int outputIndex)
{
    COutputManager* outputs = GetOutputManager();
    CString name;
    outputs->CopyPortName(outputIndex, name);
    return OutputCaption(name.GetString(), outputs->GetWallIndex(outputIndex),
                         GetLanguageText("MainFrm", "strScreen").GetString(),
                         GetLanguageText("MainFrm", "strHaveNot").GetString())
        .c_str();
}

CString AppendOutputCaption(const CString& text, int outputIndex)
{
    COutputManager* outputs = GetOutputManager();
    return text + OutputPortSuffix(PortTypeDisplayName(outputs->GetCardType(outputIndex)).GetString(),
                                   outputs->GetPortNumber(outputIndex))
                      .c_str();
}

void FillSourceTree(CZelTreeCtrl& tree, CImageList* images, CWnd* mainWindow)
{
    if (tree.m_hWnd) {
        CRedrawGuard guard(&tree);
        tree.SetImageList(images, TVSIL_NORMAL);
        tree.DeleteAllItems();
        tree.m_nItemCount = 0;
        CInputManager* inputs = GetInputManager();
        HTREEITEM top = nullptr, second = nullptr;
        int count = inputs->GetCount();
        for (int i = 0; i < count; ++i) {
            // The labels may change between two inputs: asked afresh each time.
            FrontMatrixAssociations associations = Associations(tree);
            int level = inputs->GetPortLevel(i);
            int picture = SourcePicture(inputs->GetCardType(i));
            // Each item remembers the input it was built from, so a later
            // re-captioning pairs items and inputs exactly.
            if (level == 0) {
                top = Insert(tree, SourceCaption(i, associations, true), picture, i, TVI_ROOT);
            } else if (level == 1 && top) {
                second = Insert(tree, SourceCaption(i, associations, false), picture, i, top);
                tree.Expand(top, TVE_EXPAND);
            } else if (level == 2 && second) {
                Insert(tree, SourceCaption(i, associations, false), picture, i, second);
                tree.Expand(second, TVE_EXPAND);
            } else {
                continue;
            }
            ++tree.m_nItemCount;
        }
        if (count > 0)
            tree.SelectItem(tree.GetRootItem());
    }
    if (mainWindow && mainWindow->m_hWnd)
        mainWindow->SendMessage(kMsgShowPortHelp, 0, 0);
}

void UpdateSourceTreeTexts(CZelTreeCtrl& tree)
{
    if (!tree.m_hWnd)
        return;
    CRedrawGuard guard(&tree);
    CInputManager* inputs = GetInputManager();
    FrontMatrixAssociations associations = Associations(tree);
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        int input = static_cast<int>(tree.GetItemData(item));
        int picture = SourcePicture(inputs->GetCardType(input));
        tree.SetItemImage(item, picture, picture);
        tree.SetItemText(item, SourceCaption(input, associations, inputs->GetPortLevel(input) == 0));
    }
}

void FillOutputTree(CZelTreeCtrl& tree, CImageList* images)
{
    if (!tree.m_hWnd)
        return;
    CRedrawGuard guard(&tree);
    if (!tree.m_pToolTip) {
        tree.m_pToolTip = new CToolTipCtrl;
        tree.m_pToolTip->Create(&tree, TTS_ALWAYSTIP);
    }
    tree.SetImageList(images, TVSIL_NORMAL);
    tree.DeleteAllItems();
    // The tip's tools are the deleted items' text rectangles: left in, a
    // refill with fewer or shorter items would show "item info" where no
    // item is now, and the list would grow with every refill. All share one
    // id, so each removal takes one.
    for (int stale = tree.m_pToolTip->GetToolCount(); stale > 0; --stale)
        tree.m_pToolTip->DelTool(&tree, 1001);
    COutputManager* outputs = GetOutputManager();
    int count = outputs->GetCount();
    for (int i = 0; i < count; ++i) {
        if (outputs->GetOutputUsable(i) != 1)
            continue;
        int wall = outputs->GetWallIndex(i);
        CString caption = AppendOutputCaption(OutputCaptionOf(i), i) + OutputCardTag(outputs->GetPortNumber(i)).c_str();
        Insert(tree, caption, OutputPicture(wall), i, TVI_ROOT);
    }
    // Each item's text rectangle becomes a tool, in the items' order. While
    // drawing is suspended the system's tree need not have laid its items
    // out (under Wine it has not, and tells no rectangle): the rectangles
    // are read once drawing is on again.
    guard.Release();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        CRect text(0, 0, 0, 0);
        tree.GetItemRect(item, &text, TRUE);
        tree.m_pToolTip->AddTool(&tree, L"item info", &text, 1001);
    }
}

void UpdateOutputTreeTexts(CZelTreeCtrl& tree)
{
    if (!tree.m_hWnd)
        return;
    COutputManager* outputs = GetOutputManager();
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
        int i = static_cast<int>(tree.GetItemData(item));
        int picture = OutputPicture(outputs->GetWallIndex(i));
        tree.SetItemText(item, AppendOutputCaption(OutputCaptionOf(i), i));
        tree.SetItemImage(item, picture, picture);
    }
}

void RebuildPortPopups(CZelTreeCtrl& tree)
{
    tree.DeletePortPopups();
    for (int i = 0; i < tree.m_nItemCount; ++i)
        tree.m_portPopups.Add(new CPortHelpText(1, i, 1, &tree));
    // The windows from dialog 392, children of the tree, a batch at a time.
    tree.m_popupBatches.Start(&tree.m_portPopups, &tree);
}

} // namespace porttree
