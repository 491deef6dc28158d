// ImageManager.h: the toolkit's store of command images. CKitImageManager
// files images under command ids: one icon set (CKitImageManagerIconSet) per
// id, one icon (CKitImageManagerIcon) per pixel width, up to eight state
// images (CKitImageManagerImage) per icon. Equally sized images of a manager
// share strip bitmaps (CKitImageManagerResource). Also the PNG decoder
// CKitGraphicBitmapPng and the bitmap loaders.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "toolkit/drawing/IconData.h"

class CArchive;
class CDC;
class CFile;
class CKitImageManager;
class CKitImageManagerIcon;
class CKitImageManagerIconSet;
class CKitImageManagerImageList;
class CKitImageManagerResource;
class CKitPropExchange;

// State codes of the adding and drawing operations.
enum KitImageState {
    kitImageNormal = 0,
    kitImageDisabled = 1,
    kitImageHot = 2,
    kitImageChecked = 3,
    kitImagePressed = 4
};

// One cell of a strip.
struct KIT_IMAGERESOURCE_INFO {
    BOOL bAlpha;
    RECT rc;
    CKitImageManagerResource* pResource;
};

// One image: an icon handle, a 32-bit alpha bitmap, or a cell of a strip.
class CKitImageManagerImage {
public:
    CKitImageManagerImage();
    explicit CKitImageManagerImage(HBITMAP hBitmap);
    CKitImageManagerImage(HICON hIcon, BOOL bShareable);
    ~CKitImageManagerImage();
    CKitImageManagerImage(const CKitImageManagerImage&) = delete;
    CKitImageManagerImage& operator=(const CKitImageManagerImage&) = delete;

    void Init();
    void Clear();
    void SetBitmap(HBITMAP hBitmap);
    void SetIcon(HICON hIcon);
    // Deep copy; into a manager's image with sharing on, into a strip cell.
    void Copy(const CKitImageManagerImage& image);
    LPBYTE GetBits();
    CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
    CSize ComputeExtent() const;
    BOOL IsEmpty() const;
    BOOL IsAlpha() const;
    HBITMAP GetBitmap() const;
    HICON GetIcon() const { return m_hIcon; }
    KIT_IMAGERESOURCE_INFO* GetCell() const { return m_pCell; }
    BOOL LoadIconResource(HMODULE hModule, LPCWSTR lpszResourceName, int cx, int cy, BOOL bGroup);
    BOOL LoadIcon(LPCWSTR lpszResourceName, int cx, int cy);
    void Draw(CDC* pDC, int x, int y, int cx, int cy, BOOL bComposited);

    HICON m_hIcon;
    HBITMAP m_hBitmap;
    LPBYTE m_pBits;
    BOOL m_bOwns;
    CKitImageManager* m_pManager;
    KIT_IMAGERESOURCE_INFO* m_pCell;
    int m_nWidth;
    int m_nHeight;
    BOOL m_bShareable;
};

// One strip of equally sized cells: a 32-bit colour strip and a mask strip.
class CKitImageManagerResource {
public:
    // The strip's memory DC, remembering the bitmap it displaced.
    class CBitmapDC : public CDC {
    public:
        CBitmapDC();
        ~CBitmapDC() override;
        void SelectBitmap(HBITMAP hBitmap);

    private:
        HGDIOBJ m_hOldBitmap;
    };

    CKitImageManagerResource(CKitImageManager* pManager, CSize szCell);
    ~CKitImageManagerResource();
    CKitImageManagerResource(const CKitImageManagerResource&) = delete;
    CKitImageManagerResource& operator=(const CKitImageManagerResource&) = delete;

    KIT_IMAGERESOURCE_INFO* AllocateCell();
    // Makes room for nCells more pictures in one step (the strip is copied
    // once, not once per picture added).
    void Reserve(int nCells);
    void FreeCell(KIT_IMAGERESOURCE_INFO* pCell);
    KIT_IMAGERESOURCE_INFO* Add(CKitImageManagerImage* pImage);
    void Extract(const KIT_IMAGERESOURCE_INFO* pCell, CKitImageManagerImage* pImage);
    void Draw(CDC* pDC, const KIT_IMAGERESOURCE_INFO* pCell, int x, int y, int cx, int cy, BOOL bComposited);
    void DrawComposited(CDC* pDC, const KIT_IMAGERESOURCE_INFO* pCell, int x, int y, int cx, int cy);
    void Clear();
    CSize GetExtent() const { return CSize(m_nCellWidth, m_nCellHeight); }
    int GetUsedWidth() const { return m_nUsedWidth; }
    HBITMAP GetColorStrip() const { return m_hbmColor; }
    HBITMAP GetMaskStrip() const { return m_hbmMask; }
    int GetUsedCellCount() const { return static_cast<int>(m_arrUsed.size()); }
    int GetFreeCellCount() const { return static_cast<int>(m_arrFree.size()); }

protected:
    void CopyRows(const uint32_t* pSource, int nSourceWidth, const KIT_IMAGERESOURCE_INFO* pCell);
    // Widens the strip by nCells free cells.
    BOOL Grow(int nCells);

    HBITMAP m_hbmColor;
    HBITMAP m_hbmMask;
    CBitmapDC m_dc;
    LPBYTE m_pBits;
    CKitImageManager* m_pManager;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nUsedWidth;
    std::vector<KIT_IMAGERESOURCE_INFO*> m_arrUsed;
    std::vector<KIT_IMAGERESOURCE_INFO*> m_arrFree;
    CRITICAL_SECTION m_cs;
};

// One command's picture at one width, in up to eight states.
class CKitImageManagerIcon : public CCmdTarget {
public:
    CKitImageManagerIcon(UINT nID, int nWidth, int nHeight, CKitImageManagerIconSet* pIconSet = nullptr);
    CKitImageManagerIcon(UINT nID, int nWidth, int nHeight, CKitImageManagerImageList* pImageList);
    ~CKitImageManagerIcon() override;

    enum { imageNormal, imageFaded, imageShadow, imageHot, imageChecked, imagePressed, imageDisabled,
        imageDisabledAuto, imageCount };

    CKitImageManagerImage& GetNormalIcon() { return m_images[imageNormal]; }
    CKitImageManagerImage& GetHotIcon();
    CKitImageManagerImage& GetCheckedIcon();
    CKitImageManagerImage& GetPressedIcon();
    CKitImageManagerImage& GetDisabledIcon(BOOL bCreate = TRUE);
    CKitImageManagerImage& GetFadedIcon();
    CKitImageManagerImage& GetShadowIcon();
    CKitImageManagerImage& GetIconImageByState(int nState);
    CKitImageManagerImage& GetImage(int nIndex) { return m_images[nIndex]; }
    BOOL HasDisabledIcon() const;
    BOOL IsAlpha() const { return m_images[imageNormal].IsAlpha(); }
    CSize GetExtent() const { return m_images[imageNormal].GetExtent(); }
    UINT GetID() const { return m_nID; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    BOOL SetNormalIcon(CKitImageManagerImage& image);
    BOOL SetHotIcon(CKitImageManagerImage& image);
    BOOL SetCheckedIcon(CKitImageManagerImage& image);
    BOOL SetPressedIcon(CKitImageManagerImage& image);
    BOOL SetDisabledIcon(CKitImageManagerImage& image);
    void Clear(BOOL bIncludeNormal);
    void ClearDerived();
    void CreateDisabledIcon(COLORREF clrLight = COLORREF(-1), COLORREF clrDark = COLORREF(-1));
    void CreateFadedIcon();
    void CreateShadowIcon();

    void DrawIconImage(CDC* pDC, CPoint pt);
    void DrawIconImageSized(CDC* pDC, CPoint pt, CSize sz);
    void DrawIconImageScaled(CDC* pDC, CPoint pt, CKitImageManagerImage& image, CSize sz,
        COLORREF clrBK = COLORREF(-1), COLORREF clrFG = COLORREF(-1), UINT nStyle = 0);
    void DrawMono(CDC* pDC, CPoint pt, CKitImageManagerImage& image, CSize sz, COLORREF clr);

    void Serialize(CArchive& ar) override;
    void SerializeImage(CKitImageManagerImage& image, CArchive& ar, long nVersion);
    static HBITMAP AFXAPI ReadDIB(CArchive& ar, LPBYTE* pBits = nullptr);
    static void AFXAPI WriteDIB(CArchive& ar, HBITMAP hBitmap);

    BOOL m_bDrawComposited;

protected:
    CKitImageManager* GetManager() const;

    UINT m_nID;
    int m_nWidth;
    int m_nHeight;
    CKitImageManagerImage m_images[imageCount];
    CKitImageManagerIconSet* m_pIconSet;
    CKitImageManagerImageList* m_pImageList;
};

// The icons of one command id, by width.
class CKitImageManagerIconSet : public CCmdTarget {
public:
    CKitImageManagerIconSet(UINT nID, CKitImageManager* pManager);
    ~CKitImageManagerIconSet() override;

    CKitImageManagerIcon* GetIcon(UINT nWidth, BOOL bNearest = TRUE);
    CKitImageManagerIcon* GetOrCreateIcon(UINT nWidth);
    void SetIcon(UINT nWidth, CKitImageManagerIcon* pIcon);
    void SetNormalIcon(CKitImageManagerImage& image, UINT nWidth);
    void SetDisabledIcon(CKitImageManagerImage& image, UINT nWidth);
    void SetHotIcon(CKitImageManagerImage& image, UINT nWidth);
    void SetCheckedIcon(CKitImageManagerImage& image, UINT nWidth);
    void SetPressedIcon(CKitImageManagerImage& image, UINT nWidth);
    void RefreshIcons();
    void RemoveAll();
    UINT GetID() const { return m_nID; }
    CKitImageManager* GetManager() const { return m_pManager; }
    // Icons in the set's walk order (buckets of 16 widths, newest first).
    std::vector<CKitImageManagerIcon*> GetIcons() const;
    int GetCount() const { return static_cast<int>(m_mapIcons.size()); }

protected:
    std::map<UINT, CKitImageManagerIcon*> m_mapIcons;
    std::vector<UINT> m_arrOrder;  // filing order, for the walk
    UINT m_nID;
    CKitImageManager* m_pManager;
};

// An image-list entry covering consecutive command ids.
class CKitImageManagerImageList {
public:
    CKitImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroyImageList);
    ~CKitImageManagerImageList();
    CKitImageManagerImageList(const CKitImageManagerImageList&) = delete;
    CKitImageManagerImageList& operator=(const CKitImageManagerImageList&) = delete;

    BOOL ContainsId(UINT nID) const;
    CSize GetIconSize() const;
    CKitImageManagerIcon* GetIcon(UINT nID);
    void RemoveAll();
    void Draw(CDC* pDC, CPoint pt, CKitImageManagerIcon* pIcon, CSize sz, COLORREF clrBK, COLORREF clrFG,
        UINT nStyle);

    HIMAGELIST m_hImageList;
    BOOL m_bDestroyImageList;
    UINT m_nBaseCommand;
    std::map<UINT, CKitImageManagerIcon*> m_mapIcons;
};

class CKitImageManager : public CCmdTarget {
public:
    CKitImageManager();
    ~CKitImageManager() override;

    static CKitImageManager* AFXAPI Instance();

    // Settings
    COLORREF SetMaskColor(COLORREF clrMask);
    COLORREF GetMaskColor() const { return m_clrMask; }
    BOOL IsDrawReverse(CDC* pDC) const;
    BOOL m_bUseResources;  // the share flag
    int m_nDrawReverse;    // 0 never, 1 always, 2 for right-to-left DCs
    UINT m_nCustomID;      // the highest id

    // Lookup
    CKitImageManagerIcon* GetImage(UINT nCommand, int nWidth = 16) const;
    BOOL IsIconAvailable(UINT nCommand, int nWidth) const;
    CKitImageManagerImageList* FindImageList(UINT nCommand) const;
    CKitImageManagerIconSet* GetIconSet(UINT nCommand) const;
    const std::map<UINT, CKitImageManagerIconSet*>& GetIconSets() const;
    CKitImageManagerResource* GetResource(CSize szIcon);

    // Adding
    BOOL SetIcon(CKitImageManagerImage& image, UINT nCommand, CSize szIcon = CSize(0, 0), int nState = 0);
    // A size of a command's picture registered only when first asked for:
    // load (which adds it at nWidth with SetIcon) runs before any look-up of
    // the command whose answer the picture could change, so what is drawn
    // is the same as when it had been added at once.
    void SetIconOnDemand(UINT nCommand, int nWidth, std::function<void()> load);
    BOOL SetIconFromResource(LPCWSTR lpszResourceName, UINT nCommand, CSize szIcon = CSize(0, 0), int nState = 0);
    BOOL SetIconsFromGroupResource(HMODULE hModule, LPCWSTR lpszResourceName, UINT nCommand, CSize szIcon,
        int nState);
    BOOL SetIconsFromIcoFile(LPCWSTR lpszFileName, UINT nCommand, CSize szIcon = CSize(0, 0), int nState = 0);
    BOOL SetIconsFromBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, int nState,
        BOOL bAlpha);
    BOOL SetIconsFromImageList(HIMAGELIST hImageList, const UINT* pCommands, int nCount, CSize szIcon, int nState);
    BOOL SetIconsFromBitmapResource(LPCWSTR lpszResourceName, const UINT* pCommands, int nCount, CSize szIcon,
        int nState);
    BOOL SetIconsFromToolBar(UINT nIDToolBar, UINT nIDBitmap, int nState);
    BOOL SetIconsFromToolBarResource(UINT nIDResource, int nState = 0);
    // Kept for callers that pass the command-id list out: the ids read.
    BOOL SetIconsFromToolBarResource(UINT nIDResource, UINT* pCommands, UINT& nCount);

    // Maintenance
    void RefreshAll();
    void RemoveAll();

    // Persistence
    void Serialize(CArchive& ar) override;
    void ExchangeIconSets(CKitPropExchange* pPX);
    void ExchangeIconSet(UINT nCommand, CKitPropExchange* pPX);

    // Bitmap loaders
    static HBITMAP AFXAPI LoadBitmapFromResource(HMODULE hModule, LPCWSTR lpszResource, BOOL* pbAlpha);
    static HBITMAP AFXAPI LoadBitmapFromResource(LPCWSTR lpszResource, BOOL* pbAlpha);
    static HBITMAP AFXAPI LoadBitmapFromFile(LPCWSTR lpszFileName, BOOL* pbAlpha);
    static BOOL AFXAPI IsAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszResource);
    static HBITMAP AFXAPI LoadAlphaBitmapResource(HMODULE hModule, LPCWSTR lpszResource);
    // A 32-bit section of an icon image checked by kiticon::CheckImage.
    static HBITMAP AFXAPI CreateAlphaBitmap(const BYTE* pData, const kiticon::ImageHeader& header);
    static BOOL AFXAPI SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pBitmaps);
    // Version, width, height, count, then the ids of a toolbar resource
    // (separators dropped).
    static BOOL AFXAPI LoadToolBarResource(UINT nIDResource, std::vector<UINT>& arrCommands, CSize& szButton);

protected:
    // The command's set without running its pending loads.
    CKitImageManagerIconSet* FindIconSet(UINT nCommand) const;
    // Runs the command's pending loads that could change a look-up at
    // nWidth (0 the smallest, 1 the largest, -1 any: all of them).
    void LoadOnDemand(UINT nCommand, int nWidth) const;

    COLORREF m_clrMask;
    std::map<UINT, CKitImageManagerIconSet*> m_mapImages;
    mutable std::map<UINT, std::vector<std::pair<int, std::function<void()>>>> m_onDemand;
    std::vector<CKitImageManagerImageList*> m_arrImageList;
    std::map<DWORD, CKitImageManagerResource*> m_mapResources;
};

// A bitmap decoded from PNG data (32-bit, rows top-down, not premultiplied).
class CKitGraphicBitmapPng : public CBitmap {
public:
    CKitGraphicBitmapPng() : m_bAlpha(FALSE) {}
    BOOL LoadFromFile(LPCWSTR lpszFileName);
    BOOL LoadFromResource(HMODULE hModule, HRSRC hRes);
    BOOL LoadFromStream(CFile* pFile);
    BOOL IsAlpha() const { return m_bAlpha; }

protected:
    BOOL m_bAlpha;
};
