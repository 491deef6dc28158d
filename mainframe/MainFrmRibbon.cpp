// MainFrmRibbon.cpp: the main window's ribbon — built once per user level,
// the application menu, the scene lists refilled from the current wall's
// scenes, and the device-dependent elements added after the read-out — and
// the key tips of its tabs, panels and elements (one table, the same Latin
// letters in every language).
#include "mainframe/MainFrm.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/PortCaches.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "platform/core/Resources.h"
#include "res/mainframe_ids.h"
#include "scenes/BaseSceneManager.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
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

// The key tips of the ribbon. A Chinese caption has no letter a keyboard
// types, so every tab, collapsed panel and element carries Latin letters of
// its own, the same in every language so that an operator's habits carry
// across languages: the English caption's initials or mnemonic, unique
// within each tab, and no key the beginning of another (a key that begins
// another would be chosen before the longer one could be typed). Collapsed
// panels take "Z" and a letter. Tabs and panels are named by their text's
// key, elements by their command; scene buttons are numbered (SceneKeys).
struct KeyTipRow {
    const char* textKey;  // a tab or a panel (null: an element)
    UINT id;              // an element's command
    const wchar_t* keys;
};

const KeyTipRow kKeyTips[] = {
    // Tabs, with the application button ("F") and the quick-access digits.
    {"strRibbonMainPage", 0, L"M"}, {"IDS_CONFIG_SCREEN_CATEGORY", 0, L"C"}, {"strCategorySetting", 0, L"S"},
    {"strCategoryMana", 0, L"T"},
    // Main tab.
    {"strCommunicatePanel", 0, L"ZC"}, {nullptr, ID_CONNECT, L"CN"},
    {"strWndOrganizePanel", 0, L"ZW"}, {nullptr, ID_WINDOW_NEW, L"N"}, {nullptr, ID_WINDOW_CLOSE, L"CL"},
    {nullptr, ID_WINDOW_CLEAR, L"CR"}, {nullptr, ID_WINDOW_LOCK, L"LK"}, {nullptr, ID_AUTO_ALIGN, L"AF"},
    {"strWndOperatePanel", 0, L"ZO"}, {nullptr, ID_WINDOW_TOP, L"BT"}, {nullptr, ID_WINDOW_BOTTOM, L"BB"},
    {nullptr, ID_WINDOW_UP, L"MU"}, {nullptr, ID_WINDOW_DOWN, L"MD"}, {nullptr, ID_WINDOW_PROPERTY, L"PR"},
    {nullptr, ID_SNAP_TO_WINDOW, L"SW"}, {nullptr, ID_SNAP_TO_GRID, L"SG"}, {nullptr, ID_SNAP_TO_BOTH, L"SO"},
    {"strScenePanel", 0, L"ZS"}, {nullptr, ID_SCENE_OPEN, L"O"}, {nullptr, ID_SCENE_SAVE, L"SA"},
    {nullptr, ID_SCENE_REFRESH, L"R"}, {nullptr, ID_TIMER_REFRESH, L"PE"}, {nullptr, ID_SCENE_LOOP, L"ST"},
    {nullptr, ID_SCENE_EDIT, L"ED"}, {nullptr, ID_SCENE_LOAD, L"LD"}, {nullptr, ID_MODE_SWITCH, L"MS"},
    {"strRecordPanel", 0, L"ZP"}, {nullptr, ID_PREVIEW_WINDOW, L"PW"}, {nullptr, ID_SYNC_TO_SCREEN, L"SY"},
    {"strEchoPanel", 0, L"ZE"}, {nullptr, ID_ECHO_WINDOW, L"EW"}, {nullptr, ID_ECHO_SETTINGS, L"ES"},
    {"strPanelView", 0, L"ZV"}, {nullptr, ID_VIEW_STATUS_BAR_COMMAND, L"SB"}, {nullptr, ID_VIEW_SOURCE_PANE, L"LC"},
    {nullptr, ID_VIEW_QUICK_SCENE, L"F"},
    {"strPanelHelp", 0, L"ZH"}, {nullptr, ID_ABOUT, L"AB"},
    {"strQuitPanel", 0, L"ZX"}, {nullptr, ID_APP_EXIT_COMMAND, L"X"},
    // Configuration tab (the active-area and 3D panels may be added to it
    // after the read-out).
    {"strOutputPanel", 0, L"ZO"}, {nullptr, ID_SPLIT_SET, L"LP"}, {nullptr, ID_SCREEN_WALL_SET, L"SW"},
    {nullptr, ID_OUTPUT_SETUP, L"OR"}, {nullptr, ID_OUTPUT_MAP, L"OM"}, {nullptr, ID_CANCEL_OUTPUT_MAP, L"U"},
    {nullptr, ID_BLEND_SET, L"BM"}, {nullptr, ID_WALL_POWER, L"WP"},
    // Setup tab.
    {"strInputPanel", 0, L"ZS"}, {nullptr, ID_INPUT_SETUP, L"IR"}, {nullptr, ID_INPUT_CUT, L"IS"},
    {nullptr, ID_LOGO_SET, L"L"},
    {"strActiveAreaPanel", 0, L"ZA"}, {nullptr, ID_SET_ACTIVE_AREA, L"SA"}, {nullptr, ID_CANCEL_ACTIVE_AREA, L"RA"},
    {"strTestPanel", 0, L"ZT"}, {nullptr, ID_TEST_PATTERN, L"T"},
    {"strPortResetPanel", 0, L"ZR"}, {nullptr, ID_PORT_RESET, L"D"},
    {"strRecordSetPanel", 0, L"ZP"}, {nullptr, ID_RECORD_SETTINGS, L"P"},
    {"strIPCardSet", 0, L"ZI"}, {nullptr, ID_IP_CARD_SET, L"IP"},
    {"str3DSyncCard", 0, L"Z3"}, {nullptr, ID_3D_SYNC_CARD, L"3D"},
    {"strMessBox12", 0, L"ZY"}, {nullptr, ID_SYNC_SETTINGS, L"SY"},
    {"strSynStatus", 0, L"ZU"}, {nullptr, ID_SYNC_TO_BOARD, L"SB"}, {nullptr, ID_ASYNC, L"AS"},
    // Management tab.
    {"strBackupPanel", 0, L"ZB"}, {nullptr, ID_BACKUP, L"SB"}, {nullptr, ID_RESTORE, L"SR"},
    {"strUserPanel", 0, L"ZA"}, {nullptr, ID_USER, L"U"}, {nullptr, ID_USER_CHANGE, L"C"},
    {"strOnOffPanel", 0, L"ZP"}, {nullptr, ID_POWER_SET, L"PS"}, {nullptr, ID_POWER_ON, L"ON"},
    {nullptr, ID_POWER_OFF, L"OF"},
    {"strNetWorkcamera", 0, L"ZN"}, {nullptr, ID_NETWORK_CAMERA, L"N"},
    {"strBatch", 0, L"ZH"}, {nullptr, ID_BATCH, L"B"},
};

// The keys of a tab or a panel by its text's key (null: none in the table).
const wchar_t* KeysOfText(const char* textKey)
{
    for (const KeyTipRow& row : kKeyTips)
        if (row.textKey != nullptr && std::strcmp(row.textKey, textKey) == 0)
            return row.keys;
    return nullptr;
}

const wchar_t* KeysOfCommand(UINT id)
{
    for (const KeyTipRow& row : kKeyTips)
        if (row.textKey == nullptr && row.id == id)
            return row.keys;
    return nullptr;
}

CMFCRibbonCategory* KeyedCategory(CMFCRibbonCategory* category, const char* textKey)
{
    if (category != nullptr)
        category->SetKeys(KeysOfText(textKey));
    return category;
}

CMFCRibbonPanel* KeyedPanel(CMFCRibbonPanel* panel, const char* textKey)
{
    if (panel != nullptr)
        panel->SetKeys(KeysOfText(textKey));
    return panel;
}

// Scene buttons and the recent files are numbered, not named.
bool IsNumberedCommand(UINT id)
{
    return (id >= ID_SCENE_CALL_FIRST && id <= ID_SCENE_CALL_LAST) ||
           (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16);
}

// The keys of the n-th (from 1) of count numbered buttons: the prefix and
// the number, as many digits wide as the count, so that no key begins
// another.
CString SceneKeys(const wchar_t* prefix, int n, int count)
{
    const int width = count > 99 ? 3 : count > 9 ? 2 : 1;
    CString keys;
    keys.Format(L"%s%0*d", prefix, width, n);
    return keys;
}

// Gives elements (and their sub-items) their keys from the table; scene
// buttons and recent files are numbered among their neighbours, with
// scenePrefix before the number.
void SetElementKeys(const CArray<CMFCRibbonBaseElement*, CMFCRibbonBaseElement*>& elements, const wchar_t* scenePrefix)
{
    int scenes = 0;
    for (int i = 0; i < elements.GetSize(); ++i)
        scenes += IsNumberedCommand(elements[i]->GetID()) ? 1 : 0;
    int scene = 0;
    for (int i = 0; i < elements.GetSize(); ++i) {
        CMFCRibbonBaseElement* element = elements[i];
        if (IsNumberedCommand(element->GetID()))
            element->SetKeys(SceneKeys(scenePrefix, ++scene, scenes));
        else if (const wchar_t* keys = KeysOfCommand(element->GetID()))
            element->SetKeys(keys);
        if (auto* button = dynamic_cast<CMFCRibbonButton*>(element))
            SetElementKeys(button->GetSubItems(), L"");
    }
}

// Gives every element of the ribbon and of the application menu its keys
// (again after elements were added or refilled).
void SetRibbonKeys(CMFCRibbonBar& ribbon)
{
    for (int i = 0; i < ribbon.GetCategoryCount(); ++i) {
        CMFCRibbonCategory* category = ribbon.GetCategory(i);
        for (int j = 0; j < category->GetPanelCount(); ++j)
            SetElementKeys(category->GetPanel(j)->m_arElements, L"Y");
    }
    if (CMFCRibbonMainPanel* menu = ribbon.GetMainPanel()) {
        SetElementKeys(menu->m_arElements, L"");
        SetElementKeys(menu->m_arBottom, L"");
        if (CMFCRibbonRecentFilesList* recent = menu->GetRecentFilesList())
            SetElementKeys(recent->GetSubItems(), L"");
    }
}

// The scene panel's own elements (buttons, the mode switch, the separator):
// the scene buttons follow them.
int ScenePanelFixedCount()
{
    for (const PanelRow& row : kMainPanels)
        if (std::strcmp(row.key, "strScenePanel") == 0)
            return static_cast<int>(row.elements.size());
    return 0;
}

// A button with a frame icon at 32 and at 16 pixels, each loaded when the
// ribbon first asks for it (a tab not shown at start-up loads none): the
// ribbon takes the sizes as given instead of reading them back from the
// icons, and draws its pictures from the icon resource's own pixels.
CMFCRibbonButton* IconButton(UINT id, const CString& text, UINT iconId,
                             const std::function<HICON(UINT, int)>& icon)
{
    auto* button = new CMFCRibbonButton(id, text);
    button->SetIconLoader([icon, iconId](BOOL large) { return icon(iconId, large ? 32 : 16); });
    button->SetIconSizes(CSize(32, 32), CSize(16, 16));
    button->SetIconResource(iconId);
    return button;
}

// The three screen-power buttons drawn from the category's own pictures
// (scene and normal users).
void AddPowerPanel(CMFCRibbonCategory* category, HICON panelIcon)
{
    CMFCRibbonPanel* panel = KeyedPanel(category->AddPanel(FrameText("strOnOffPanel"), panelIcon), "strOnOffPanel");
    panel->Add(new CMFCRibbonButton(ID_POWER_SET, FrameText("strOnOffSet"), 3, 3));
    panel->Add(new CMFCRibbonButton(ID_POWER_ON, FrameText("strOnScreen"), 4, 4));
    panel->Add(new CMFCRibbonButton(ID_POWER_OFF, FrameText("strOffScreen"), 5, 5));
}

// Adds the panels of a table to a category, in order; a button without its
// own key carries its panel's text.
template <size_t N>
void AddPanels(CMFCRibbonCategory* category, const PanelRow (&table)[N], const std::function<HICON(int)>& panelIcon,
               const std::function<HICON(UINT, int)>& icon)
{
    for (const PanelRow& row : table) {
        CMFCRibbonPanel* panel = KeyedPanel(
            category->AddPanel(FrameText(row.key), row.panelImage >= 0 ? panelIcon(row.panelImage) : nullptr), row.key);
        for (const ElementRow& element : row.elements) {
            CString text = FrameText(element.key != nullptr ? element.key : row.key);
            if (element.kind == Kind::Separator)
                panel->AddSeparator();
            else if (element.kind == Kind::CheckBox)
                panel->Add(new CMFCRibbonCheckBox(element.id, text));
            else
                panel->Add(IconButton(element.id, text, static_cast<UINT>(element.icon), icon));
        }
    }
}

}  // namespace

void CMainFrame::CreateRibbon()
{
    // Alt and F10 show the ribbon's key tips (a toolkit site leaves them off).
    if (CKitCommandBarSite* site = KitGetFacadeRibbonSite(m_wndRibbonBar))
        site->GetOptions()->bShowKeyboardTips = TRUE;
    m_wndRibbonBar.EnablePrintPreview(FALSE);
    m_PanelImages.DeleteImageList();
    m_panelIcons.clear();  // the icons themselves live on with the frame
    m_PanelImages.Create(IDB_PANEL_IMAGES, 16, 0, RGB(255, 0, 255));
    BuildApplicationMenu();

    m_pMainCategory = KeyedCategory(
        m_wndRibbonBar.AddCategory(FrameText("strRibbonMainPage"), IDB_MAIN_SMALL, IDB_MAIN_LARGE), "strRibbonMainPage");
    auto panelIcon = [this](int index) { return PanelIcon(index); };
    std::function<HICON(UINT, int)> icon = [this](UINT id, int size) { return LoadFrameIcon(id, size); };
    int level = GetLoggedInUserLevel();
    if (level == 5) {
        CMFCRibbonPanel* panel =
            KeyedPanel(m_pMainCategory->AddPanel(FrameText("strCommunicatePanel"), PanelIcon(1)), "strCommunicatePanel");
        panel->Add(new CMFCRibbonButton(ID_CONNECT, FrameText("strRibbonConnect"), 13, 13));
        AddPowerPanel(KeyedCategory(m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES,
                                                               IDB_MANAGE_IMAGES, CSize(16, 16), CSize(32, 32)),
                                    "strCategoryMana"),
                      PanelIcon(4));
        SetRibbonKeys(m_wndRibbonBar);
        return;
    }
    AddPanels(m_pMainCategory, kMainPanels, panelIcon, icon);
    if (level == 3) {
        AddPowerPanel(KeyedCategory(m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES,
                                                               IDB_MANAGE_IMAGES),
                                    "strCategoryMana"),
                      PanelIcon(4));
        SetRibbonKeys(m_wndRibbonBar);
        return;
    }
    wchar_t configName[128] = L"";
    AfxLoadString(IDS_CONFIG_SCREEN_CATEGORY, configName, 128);
    CMFCRibbonCategory* config = KeyedCategory(
        m_wndRibbonBar.AddCategory(configName, IDB_CONFIG_IMAGES, IDB_CONFIG_IMAGES), "IDS_CONFIG_SCREEN_CATEGORY");
    AddPanels(config, kConfigScreenPanels, panelIcon, icon);
    CMFCRibbonCategory* setting = KeyedCategory(
        m_wndRibbonBar.AddCategory(FrameText("strCategorySetting"), IDB_CONFIG_IMAGES, IDB_CONFIG_IMAGES),
        "strCategorySetting");
    AddPanels(setting, kSettingPanels, panelIcon, icon);
    CString sync = GetLanguageText("SpliceSettingDlg", "strMessBox12");
    KeyedPanel(setting->AddPanel(sync), "strMessBox12")->Add(
        IconButton(ID_SYNC_SETTINGS, sync, 617, icon));
    // The matrix synchronisation choices have no place of their own: a
    // panel of their own at the end of the setup category.
    CMFCRibbonPanel* syncStatus = KeyedPanel(setting->AddPanel(FrameText("strSynStatus")), "strSynStatus");
    syncStatus->Add(new CMFCRibbonButton(ID_SYNC_TO_BOARD, FrameText("strSyncToBoard")));
    syncStatus->Add(new CMFCRibbonButton(ID_ASYNC, FrameText("strAsync")));
    CMFCRibbonCategory* manage = KeyedCategory(
        m_wndRibbonBar.AddCategory(FrameText("strCategoryMana"), IDB_MANAGE_IMAGES, IDB_MANAGE_IMAGES),
        "strCategoryMana");
    AddPanels(manage, kManagePanels, panelIcon, icon);

    CList<UINT, UINT> quickAccess;
    quickAccess.AddTail(ID_APP_EXIT_COMMAND);
    m_wndRibbonBar.SetQuickAccessCommands(quickAccess);
    SetRibbonKeys(m_wndRibbonBar);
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
    SetRibbonKeys(m_wndRibbonBar);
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
        CMFCRibbonPanel* panel =
            KeyedPanel(config->InsertPanel(FrameText("strActiveAreaPanel"), at, PanelIcon(7)), "strActiveAreaPanel");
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
        CMFCRibbonPanel* panel =
            KeyedPanel(config->InsertPanel(FrameText("str3DSyncCard"), at, PanelIcon(6)), "str3DSyncCard");
        panel->Add(new CMFCRibbonButton(ID_3D_SYNC_CARD, FrameText("Str3DSyncCardSetting"), 17, 17));
    } else if (ports <= 0 && sync != nullptr) {
        if (CMFCRibbonPanel* panel = config->FindPanelWithElem(sync))
            config->RemovePanel(config->GetPanelIndex(panel), TRUE);
    }
    SetRibbonKeys(m_wndRibbonBar);
    m_wndRibbonBar.RecalcLayout();
}
