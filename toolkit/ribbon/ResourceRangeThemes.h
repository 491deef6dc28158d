// ResourceRangeThemes.h: the skinned zoom slider and progress bar that the
// skinned looks put in place of the plain slider and progress painters. Each
// is bound to its look and takes every picture from that look's skin set:
// the slider its track, tick, minus and plus buttons and thumb
// ("SLIDERTRACK", "SLIDERTICK", "SLIDERUP", "SLIDERDOWN", "SLIDERTHUMB"),
// the progress bar its track and its chunk with the glow at the chunk's end
// ("PROGRESSTRACK", "PROGRESSCHUNK"). A missing track draws nothing; other
// missing pictures leave their part out.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/themes/ProgressPaintManager.h"
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"

class CKitResourceTheme;

class CKitSliderResourceTheme : public CKitSliderPaintManager {
public:
    explicit CKitSliderResourceTheme(CKitResourceTheme* pTheme);

    // Horizontal sliders only; a vertical one draws nothing.
    void DrawScrollBar(CDC* pDC, CKitScrollBase* pScrollBar) override;
    // The plain slider's metrics; with a "SLIDERUP" picture the bar is as
    // high as one of its three states and the buttons as wide as it.
    void RefreshMetrics() override;

protected:
    CKitResourceTheme* m_pTheme;
};

class CKitProgressResourceTheme : public CKitProgressPaintManager {
public:
    // The bar is 12 high (the plain one 16).
    explicit CKitProgressResourceTheme(CKitResourceTheme* pTheme);

    void DrawProgress(CDC* pDC, CKitProgressBase* pProgress) override;

protected:
    CKitResourceTheme* m_pTheme;
};
