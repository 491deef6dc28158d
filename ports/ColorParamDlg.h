// ColorParamDlg.h: CColorParamDlg (dialog 529), the colour parameters of one
// output — the colour-parameter switch and, per colour (red, green, blue,
// white), saturation, hue and colour temperature — read once at open and
// written one value at a time with a report.
#pragma once

#include "link/CommandHandleToUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

class CColorParamDlg : public CDialog {
public:
    enum { IDD = 529 };
    // Group controls: the colour lists and their sliders.
    static constexpr int kSaturationList = 1415, kHueList = 1416, kTemperatureList = 1417;
    static constexpr int kSaturationSlider = 1575, kHueSlider = 1576, kTemperatureSlider = 1577;
    // The writes with a report (the groups' Apply buttons).
    static constexpr int kWriteSaturation = 1363, kWriteHue = 1364, kWriteTemperature = 1365;

    // "output" is the port number of the output the menu was opened on.
    explicit CColorParamDlg(int output, CWnd* pParent = nullptr);

    // ---- Attributes (tests read them)
    const CCommandHandleToUI::ColorParams& GetParams() const { return m_params; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSwitchOpen();
    afx_msg void OnSwitchClose();
    afx_msg void OnColourChanged(UINT id);
    afx_msg void OnWriteValue(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The values of a colour key; a key the device did not report is added as 0, 0, 0.
    CCommandHandleToUI::ColorValues& ValuesOf(int key);
    void ShowParams();
    void ShowGroup(int group);
    // Sends the word with its arguments and reports the result in a box.
    void WriteParam(const char* word, std::vector<std::string> args, const wchar_t* caption);

    int m_nOutput;
    CCommandHandleToUI::ColorParams m_params;
    CComboBox m_lists[3];
    CSliderCtrl m_sliders[3];
};
