// KitControlKinds.h: the control kinds the collections create by id or
// type — labels, check boxes, radio buttons and the list placeholders (open
// windows, workspace actions, recent files, tool bars, OLE verbs). Their own
// behaviour (the lists they expand into) comes with the control kinds; here
// they carry their types and flags.
#pragma once

#include "toolkit/commandbars/KitControlButton.h"

class CKitControlLabel : public CKitControl {
    DECLARE_DYNCREATE(CKitControlLabel)
public:
    CKitControlLabel();
    int GetSelected() const override { return 0; }
};

class CKitControlCheckBox : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlCheckBox)
public:
    CKitControlCheckBox();
    BOOL IsFocused() const override { return GetSelected(); }
};

class CKitControlRadioButton : public CKitControlCheckBox {
    DECLARE_DYNCREATE(CKitControlRadioButton)
public:
    CKitControlRadioButton();
};

class CKitControlWindowList : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlWindowList)
};

class CKitControlWorkspaceActions : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlWorkspaceActions)
};

class CKitControlRecentFileList : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlRecentFileList)
};

class CKitControlToolbars : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlToolbars)
};

class CKitControlOleItems : public CKitControlButton {
    DECLARE_DYNCREATE(CKitControlOleItems)
};
