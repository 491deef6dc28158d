// An image manager holding one 16-px icon whose normal, disabled, hot and
// checked variants are solid squares of four distinct colours, so a pixel
// probe tells which variant was drawn.
#pragma once
#include <windows.h>

#include "tests/toolkit/solid_icon.h"
#include "toolkit/drawing/ImageManager.h"

namespace toolkittest {

class StateIcons {
public:
    static constexpr UINT kId = 42;
    static constexpr COLORREF kNormal = RGB(0, 160, 0);
    static constexpr COLORREF kDisabled = RGB(160, 0, 0);
    static constexpr COLORREF kHot = RGB(0, 0, 160);
    static constexpr COLORREF kChecked = RGB(160, 160, 0);

    StateIcons()
    {
        const struct {
            int state;
            COLORREF clr;
        } variants[] = {{kitImageNormal, kNormal}, {kitImageDisabled, kDisabled}, {kitImageHot, kHot},
            {kitImageChecked, kChecked}};
        for (const auto& v : variants) {
            HICON hIcon = SolidIcon(16, v.clr);
            CKitImageManagerImage image(hIcon, FALSE);
            m_pManager->SetIcon(image, kId, CSize(16, 16), v.state);
            image.Clear();
            ::DestroyIcon(hIcon);
        }
    }
    ~StateIcons() { m_pManager->InternalRelease(); }
    StateIcons(const StateIcons&) = delete;
    StateIcons& operator=(const StateIcons&) = delete;

    CKitImageManager* Manager() const { return m_pManager; }
    CKitImageManagerIcon* Icon() const { return m_pManager->GetImage(kId, 16); }

private:
    CKitImageManager* m_pManager = new CKitImageManager();
};

} // namespace toolkittest
