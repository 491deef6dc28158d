// OleDragDrop.h: OLE drag and drop, thin over COM — COleDataObject (a data
// object received), COleDataSource (data offered: cached global memory per
// clipboard format, DoDragDrop), COleDropSource (when a drag goes on, ends
// or is cancelled) and COleDropTarget (a window that accepts drops). The COM
// interfaces are small nested objects that call the class's virtuals.
// AfxOleInit (WinApp.h) must have run on the thread.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"

class CWnd;

// A drop effect (DROPEFFECT_COPY, _MOVE, _LINK, _NONE).
typedef DWORD DROPEFFECT;

class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Takes the object (released at the end when bAutoRelease).
    void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
    // A copy of the format's global memory (the caller frees it), or null.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
    LPDATAOBJECT m_lpDataObject;
    BOOL m_bAutoRelease;
};

class COleDropSource : public CCmdTarget {
public:
    COleDropSource();
    ~COleDropSource() override;

    // Escape cancels, the left button's release drops.
    virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
    // The standard cursors.
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
    virtual BOOL OnBeginDrag(CWnd* pWnd);
    LPDROPSOURCE GetInterface() { return &m_xDropSource; }

private:
    struct XDropSource : IDropSource {
        COleDropSource* pOwner = nullptr;
        ULONG references = 1;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
        ULONG STDMETHODCALLTYPE Release() override { return --references; }
        HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
        HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;
    } m_xDropSource;
};

class COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;

    // Offers hGlobal under the format; the source owns it from now on.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();
    // Runs the drag loop with this data; returns the effect of the drop
    // (DROPEFFECT_NONE when cancelled).
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);
    // The object's IDataObject (not add-ref'ed).
    LPDATAOBJECT GetDataObject() { return &m_xDataObject; }

private:
    struct Cached {
        FORMATETC format;
        HGLOBAL hGlobal;
    };
    std::vector<Cached> m_cache;

    struct XDataObject : IDataObject {
        COleDataSource* pOwner = nullptr;
        ULONG references = 1;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
        ULONG STDMETHODCALLTYPE Release() override { return --references; }
        HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override;
        HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override;
        HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut) override;
        HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override;
        HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
        {
            return OLE_E_ADVISENOTSUPPORTED;
        }
        HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
        HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
    } m_xDataObject;
    const Cached* Find(const FORMATETC* pFormat) const;
};

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;

    // Makes pWnd accept drops through this target; FALSE when OLE refuses.
    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // Overridables; points are in pWnd's client coordinates. The defaults
    // accept nothing.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    LPDROPTARGET GetInterface() { return &m_xDropTarget; }

private:
    CWnd* m_pWnd;
    COleDataObject m_dataObject;  // of the drag under way
    struct XDropTarget : IDropTarget {
        COleDropTarget* pOwner = nullptr;
        ULONG references = 1;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
        ULONG STDMETHODCALLTYPE Release() override { return --references; }
        HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                            DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
        HRESULT STDMETHODCALLTYPE DragLeave() override;
        HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    } m_xDropTarget;
    CPoint ClientPoint(POINTL pt) const;
};
