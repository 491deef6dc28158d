// HotKeyCtrl.cpp: CHotKeyCtrl creation and key names.
#include "platform/ui/HotKeyCtrl.h"

#include "platform/ui/CommonControls.h"

// Creates the hot-key field and turns its packed value into readable text, naming each modifier
// and then the key through GetKeyName.
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

BOOL CHotKeyCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitCommonControls(ICC_HOTKEY_CLASS);
    return CWnd::Create(HOTKEY_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

CString PASCAL CHotKeyCtrl::GetKeyName(UINT vk, BOOL fExtended)
{
    // GetKeyNameText wants the scan code in bits 16 to 23 and the extended flag in bit 24: an
    // extended VK_LEFT, scan code 0x4B, gives 0x014B0000.
    LONG scanCode = LONG(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    if (fExtended)
        scanCode |= 0x01000000L;
    // Zeroed, so a failed lookup yields an empty name.
    WCHAR name[64] = {};
    ::GetKeyNameTextW(scanCode, name, 64);
    return CString(name);
}

CString CHotKeyCtrl::GetHotKeyName() const
{
    WORD key = 0;
    WORD modifiers = 0;
    GetHotKey(key, modifiers);
    CString text;
    struct Modifier { WORD flag; UINT vk; };
    const Modifier order[] = {{HOTKEYF_CONTROL, VK_CONTROL}, {HOTKEYF_SHIFT, VK_SHIFT}, {HOTKEYF_ALT, VK_MENU}};
    for (const Modifier& modifier : order) {
        if (modifiers & modifier.flag) {
            text += GetKeyName(modifier.vk, FALSE);
            text += L" + ";
        }
    }
    text += GetKeyName(key, (modifiers & HOTKEYF_EXT) != 0);
    return text;
}
