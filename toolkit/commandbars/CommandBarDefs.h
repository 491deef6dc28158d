// CommandBarDefs.h: the values every command-bar class shares — bar types
// and positions, tracking modes, control types, flags, hide bits, button
// styles, the toolkit's window messages to the site window and their records.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"

class CKitCommandBar;
class CKitControl;
class CMenu;

enum BarType { barTypeMenuBar = 0, barTypeNormal = 1, barTypePopup = 2 };
enum BarPosition {
    barTop = 0, barBottom = 1, barLeft = 2, barRight = 3, barFloating = 4, barPopup = 5, barListBox = 6, barNone = 7
};
enum TrackingMode { trackingOff = 0, trackingOn = 1, trackingPopupsDropped = 2 };
enum PopupAnimation {
    animateSystem = 0, animateRandom = 1, animateSlide = 2, animateScroll = 3, animateFade = 4, animateNone = 5
};

enum KitControlType {
    ControlTypeButton = 1,
    ControlTypePopup = 2,
    ControlTypeButtonPopup = 3,
    ControlTypeSplitButtonPopup = 4,
    ControlTypeComboBox = 5,
    ControlTypeEdit = 6,
    ControlTypeCustom = 7,
    ControlTypeLabel = 8,
    ControlTypeCheckBox = 9,
    ControlTypeGallery = 10,
    ControlTypeRadioButton = 11,
};

enum KitButtonStyle {
    ButtonStyleAutomatic = 0,
    ButtonStyleCaption = 1,
    ButtonStyleIcon = 2,
    ButtonStyleIconAndCaption = 3,
    ButtonStyleIconAndCaptionBelow = 4,
    ButtonStyleCaptionAndDescription = 5,
};

enum KitControlFlag : DWORD {
    ControlFlagRightAlign = 0x01,
    ControlFlagSkipFocus = 0x02,
    ControlFlagPopupDirection = 0x04,
    ControlFlagManualUpdate = 0x08,
    ControlFlagNoMovable = 0x10,
    ControlFlagStretch = 0x20,
    ControlFlagTooltipInPopup = 0x40,
    ControlFlagBreak = 0x80,
};

enum KitHideFlag : DWORD {
    HideFlagGeneric = 0x01,
    HideFlagWrap = 0x02,
    HideFlagOrientation = 0x04,
    HideFlagScroll = 0x08,
    HideFlagCustomize = 0x10,
    HideFlagRarelyUsed = 0x20,
    HideFlagDocTemplate = 0x40,
    HideFlagQuickAccess = 0x80,
};

// Layout-mode bits of bar and collection layout.
enum KitLayoutMode : DWORD {
    LM_STRETCH = 0x01,
    LM_HORZ = 0x02,
    LM_MRUWIDTH = 0x04,
    LM_HORZDOCK = 0x08,
    LM_VERTDOCK = 0x10,
    LM_LENGTHY = 0x20,
    LM_COMMIT = 0x40,
    LM_HIDEWRAP = 0x80,
    LM_REFLOW = 0x100,
};

// Bar flag: the controls stand in stacked groups whose styles are reduced
// until the bar fits.
const DWORD KIT_BARFLAG_GROUPED = 0x200000;
// The bar style bit that draws a gripper.
const DWORD KIT_BARSTYLE_GRIPPER = 0x400000;

// Notification codes a control sends its site.
const int ControlNotifyExecute = 100;

// The toolkit's messages to the site (frame) window.
#define WM_CMDBAR_VISIBILITYCHANGED 0x2855
#define WM_CMDBAR_CONTROLSELECTED 0x2856
#define WM_CMDBAR_CUSTOMIZESELECTION 0x2857
#define WM_CMDBAR_TRACKINGMODE 0x2858        // wParam: the bar entering tracking
#define WM_CMDBAR_CONTROLRBUTTONUP 0x2859    // wParam: POINT* (client), lParam: the control; 1 ends it
#define WM_CMDBAR_BARKEYDOWN 0x285A          // wParam: MSG* of the key, lParam: the tracking bar
#define WM_CMDBAR_CREATECONTROL 0x285E
#define WM_CMDBAR_CONTROLCREATED 0x285F
#define WM_CMDBAR_CREATEBAR 0x2861
#define WM_CMDBAR_CONTROLNOTIFY 0x2862

// The update request a bar offers its own routing before the platform's.
const UINT KIT_CN_UPDATECONTROL = 0xBD11FFFF;

// The record of WM_CMDBAR_CONTROLNOTIFY and of the routed notification.
struct NMKITCONTROL {
    NMHDR hdr;
    CKitControl* pControl;
};

// Exchanged with the site window while a menu item (or tool-bar button)
// becomes a control.
struct KIT_CREATECONTROL {
    int nId;                  // in/out
    CKitControl* pControl;    // out: a control supplied by the application
    BOOL bToolBar;            // 0 menu item, 1 tool-bar resource
    int nIndex;               // the item's position in the menu
    CMenu* pMenu;             // null for a tool-bar resource
    CKitCommandBar* pCommandBar;  // the bar being filled
    CString strCaption;       // in/out
    int controlType;          // in 1, or 2 for a sub-menu item; out
    int buttonStyle;          // out
};

// Asks the site window for the bar a popup control opens.
struct KIT_CREATEBAR {
    CKitCommandBar* pCommandBar;  // out
    BOOL bPopup;
    BOOL bTearOffBar;
    BOOL bExpandBar;
    BOOL bReserved;
    CString strCaption;       // in/out
    UINT nId;
};
