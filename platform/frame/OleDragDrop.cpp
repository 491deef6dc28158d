// OleDragDrop.cpp: the data object, data source, drop source and drop target
// over COM.
#include "platform/frame/OleDragDrop.h"

#include <shlobj.h>

#include "platform/ui/Wnd.h"

// ---- COleDataObject ----------------------------------------------------------------

COleDataObject::COleDataObject() : m_lpDataObject(nullptr), m_bAutoRelease(TRUE) {}

COleDataObject::~COleDataObject()
{
    Release();
}

// Takes over the caller's reference without adding one: with bAutoRelease set, Release gives it
// back later. Whatever was attached before is let go first, while the old flag still applies.
void COleDataObject::Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease)
{
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

// The reference passes to the caller; the pointer is cleared so that the destructor doesn't
// release it too.
LPDATAOBJECT COleDataObject::Detach()
{
    LPDATAOBJECT lpDataObject = m_lpDataObject;
    m_lpDataObject = nullptr;
    return lpDataObject;
}

void COleDataObject::Release()
{
    // An object attached without auto-release is only forgotten, its reference staying with
    // whoever attached it.
    if (m_lpDataObject != nullptr && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

namespace {

// A full description given by the caller wins, and cfFormat is then ignored. Otherwise the request
// is for the whole content (index -1) in global memory, for no particular device.
FORMATETC GlobalFormat(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (lpFormatEtc != nullptr)
        return *lpFormatEtc;
    return FORMATETC{cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The source stays with its owner; the caller must free the copy. GlobalSize may report more than
// was first asked for, so the copy can be longer than the data proper.
HGLOBAL CopyGlobal(HGLOBAL hSource)
{
    SIZE_T size = ::GlobalSize(hSource);
    HGLOBAL hCopy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (hCopy == nullptr)
        return nullptr;
    void* pTo = ::GlobalLock(hCopy);
    void* pFrom = ::GlobalLock(hSource);
    if (pTo != nullptr && pFrom != nullptr)
        memcpy(pTo, pFrom, size);
    ::GlobalUnlock(hSource);
    ::GlobalUnlock(hCopy);
    return hCopy;
}

}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr)
        return FALSE;
    FORMATETC format = GlobalFormat(cfFormat, lpFormatEtc);
    // The comparison is with S_OK and not SUCCEEDED, because S_FALSE is a success code too.
    return m_lpDataObject->QueryGetData(&format) == S_OK;
}

// On success the caller owns the medium and must end it with ReleaseStgMedium.
BOOL COleDataObject::GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc)
{
    if (m_lpDataObject == nullptr || lpStgMedium == nullptr)
        return FALSE;
    FORMATETC format = GlobalFormat(cfFormat, lpFormatEtc);
    return SUCCEEDED(m_lpDataObject->GetData(&format, lpStgMedium));
}

// Hands out a block the caller must free, or null when the format is absent or arrives in
// something other than global memory.
HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc)
{
    STGMEDIUM medium = {};
    if (!GetData(cfFormat, &medium, lpFormatEtc))
        return nullptr;
    HGLOBAL hResult = nullptr;
    // The data is copied because releasing the medium below may free the handle or give it back to
    // its provider.
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr)
        hResult = CopyGlobal(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return hResult;
}

// ---- COleDropSource ----------------------------------------------------------------

COleDropSource::COleDropSource()
{
    // COM calls arrive at the embedded interface object, which reaches the owner only through this
    // pointer.
    m_xDropSource.pOwner = this;
}

COleDropSource::~COleDropSource() = default;

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    // Escape is tested first, so it cancels even if the buttons are released at the same moment.
    if (bEscapePressed)
        return DRAGDROP_S_CANCEL;
    // The drop comes once neither button is down; while either is still held the drag goes on.
    if ((dwKeyState & (MK_LBUTTON | MK_RBUTTON)) == 0)
        return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT)
{
    // Leaves the cursor to OLE, which picks its standard one for the current effect.
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

BOOL COleDropSource::OnBeginDrag(CWnd*)
{
    return TRUE;
}

HRESULT STDMETHODCALLTYPE COleDropSource::XDropSource::QueryInterface(REFIID riid, void** ppv)
{
    // Only the two interfaces this object implements are answered; for others the out pointer is
    // nulled, as COM requires.
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
        *ppv = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleDropSource::XDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState)
{
    return pOwner->QueryContinueDrag(fEscapePressed, grfKeyState);
}

HRESULT STDMETHODCALLTYPE COleDropSource::XDropSource::GiveFeedback(DWORD dwEffect)
{
    return pOwner->GiveFeedback(dwEffect);
}

// ---- COleDataSource ----------------------------------------------------------------

COleDataSource::COleDataSource()
{
    m_xDataObject.pOwner = this;
}

COleDataSource::~COleDataSource()
{
    Empty();
}

// The cache takes ownership of hGlobal, so the caller must not free it afterwards. There is one
// entry per clipboard format: caching the same format again frees the old block and puts the new
// one in its place.
void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc)
{
    FORMATETC format = GlobalFormat(cfFormat, lpFormatEtc);
    // Set even when the caller's description says otherwise, since a global handle is what is
    // stored and served.
    format.tymed = TYMED_HGLOBAL;
    for (Cached& cached : m_cache) {
        if (cached.format.cfFormat == format.cfFormat) {
            ::GlobalFree(cached.hGlobal);
            cached.hGlobal = hGlobal;
            return;
        }
    }
    m_cache.push_back(Cached{format, hGlobal});
}

// Receivers are unaffected, because GetData gave them copies.
void COleDataSource::Empty()
{
    for (Cached& cached : m_cache)
        ::GlobalFree(cached.hGlobal);
    m_cache.clear();
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, COleDropSource* pDropSource)
{
    COleDropSource defaultSource;
    // The drag call returns only when the drag is over, so a default source on the stack lives
    // long enough.
    COleDropSource* pSource = pDropSource != nullptr ? pDropSource : &defaultSource;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = ::DoDragDrop(&m_xDataObject, pSource->GetInterface(), dwEffects, &effect);
    // A cancelled or failed drag reports no effect, whatever was left in the variable. A caller
    // that deletes its data after a move can rely on the returned value alone.
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// The returned pointer leads into the cache and holds only until the cache changes.
const COleDataSource::Cached* COleDataSource::Find(const FORMATETC* pFormat) const
{
    for (const Cached& cached : m_cache) {
        // The medium is tested as a bit, since a receiver may accept several: TYMED_HGLOBAL |
        // TYMED_ISTREAM matches. Aspect and index are not compared.
        if (cached.format.cfFormat == pFormat->cfFormat && (pFormat->tymed & TYMED_HGLOBAL))
            return &cached;
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE COleDataSource::XDataObject::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleDataSource::XDataObject::GetData(FORMATETC* pFormat, STGMEDIUM* pMedium)
{
    if (pFormat == nullptr || pMedium == nullptr)
        return E_INVALIDARG;
    const Cached* pCached = pOwner->Find(pFormat);
    if (pCached == nullptr)
        return DV_E_FORMATETC;
    // The receiver owns (and frees) the copy it gets.
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = CopyGlobal(pCached->hGlobal);
    // With no release object set, ReleaseStgMedium on the receiver's side frees the handle itself.
    pMedium->pUnkForRelease = nullptr;
    return pMedium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE COleDataSource::XDataObject::QueryGetData(FORMATETC* pFormat)
{
    // Uses the same lookup as GetData, so the two agree on which formats are offered.
    return pFormat != nullptr && pOwner->Find(pFormat) != nullptr ? S_OK : DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pOut)
{
    if (pOut != nullptr)
        pOut->ptd = nullptr;
    // Tells the receiver that the data doesn't vary with the target device, so one rendering
    // serves for all.
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE COleDataSource::XDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum)
{
    // Only formats that can be fetched are listed; asking for ones that can be set is refused.
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const Cached& cached : pOwner->m_cache)
        formats.push_back(cached.format);
    // The shell's enumerator keeps its own copy of the array, so the local vector may go.
    return ::SHCreateStdEnumFmtEtc(UINT(formats.size()), formats.data(), ppEnum);
}

// ---- COleDropTarget ----------------------------------------------------------------

COleDropTarget::COleDropTarget() : m_pWnd(nullptr)
{
    m_xDropTarget.pOwner = this;
}

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), &m_xDropTarget)))
        return FALSE;
    // Remembered only after success, so Revoke never undoes a registration that didn't happen.
    m_pWnd = pWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // A window whose handle is already gone is skipped, and clearing m_pWnd makes a second call
    // harmless.
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        ::RevokeDragDrop(m_pWnd->GetSafeHwnd());
    m_pWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    // The default refuses everything, so the source shows its no-drop cursor.
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

void COleDropTarget::OnDragLeave(CWnd*)
{
}

CPoint COleDropTarget::ClientPoint(POINTL pt) const
{
    // OLE passes screen coordinates; without a window they are returned unconverted.
    CPoint point(pt.x, pt.y);
    if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
        ::ScreenToClient(m_pWnd->GetSafeHwnd(), &point);
    return point;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::XDropTarget::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::XDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                                 DWORD* pdwEffect)
{
    // Attach takes over a reference, and the caller's own is good only for this call. The extra
    // one keeps the object alive for DragOver, which isn't given it again, until DragLeave or Drop
    // releases it.
    if (pDataObj != nullptr)
        pDataObj->AddRef();
    pOwner->m_dataObject.Attach(pDataObj, TRUE);
    *pdwEffect = pOwner->OnDragEnter(pOwner->m_pWnd, &pOwner->m_dataObject, grfKeyState, pOwner->ClientPoint(pt))
        & *pdwEffect;
    return S_OK;
}

// The answer is masked with the effects the source allows: a move (2) where only a copy (1) is
// allowed gives 0, no drop.
HRESULT STDMETHODCALLTYPE COleDropTarget::XDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    *pdwEffect = pOwner->OnDragOver(pOwner->m_pWnd, &pOwner->m_dataObject, grfKeyState, pOwner->ClientPoint(pt))
        & *pdwEffect;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::XDropTarget::DragLeave()
{
    // The target hears of the leave while m_dataObject is still attached; only then is it
    // released.
    pOwner->OnDragLeave(pOwner->m_pWnd);
    pOwner->m_dataObject.Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleDropTarget::XDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                            DWORD* pdwEffect)
{
    if (pDataObj != nullptr)
        pDataObj->AddRef();
    // Attaching again releases the object held since DragEnter.
    pOwner->m_dataObject.Attach(pDataObj, TRUE);
    CPoint point = pOwner->ClientPoint(pt);
    // The target is asked once more at the drop point, so the effect fits the final position and
    // keys. With copy and move allowed (3) and move answered (2), 2 & 3 leaves 2.
    DROPEFFECT effect = pOwner->OnDragOver(pOwner->m_pWnd, &pOwner->m_dataObject, grfKeyState, point) & *pdwEffect;
    // OnDrop is called only for an allowed effect; if it answers FALSE, the source is told that
    // nothing was dropped and so doesn't remove moved data.
    BOOL bDropped = effect != DROPEFFECT_NONE
        && pOwner->OnDrop(pOwner->m_pWnd, &pOwner->m_dataObject, effect, point);
    pOwner->m_dataObject.Release();
    *pdwEffect = bDropped ? effect : DROPEFFECT_NONE;
    return S_OK;
}
