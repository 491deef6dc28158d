// DlgInputLogo.h: CDlgInputLogo (dialog 515), the input logo dialog — shows
// and changes the logo settings of the wall inputs that take a logo (shown,
// position, transparency, transparent background, each sent at once) and
// builds a logo from text or a picture and uploads it on Apply.
#pragma once

#include "platform/core/CString.h"
#include "platform/frame/ColorButton.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dialog.h"
#include "toolkit/controls/KitButton.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

class CDlgInputLogo : public CDialog {
public:
    enum { IDD = 515 };

    explicit CDlgInputLogo(CWnd* pParent = nullptr);
    ~CDlgInputLogo() override;

    // ---- Attributes (tests read them)
    int GetPresetPosition() const { return m_nPosition; }
    // The position button drawn highlighted (1..9), 0 when none.
    int GetHighlightedPosition() const { return m_nHighlighted; }
    bool HasPixelBuffer() const { return m_bHasBuffer; }
    int GetBufferWidth() const { return m_nBufferWidth; }
    int GetBufferHeight() const { return m_nBufferHeight; }
    const std::vector<uint8_t>& GetPixelBuffer() const { return m_pixels; }

    // ---- Operations a test (or a scripted run) may call directly
    // Builds the pixel buffer from a picture file, as "选择图片" does after
    // its file dialog; false when the file does not load (buffer 0 x 0).
    bool LoadPicture(const CString& path);
    // Where "选择图片" takes the file name from instead of the system's
    // open-file dialog (set before DoModal; empty: the system dialog).
    void SetFileNameChooser(FileNameChooser chooser) { m_chooseFileName = std::move(chooser); }
    // The text colour (set by the font dialog).
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetLogFont(const LOGFONT& font) { m_logFont = font; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;  // Apply: the dialog stays open

    afx_msg void OnApply();
    afx_msg void OnPortChanged();
    afx_msg void OnCustomPosition();
    afx_msg void OnLogoType();
    afx_msg void OnPositionButton(UINT id);
    afx_msg void OnPositionApply();
    afx_msg void OnShownClicked();
    afx_msg void OnTransparencyChanged();
    afx_msg void OnTransparentBackground();
    afx_msg void OnChooseFont();
    afx_msg void OnChoosePicture();
    afx_msg void OnPickBackground();
    DECLARE_MESSAGE_MAP()

private:
    void FillInputList();
    void ShowPortSettings();
    void ShowCustomControls(bool custom);
    void HighlightPosition(int position);
    // The port index of the selected list entry, -1 when none.
    int SelectedPort() const;
    bool SelectedRounding() const;
    UINT PortNumber(int port) const;
    int LogoType() const;
    bool RenderTextLogo(const CString& text, bool rounding, int& contentWidth, int& contentHeight);
    // Rebuilds the buffer from a bitmap of the given size (32-bit capture).
    void CapturePixels(HBITMAP bitmap, int width, int height);
    void FreeBuffer();
    void EndBusy();
    void UpdateInfo(int port, int field, int value);

    std::map<int, int> m_listToPort;
    std::map<int, bool> m_listToRounding;
    std::vector<uint8_t> m_pixels;
    bool m_bHasBuffer = false;
    int m_nBufferWidth = 0;   // a multiple of 16
    int m_nBufferHeight = 0;
    HFONT m_hFont = nullptr;
    CString m_strText;
    COLORREF m_textColor = 0;
    LOGFONT m_logFont{};
    int m_nLogoType = 0;
    int m_nPosition = 1;
    int m_nHighlighted = 0;
    CString m_strPicturePath;
    FileNameChooser m_chooseFileName;
    CString m_strFaceName;
    int m_nPointSize = 0;

    CKitButton m_positionButtons[9];
    CMFCColorButton m_backgroundColor;   // 1521
    CMFCColorButton m_transparentColor;  // 1431, hidden
};

// The main window's logo command: opens the dialog modally when some wall
// input takes a logo, else shows string 109. Returns DoModal's result, or
// -1 when the dialog was not opened.
INT_PTR OpenInputLogoDialog(CWnd* pParent);
