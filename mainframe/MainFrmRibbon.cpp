// MainFrmRibbon.cpp: the main window's ribbon — built once per user level,
// the application menu, the scene lists refilled from the current wall's
// scenes, and the device-dependent elements added after the read-out.
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/PortCaches.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "platform/core/Resources.h"
#include "res/mainframe_ids.h"
#include "scenes/BaseSceneManager.h"
#include "wall/GridView.h"

#include <cstring>
#include <functional>
#include <initializer_list>

namespace {

CString FrameText(const char* key) { return GetLanguageText("MainFrm", key); }

// One row of a ribbon table: an element of a panel.
enum class Kind { Button, CheckBox, Separator };
struct ElementRow {
    Kind kind;
    UINT id;
    const char* key;  // text of section "MainFrm" (null: the panel's text)
    int icon;         // icon resource, 0: none
};
struct PanelRow {
    const char* key;
    int panelImage;  // -1: no icon
    std::initializer_list<ElementRow> elements;
};

const PanelRow kMainPanels[] = {
    {"strCommunicatePanel", 1, {{Kind::Button, ID_CONNECT, "strRibbonConnect", 635}}},
    {"strWndOrganizePanel", 3,
     {{Kind::Button, ID_WINDOW_NEW, "strNew", 645}, {Kind::Button, ID_WINDOW_CLOSE, "strClose", 631},
      {Kind::Button, ID_WINDOW_CLEAR, "strClear", 637}, {Kind::Button, ID_WINDOW_LOCK, "strLock", 641},
      {Kind::CheckBox, ID_AUTO_ALIGN, "strAUTOALIGN", 0}}},
    {"strWndOperatePanel", 4,
     {{Kind::Button, ID_WINDOW_TOP, "strWndTop", 650}, {Kind::Button, ID_WINDOW_BOTTOM, "strWndBottom", 649},
      {Kind::Button, ID_WINDOW_UP, "strWndUp", 638}, {Kind::Button, ID_WINDOW_DOWN, "strWndDown", 644},
      {Kind::Button, ID_WINDOW_PROPERTY, "strWndProperty", 639},
      {Kind::Button, ID_SNAP_TO_WINDOW, "strSnapToWnd", 628},
      {Kind::Button, ID_SNAP_TO_GRID, "strSnapToGirdLines", 630},
      {Kind::Button, ID_SNAP_TO_BOTH, "strSnapToWndAndGirdLines", 629}}},
    {"strScenePanel", 2,
     {{Kind::Button, ID_SCENE_OPEN, "strOpenScene", 626}, {Kind::Button, ID_SCENE_SAVE, "strSaveScene", 622},
      {Kind::Button, ID_SCENE_REFRESH, "strFreshScene", 640},
      {Kind::Button, ID_TIMER_REFRESH, "strTimerRefresh", 627},
      {Kind::Button, ID_SCENE_LOOP, "strLoopScene", 636}, {Kind::Button, ID_SCENE_EDIT, "strEditScene", 624},
      {Kind::Button, ID_SCENE_LOAD, "strLoadScene", 634},
      // The caption names the mode the button switches to (see ShowModeSwitchCaption).
      {Kind::Button, ID_MODE_SWITCH, "strModeSwitch1", 651}, {Kind::Separator, 0, nullptr, 0}}},
    {"strRecordPanel", 2,
     {{Kind::Button, ID_PREVIEW_WINDOW, "strStartRecord", 648},
      {Kind::Button, ID_SYNC_TO_SCREEN, "strSyncToScreen", 642}}},
    {"strEchoPanel", 2,
     {{Kind::Button, ID_ECHO_WINDOW, "strstratEcho", 633}, {Kind::Button, ID_ECHO_SETTINGS, "strEchoSet", 623}}},
    {"strPanelView", 5,
     {{Kind::CheckBox, ID_VIEW_STATUS_BAR_COMMAND, "strStateBar", 0},
      {Kind::CheckBox, ID_VIEW_SOURCE_PANE, "strTaskBar", 0},
      {Kind::CheckBox, ID_VIEW_QUICK_SCENE, "strQuickScene", 0}}},
    {"strPanelHelp", 5, {{Kind::Button, ID_ABOUT, "strAbout", 632}}},
    {"strQuitPanel", 6, {{Kind::Button, ID_APP_EXIT_COMMAND, "strAppExit", 643}}},
};

const PanelRow kConfigScreenPanels[] = {
    {"strOutputPanel", -1,
     {{Kind::Button, ID_SPLIT_SET, "strSplitSet", 606}, {Kind::Button, ID_SCREEN_WALL_SET, "strScreenWallSet", 607},
      {Kind::Button, ID_OUTPUT_SETUP, "strOutputSetup", 612}, {Kind::Button, ID_OUTPUT_MAP, "strOutputMap", 613},
      {Kind::Button, ID_CANCEL_OUTPUT_MAP, "strCancelOutputMap", 621},
      // The wall's own settings: edge blending and the wall's on/off value.
      {Kind::Button, ID_BLEND_SET, "strBlendSet", 652}, {Kind::Button, ID_WALL_POWER, "strWallPower", 654}}},
};

const PanelRow kSettingPanels[] = {
    {"strInputPanel", -1,
     {{Kind::Button, ID_INPUT_SETUP, "strInputSetup", 615}, {Kind::Button, ID_INPUT_CUT, "strInCut", 614},
      {Kind::Button, ID_LOGO_SET, "strLogoSet", 616}}},
    {"strActiveAreaPanel", -1,
     {{Kind::Button, ID_SET_ACTIVE_AREA, "strSetActiveArea", 609},
      {Kind::Button, ID_CANCEL_ACTIVE_AREA, "strCancelActiveArea", 608}}},
    {"strTestPanel", -1, {{Kind::Button, ID_TEST_PATTERN, nullptr, 618}}},
    {"strPortResetPanel", -1, {{Kind::Button, ID_PORT_RESET, nullptr, 611}}},
    {"strRecordSetPanel", -1, {{Kind::Button, ID_RECORD_SETTINGS, nullptr, 620}}},
    {"strIPCardSet", -1, {{Kind::Button, ID_IP_CARD_SET, nullptr, 605}}},
    {"str3DSyncCard", -1, {{Kind::Button, ID_3D_SYNC_CARD, "Str3DSyncCardSetting", 604}}},
};

const PanelRow kManagePanels[] = {
    {"strBackupPanel", 1,
     {{Kind::Button, ID_BACKUP, "strBackup", 595}, {Kind::Button, ID_RESTORE, "strRestore", 597}}},
    {"strUserPanel", 3,
     {{Kind::Button, ID_USER, "strUser", 598}, {Kind::Button, ID_USER_CHANGE, "strUserChange", 653}}},
    {"strOnOffPanel", 4,
     {{Kind::Button, ID_POWER_SET, "strOnOffSet", 599}, {Kind::Button, ID_POWER_ON, "strOnScreen", 600},
      {Kind::Button, ID_POWER_OFF, "strOffScreen", 601}}},
    {"strNetWorkcamera", 4, {{Kind::Button, ID_NETWORK_CAMERA, "strNetWorkcamera", 602}}},
    {"strBatch", 4, {{Kind::Button, ID_BATCH, "strBatch", 603}}},
};

// The scene panel's own elements (buttons, the mode switch, the separator):
// the scene buttons follow them.
int ScenePanelFixedCount()
{
    for (const PanelRow& row : kMainPanels)
        if (std::strcmp(row.key, "strScenePanel") == 0)
            return static_cast<int>(row.elements.size());
    return 0;
}

// The three screen-power buttons drawn from the category's own pictures
// (scene and normal users).
void AddPowerPanel(CMFCRibbonCategory* category, HICON panelIcon)
{
    CMFCRibbonPanel* panel = category->AddPanel(FrameText("strOnOffPanel"), panelIcon);
    panel->Add(new CMFCRibbonButton(ID_POWER_SET, FrameText("strOnOffSet"), 3, 3));
    panel->Add(new CMFCRibbonButton(ID_POWER_ON, FrameText("strOnScreen"), 4, 4));
    panel->Add(new CMFCRibbonButton(ID_POWER_OFF, FrameText("strOffScreen"), 5, 5));
}

// Adds the panels of a table to a category, in order; a button without its
// own key carries its panel's text.
template <size_t N>
void AddPanels(CMFCRibbonCategory* category, const PanelRow (&table)[N], const std::function<HICON(int)>& panelIcon,
               const std::function<HICON(int, int)>& icon)
{
    for (const PanelRow& row : table) {
        CMFCRibbonPanel* panel =
            category->AddPanel(FrameText(row.key), row.panelImage >= 0 ? panelIcon(row.panelImage) : nullptr);
        for (const ElementRow& element : row.elements) {
            CString text = FrameText(element.key != nullptr ? element.key : row.key);
            if (element.kind == Kind::Separator)
                panel->AddSeparator();
            else if (element.kind == Kind::CheckBox)
                panel->Add(new CMFCRibbonCheckBox(element.id, text));
            else
                panel->Add(new CMFCRibbonButton(element.id, text, icon(element.icon, 32), FALSE,
                                                icon(element.icon, 16)));
        }
    }
}

}  // namespace

void CMainFrame::CreateRibbon()
{
    m_wndRibbonBar.EnablePrintPreview(FALSE);
    m_PanelImages.DeleteImageList();
    m_PanelImages.Create(IDB_PANEL_IMAGES, 16, 0, RGB(255, 0, 255));
    BuildApplicationMenu();

    m_pMainCategory = m_wndRibbonBar.AddCategory(FrameText("strRibbonMainPage"), IDB_MAIN_SMALL, IDB_MAIN_LARGE);
    auto panelIcon = [this](int index) { return PanelIcon(index); };
    auto icon = [this](int id, int size) { return LoadFrameIcon(static_cast<UINT>(id), size); };
    int level = GetLoggedInUserLevel();
    if (level == 5) {
        CMFCRibbonPanel* panel = m_pMainCategory->AddPanel(FrameText("strCommunicatePanel"), PanelIcon(1));
        panel->Add(new CMFCRibbonButton(ID_CONNECT, FrameText("strRibbonConnect"), 13, 13));
        AddPowerPanel(m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES, IDB_MANAGE_IMAGES,
                                                 CSize(16, 16), CSize(32, 32)),
                      PanelIcon(4));
        return;
    }
    AddPanels(m_pMainCategory, kMainPanels, panelIcon, icon);
    if (level == 3) {
        AddPowerPanel(m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES, IDB_MANAGE_IMAGES),
                      PanelIcon(4));
        return;
    }
    wchar_t configName[128] = L"";
    AfxLoadString(IDS_CONFIG_SCREEN_CATEGORY, configName, 128);
    CMFCRibbonCategory* config = m_wndRibbonBar.AddCategory(configName, IDB_CONFIG_IMAGES, IDB_CONFIG_IMAGES);
    AddPanels(config, kConfigScreenPanels, panelIcon, icon);
    CMFCRibbonCategory* setting =
        m_wndRibbonBar.AddCategory(FrameText("strCategorySetting"), IDB_CONFIG_IMAGES, IDB_CONFIG_IMAGES);
    AddPanels(setting, kSettingPanels, panelIcon, icon);
    CString sync = GetLanguageText("SpliceSettingDlg", "strMessBox12");
    setting->AddPanel(sync)->Add(
        new CMFCRibbonButton(ID_SYNC_SETTINGS, sync, LoadFrameIcon(617, 32), FALSE, LoadFrameIcon(617, 16)));
    // The matrix synchronisation choices have no place of their own: a
    // panel of their own at the end of the setup category.
    CMFCRibbonPanel* syncStatus = setting->AddPanel(FrameText("strSynStatus"));
    syncStatus->Add(new CMFCRibbonButton(ID_SYNC_TO_BOARD, FrameText("strSyncToBoard")));
    syncStatus->Add(new CMFCRibbonButton(ID_ASYNC, FrameText("strAsync")));
    CMFCRibbonCategory* manage =
        m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES, IDB_MANAGE_IMAGES);
    AddPanels(manage, kManagePanels, panelIcon, icon);

    CList<UINT, UINT> quickAccess;
    quickAccess.AddTail(ID_APP_EXIT_COMMAND);
    m_wndRibbonBar.SetQuickAccessCommands(quickAccess);
    m_wndRibbonBar.RecalcLayout();
}

void CMainFrame::ShowModeSwitchCaption()
{
    CMFCRibbonBaseElement* button = m_wndRibbonBar.FindByID(ID_MODE_SWITCH, FALSE);
    if (button == nullptr)
        return;
    button->SetText(FrameText(ViewWorkMode() == 1 ? "strModeSwitch2" : "strModeSwitch1"));
    m_wndRibbonBar.RecalcLayout();
    if (m_wndRibbonBar.m_hWnd != nullptr)
        m_wndRibbonBar.RedrawWindow();
}

void CMainFrame::BuildApplicationMenu()
{
    m_MainButton.SetImage(IDB_APP_BUTTON);
    m_MainButton.SetKeys(L"\nf");
    m_MainButton.SetToolTipText(FrameText("strSystemMenu"));
    m_wndRibbonBar.SetApplicationButton(&m_MainButton, CSize(45, 45));
    CMFCRibbonMainPanel* menu =
        m_wndRibbonBar.AddMainCategory(FrameText("strSystem"), IDB_MAIN_SMALL, IDB_MAIN_LARGE);
    auto* open = new CMFCRibbonButton(ID_SCENE_OPEN, FrameText("strOpen"), 10, 10);
    open->AddSubItem(new CMFCRibbonLabel(L"Exsiting Scene Files"));
    menu->Add(open);
    menu->Add(new CMFCRibbonButton(ID_SCENE_SAVE, FrameText("strSave"), 9, 9));
    menu->AddSeparator();
    menu->Add(new CMFCRibbonButton(ID_APP_EXIT_COMMAND, FrameText("strExit"), 17, 17));
    menu->AddRecentFilesList(FrameText("strRecentFileList"), 300);
    menu->AddToBottom(new CMFCRibbonMainPanelButton(ID_APP_EXIT_COMMAND, FrameText("strExit"), 17));
}

void CMainFrame::RefreshScenePanel()
{
    CMFCRibbonMainPanel* menu = m_wndRibbonBar.GetMainPanel();
    if (menu == nullptr)
        return;
    auto* menuOpen = dynamic_cast<CMFCRibbonButton*>(menu->FindByID(ID_SCENE_OPEN));
    if (menuOpen == nullptr) {
        menuOpen = new CMFCRibbonButton(ID_SCENE_OPEN, FrameText("strLoadScene"), 10, 10);
        menu->Add(menuOpen);
    }
    menuOpen->RemoveAllSubItems();
    menuOpen->AddSubItem(new CMFCRibbonLabel(FrameText("strHaveSavedScene")));

    auto* panelOpen = m_pMainCategory != nullptr
                          ? dynamic_cast<CMFCRibbonButton*>(m_pMainCategory->FindByID(ID_SCENE_OPEN, TRUE))
                          : nullptr;
    CMFCRibbonPanel* scenePanel = panelOpen != nullptr ? panelOpen->GetParentPanel() : nullptr;
    if (scenePanel == nullptr)
        return;
    for (int i = scenePanel->GetCount() - 1; i >= ScenePanelFixedCount(); --i)
        scenePanel->Remove(i, TRUE);
    panelOpen->RemoveAllSubItems();

    if (GetGridView() != nullptr) {
        int group = 0;
        CBaseSceneManager* store = CurrentSceneStore(&group);
        int count = store->GetCurWallSceneCount();
        for (int i = 0; i < count; ++i) {
            CSceneHeadInfo* scene = store->GetCurWallSceneAt(i);
            if (scene == nullptr)
                continue;
            UINT id = static_cast<UINT>(scene->SceneNo + 34999);
            CString name = scene->GetName();
            menuOpen->AddSubItem(new CMFCRibbonButton(id, name, scene->ButtonIcon, -1));
            panelOpen->AddSubItem(new CMFCRibbonButton(id, name, scene->ButtonIcon, -1));
            if (scene->Shortcut == 1)
                scenePanel->Add(new CMFCRibbonButton(id, name, scene->ButtonIcon, scene->ButtonIcon));
        }
    }
    m_wndRibbonBar.RecalcLayout();
    if (m_wndQuickSceneBar.m_hWnd != nullptr)
        m_wndQuickSceneBar.OnUpdateCmdUI(this, TRUE);
}

std::function<int()> CMainFrame::threeDSyncPortCount;

void CMainFrame::RebuildDeviceRibbon()
{
    int level = GetLoggedInUserLevel();
    if (level == 3 || level == 5)
        return;
    CMFCRibbonCategory* config = m_wndRibbonBar.GetCategoryCount() > 1 ? m_wndRibbonBar.GetCategory(1) : nullptr;
    if (config == nullptr)
        return;
    CMFCRibbonBaseElement* split = config->FindByID(ID_SPLIT_SET, TRUE);
    CMFCRibbonPanel* splitPanel = split != nullptr ? config->FindPanelWithElem(split) : nullptr;

    if (m_wndRibbonBar.FindByID(ID_SET_ACTIVE_AREA) == nullptr) {
        int at = splitPanel != nullptr ? config->GetPanelIndex(splitPanel) + 1 : 0;
        CMFCRibbonPanel* panel = config->InsertPanel(FrameText("strActiveAreaPanel"), at, PanelIcon(7));
        panel->Add(new CMFCRibbonButton(ID_SET_ACTIVE_AREA, FrameText("strSetActiveArea"), 21, 21));
        panel->Add(new CMFCRibbonButton(ID_CANCEL_ACTIVE_AREA, FrameText("strCancelActiveArea"), 15, 15));
    }
    if (m_wndRibbonBar.FindByID(ID_SCREEN_WALL_SET) == nullptr && splitPanel != nullptr)
        splitPanel->Insert(new CMFCRibbonButton(ID_SCREEN_WALL_SET, FrameText("strScreenWallSet"), 21, 21),
                           splitPanel->GetIndex(split) + 1);

    int ports = threeDSyncPortCount ? threeDSyncPortCount() : Get3dSyncPortManager()->m_nPortCount;
    CMFCRibbonBaseElement* sync = m_wndRibbonBar.FindByID(ID_3D_SYNC_CARD);
    if (ports > 0 && sync == nullptr) {
        CMFCRibbonBaseElement* ipCard = config->FindByID(ID_IP_CARD_SET, TRUE);
        CMFCRibbonPanel* ipPanel = ipCard != nullptr ? config->FindPanelWithElem(ipCard) : nullptr;
        int at = ipPanel != nullptr ? config->GetPanelIndex(ipPanel) + 1 : 0;
        CMFCRibbonPanel* panel = config->InsertPanel(FrameText("str3DSyncCard"), at, PanelIcon(6));
        panel->Add(new CMFCRibbonButton(ID_3D_SYNC_CARD, FrameText("Str3DSyncCardSetting"), 17, 17));
    } else if (ports <= 0 && sync != nullptr) {
        if (CMFCRibbonPanel* panel = config->FindPanelWithElem(sync))
            config->RemovePanel(config->GetPanelIndex(panel), TRUE);
    }
    m_wndRibbonBar.RecalcLayout();
}
