// KitControlFields.h: the control kinds with a field of their own — edit,
// combo box and gallery. The paint manager measures their label and
// drop-down button and writes those widths back; their windows, lists and
// items come with their own kinds.
#pragma once

#include "toolkit/commandbars/KitControl.h"

class CKitControlEdit : public CKitControl {
    DECLARE_DYNCREATE(CKitControlEdit)
public:
    CKitControlEdit();
    BOOL GetShowLabel() const { return m_bShowLabel; }
    void ShowLabel(BOOL bShow) { m_bShowLabel = bShow; }
    int GetLabelWidth() const { return m_nLabelWidth; }
    // Marks the layout changed when the width changes.
    void SetLabelWidth(int nWidth);
    BOOL IsLayoutChanged() const { return m_bDelayReposition; }

protected:
    BOOL m_bShowLabel;
    int m_nLabelWidth;
    BOOL m_bDelayReposition;
};

class CKitControlComboBox : public CKitControlEdit {
    DECLARE_DYNCREATE(CKitControlComboBox)
public:
    CKitControlComboBox();
    int GetThumbWidth() const { return m_nThumbWidth; }
    // The drop-down button's width; marks the layout changed on a change.
    void SetThumbWidth(int nWidth);

protected:
    int m_nThumbWidth;
};

class CKitControlGallery : public CKitControl {
    DECLARE_DYNCREATE(CKitControlGallery)
public:
    CKitControlGallery();
};
