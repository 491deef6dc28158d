// SourcePropertyDlg.h: CSourcePropertyDlg (dialog 356), the signal
// properties of one analogue input — brightness and contrast, the sampling
// window (left margin, top edge, width, height) with automatic adjustment,
// the sampling phase and the colour-space conversion; each group reads and
// writes the processor's values, and releasing a brightness, contrast or
// sampling slider sends its group at once.
#pragma once

#include "controls/MySliderCtrl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CPortCommandSet;

class CSourcePropertyDlg : public CDialog {
public:
    enum { IDD = 356 };
    // The sliders, in member order: brightness, contrast, phase, Hz, left
    // margin, top edge, width, height, red, green, blue.
    enum Slider { kBrightness, kContrast, kPhase, kHz, kLeft, kTop, kWidth, kHeight, kRed, kGreen, kBlue,
                  kSliderCount };
    static constexpr int kFirstSampling = kLeft;

    explicit CSourcePropertyDlg(CWnd* pParent = nullptr);

    // Set by the opener before DoModal.
    int m_nPortNumber = -1;
    int m_nSignalType = 255;

    // ---- Attributes (tests read them)
    int GetValue(int slider) const { return m_values[slider]; }
    CMySliderCtrl& GetSlider(int slider) { return m_sliders[slider]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnSliderReleased(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPictureRestore();
    afx_msg void OnPictureDetect();
    afx_msg void OnPictureApply();
    afx_msg void OnSamplingRestore();
    afx_msg void OnSamplingAuto();
    afx_msg void OnSamplingDetect();
    afx_msg void OnSamplingApply();
    afx_msg void OnColourSpaceSetup();
    afx_msg void OnPhaseDetect();
    afx_msg void OnPhaseApply();
    DECLARE_MESSAGE_MAP()

private:
    void SetupSliders();
    void EnableBySignalType();
    void ShowSliders(int first, int last);
    // Each sampling slider's range becomes its value ± 50, the thumb at the value.
    void RecentreSampling();
    void ReadEdits() { UpdateData(TRUE); }
    void WriteEdits() { UpdateData(FALSE); }
    // Reads brightness and contrast with "RST2" or "RPM2".
    void ReadPicture(bool defaults);
    // Reads the sampling window with "RST1", "ATO1" or "RPM1".
    void ReadSampling(int (CPortCommandSet::*read)(UINT, int, int (&)[4]), const char* captionKey);
    void Fail(const CString& text, const CString& caption);
    int SliderIndexOf(HWND slider) const;
    UINT Port() const { return static_cast<UINT>(m_nPortNumber); }

    int m_values[kSliderCount];
    int m_centres[4] = {50, 50, 50, 50};  // the sampling sliders'
    CMySliderCtrl m_sliders[kSliderCount];
    CComboBox m_colourSpace;
};
