// ResourceImages.h: skin pictures. CKitResourceImages is the process-wide
// skin set: pictures loaded by name from a resource module on demand, and a
// skin description ("TEXTFILE" INI resource) of colours, numbers, rectangles
// and picture names. CKitResourceImage is one picture with its 32-bit pixels
// and the nine-slice drawing that keeps its borders.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/DC.h"
#include "toolkit/drawing/DibCanvas.h"
#include "toolkit/drawing/SkinMath.h"

class CKitResourceImages;
class CKitNotifyConnection;

// Sent on the set's connection after a new skin description was loaded.
#define KIT_NOTIFY_RESOURCEIMAGES_CHANGED 10575

class CKitResourceImage : public CCmdTarget {
public:
    explicit CKitResourceImage(CKitResourceImages* pImages);
    ~CKitResourceImage() override;

    // Takes the pixels of a bitmap (its own 32-bit pixels when it carries
    // alpha, else drawn into a 32-bit section); FALSE when it cannot.
    BOOL SetBitmap(HBITMAP hBitmap, BOOL bAlpha);
    BOOL LoadFile(HMODULE hModule, LPCWSTR lpszBitmapFile);

    CRect GetStateRect(int nState, int nCount) const;
    CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
    BOOL IsAlpha() const { return m_bAlpha; }
    void Premultiply();

    void DrawPart(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins);
    void DrawImage(CDC* pDC, const CRect& rcDest, const CRect& rcSrc);
    void DrawPartClipped(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
        COLORREF clrTransparent);
    void DrawPartAlpha(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
        COLORREF clrTransparent, DWORD dwFlags);

protected:
    // DrawPartClipped on a 32-bit memory DC: the part drawn over its key on
    // a kept canvas and merged with the pixels under it in memory, which is
    // what the system's transparent blit leaves there at a fraction of its
    // cost (under Wine each one makes, maps and frees two bitmaps and two
    // DCs); only the part of it inside the DC's clip box is drawn and
    // merged. FALSE, drawing nothing, for any other DC.
    BOOL DrawPartKeyed(CDC* pDC, const CRect& rcDest, const CRect& rcSrc, const CRect& rcSizingMargins,
        COLORREF clrTransparent);

    std::vector<uint32_t> m_pixels;  // bottom-up rows
    BOOL m_bAlpha;
    BOOL m_bPremultiplied;
    int m_nWidth;
    int m_nHeight;
    CKitResourceImages* m_pImages;
};

class CKitResourceImages : public CCmdTarget {
public:
    class CBitmapDC : public CDC {
    public:
        CBitmapDC();
        ~CBitmapDC() override;
        void SelectBitmap(HBITMAP hBitmap);

    private:
        HGDIOBJ m_hOldBitmap;
    };

    CKitResourceImages();
    ~CKitResourceImages() override;

    void SetHandle(HMODULE hResource, LPCWSTR lpszIniFileName = nullptr);
    BOOL LoadIni();
    CKitResourceImage* LoadImage(LPCWSTR lpszImageFile);
    CString GetImageString(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName) const;
    COLORREF GetColor(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, COLORREF clrDefault = COLORREF(-1)) const;
    int GetImageInt(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, int nDefault = -1) const;
    CRect GetImageRect(LPCWSTR lpszSectionName, LPCWSTR lpszKeyName, CRect rcDefault = CRect(0, 0, 0, 0)) const;
    void RemoveAll();
    CKitNotifyConnection* GetConnection();
    // Reads a skin description from text (as LoadIni does from a resource).
    void LoadIniText(const CString& strText);

    BOOL IsPremultiply() const { return m_bPremultiplyImages; }
    // TRUE while a skin description with at least one value is loaded: the
    // controls' skin looks then take their colours and pictures from here.
    BOOL IsLoaded() const { return m_values.Size() != 0; }
    const CString& GetIniName() const { return m_strIniFileName; }

    // Implementation: the shared drawing buffer, used under the lock.
    CRITICAL_SECTION m_cs;
    CBitmapDC m_dc;
    HBITMAP m_hbmBuffer;
    uint32_t* m_pBufferBits;
    // The two kept canvases of keyed drawing (0 the part, 1 what lies under
    // it), at least cx by cy, grown as needed; null when none can be made.
    // Used under the lock.
    CKitDibCanvas* KeyedCanvas(int nIndex, int cx, int cy);

protected:
    CString m_strIniFileName;
    HMODULE m_hResource;
    const BYTE* m_lpTextFile;
    const BYTE* m_lpTextFileEnd;
    BOOL m_bPremultiplyImages;
    CKitNotifyConnection* m_pConnection;
    kitskin::IniValues m_values;
    std::map<CString, CKitResourceImage*> m_mapImages;
    std::unique_ptr<CKitDibCanvas> m_keyedCanvases[2];
};

CKitResourceImages* AFXAPI GetGlobalResourceImages();
