// KitRibbonQuickAccess.h: the quick access bar of the ribbon and the
// ribbon's own control collection.
// CKitRibbonQuickAccessControls holds the quick-access commands in display
// order; every one of them also sits in the ribbon's controls (its index and
// collection are the ribbon's), so adding or removing one keeps both in
// step. CKitRibbonControls is the ribbon's collection: it keeps the ribbon's
// fixed controls from being removed or stored by customization and takes a
// removed control out of its group or the quick access bar. The customize
// button (id 9603) and the more button (id 9611) close the row; the more
// button shows once a command is pushed out and opens a
// CKitRibbonBarMorePopupToolBar holding copies of the pushed-out commands and
// of the customize button.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/ribbon/KitRibbonBar.h"

// Ids of the quick access bar's fixed buttons and of the customize menu's
// candidate slot and its header.
const int KIT_ID_RIBBONQUICKACCESSCUSTOMIZE = 9603;
const int KIT_ID_RIBBONQUICKACCESSMORE = 9611;
const int KIT_ID_RIBBONQUICKACCESSLIST = 9613;
const int KIT_ID_RIBBONQUICKACCESSLISTHEADER = 9614;

class CKitRibbonQuickAccessControls : public CKitControls {
    DECLARE_DYNCREATE(CKitRibbonQuickAccessControls)
public:
    CKitRibbonQuickAccessControls() = default;

    void Remove(CKitControl* pControl) override;
    void OnControlAdded(CKitControl* pControl) override;
    void OnControlRemoved(CKitControl* pControl) override;
    void RefreshIndexes() override;

    // Searching from the end; -1 when absent.
    int IndexOf(const CKitControl* pControl) const;
    // The first control with the same id, visible apart from hide flag 0x02,
    // of the same type and run-time class (null for none).
    CKitControl* FindDuplicate(const CKitControl* pControl) const;
    CKitRibbonBar* GetRibbonBar() const;
};

class CKitRibbonControls : public CKitControls {
    DECLARE_DYNCREATE(CKitRibbonControls)
public:
    CKitRibbonControls() = default;
    // The fixed controls it protects are released here, with the collection.
    ~CKitRibbonControls() override;

    void Copy(CKitControls* pSource, BOOL bRecursive = FALSE) override;
    BOOL ShouldStore(CKitControl* pControl) const override;
    void OnControlRemoved(CKitControl* pControl) override;
    BOOL IsProtected(CKitControl* pControl) const override;

private:
    BOOL m_bReleasing = FALSE;
};

// The customize button at the end of the quick access bar.
class CKitRibbonBarControlQuickAccessPopup : public CKitControlPopup {
    DECLARE_DYNCREATE(CKitRibbonBarControlQuickAccessPopup)
public:
    CKitRibbonBarControlQuickAccessPopup();

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    BOOL IsCustomizeDragAllowed() const override { return FALSE; }
    BOOL SetPopupOpen(BOOL bOpen) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
};

// The more button: shown in the customize button's place once a command
// is pushed out of the row.
class CKitRibbonBar::CControlQuickAccessMorePopup : public CKitControlPopup {
    DECLARE_DYNCREATE(CControlQuickAccessMorePopup)
public:
    CControlQuickAccessMorePopup();

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    BOOL SetPopupOpen(BOOL bOpen) override;
};

// One entry of the customize menu's candidate list: checked when the
// candidate has a twin on the quick access bar; choosing it removes that
// twin, else appends a copy of the candidate.
class CKitRibbonBar::CControlQuickAccessCommand : public CKitControlButton {
    DECLARE_DYNCREATE(CControlQuickAccessCommand)
public:
    CControlQuickAccessCommand() = default;
    void Init(CKitRibbonQuickAccessControls* pQuickAccess, CKitControl* pCandidate, CKitControl* pLinked);
    void OnExecute() override;
    CKitControl* GetCandidate() const { return m_pCandidate; }
    CKitControl* GetLinked() const { return m_pLinked; }

private:
    CKitRibbonQuickAccessControls* m_pQuickAccess = nullptr;
    CKitControl* m_pCandidate = nullptr;
    CKitControl* m_pLinked = nullptr;
};

// The popup of the more button.
class CKitRibbonBarMorePopupToolBar : public CKitPopupToolBar {
    DECLARE_DYNCREATE(CKitRibbonBarMorePopupToolBar)
public:
    CKitRibbonBarMorePopupToolBar() : CKitRibbonBarMorePopupToolBar(nullptr) {}
    explicit CKitRibbonBarMorePopupToolBar(CKitRibbonBar* pRibbon);

    void FillCommandBar(CDC* pDC) override;
    CSize GetButtonSize() const override;
    CSize GetIconSize() const override;
    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

private:
    CKitRibbonBar* m_pRibbonBar;
};
