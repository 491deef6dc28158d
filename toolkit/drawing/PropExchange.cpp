// PropExchange.cpp: the property exchange, its archive form and the section
// enumerator (see PropExchange.h).
#include "toolkit/drawing/PropExchange.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

// Moves values to or from a store through one set of calls, with m_bLoading choosing the
// direction. The base class builds blobs, classes, objects and nested archives out of
// ExchangeProp, so a named store mainly has to supply that and GetSection. The archive form
// overrides these with direct archive operations and ignores names, so loading must repeat the
// calls of storing in the same order and with the same types. GetArchive and ReleaseArchive must
// be paired, and an enumerator needs GetPosition before GetNext.
IMPLEMENT_DYNAMIC(CKitPropExchange, CCmdTarget)
IMPLEMENT_DYNAMIC(CKitPropExchangeArchive, CKitPropExchange)

namespace {
// Stands before the schema number in an archive so that loading can tell whether a number was
// written. Changing it would make existing archives load as schema 17.
constexpr DWORD kSchemaMarker = 0x0FF0ADBF;
}

// ---------------------------------------------------------------------------
// CKitPropExchange: the named-store forms

CKitPropExchange::CKitPropExchange()
    : m_pOwner(nullptr), m_pSecondOwner(nullptr), m_pParam(nullptr), m_bLoading(FALSE), m_nSchema(38), m_bChild(FALSE),
      m_bExtraFlag(FALSE), m_bBegun(FALSE), m_bFlagA(TRUE), m_bFlagB(TRUE)
{
}

// Gives a new section the direction, schema and owner of its parent. These are copies, so a schema
// read later through the section does not reach the parent.
void CKitPropExchange::InheritFrom(const CKitPropExchange* pParent)
{
    m_bLoading = pParent->m_bLoading;
    m_nSchema = pParent->m_nSchema;
    m_pOwner = pParent->m_pOwner;
    m_pParam = pParent->m_pParam;
    m_bExtraFlag = pParent->m_bExtraFlag;
    m_bFlagA = pParent->m_bFlagA;
    m_bFlagB = pParent->m_bFlagB;
    m_bChild = TRUE;
}

// The archive form asks this before touching its archive and gives up the call on FALSE. Here it
// notes that the exchange has begun and lets it proceed.
BOOL CKitPropExchange::OnBeforeExchange()
{
    m_bBegun = TRUE;
    return TRUE;
}

void CKitPropExchange::SetExtraFlag()
{
    m_bExtraFlag = TRUE;
}

// Keeps bytes as text, two letters from A to P per byte, low half first: 0x3C is stored as "MD"
// and read back as 16 * 3 + 12. When loading, a null pData asks for a buffer from malloc that the
// caller must free; otherwise nBytes gives the room in the caller's buffer.
BOOL CKitPropExchange::ExchangeBlob(LPCWSTR pszPropName, BYTE*& pData, DWORD& nBytes)
{
    if (!m_bLoading) {
        CString text;
        LPWSTR out = text.GetBufferSetLength(static_cast<int>(nBytes * 2));
        for (DWORD i = 0; i < nBytes; ++i) {
            out[2 * i] = static_cast<wchar_t>(L'A' + (pData[i] & 15));
            out[2 * i + 1] = static_cast<wchar_t>(L'A' + (pData[i] >> 4));
        }
        text.ReleaseBuffer(static_cast<int>(nBytes * 2));
        CString empty;
        return ExchangeProp(pszPropName, KIT_PROP_TEXT, &text, &empty), TRUE;
    }
    CString text;
    ExchangeProp(pszPropName, KIT_PROP_TEXT, &text, nullptr);
    int length = text.GetLength();
    // An empty text is a valid empty blob. pData is left as it was, possibly null, so callers must
    // check nBytes before using it.
    if (length == 0) {
        nBytes = 0;
        return TRUE;
    }
    // A byte takes two letters, so an odd length cannot have come from the storing branch.
    if (length % 2 != 0)
        return FALSE;
    DWORD count = static_cast<DWORD>(length / 2);
    if (pData == nullptr) {
        pData = static_cast<BYTE*>(malloc(count));
        if (pData == nullptr)
            return FALSE;
        nBytes = count;
    } else if (nBytes < count) {
        // The caller's buffer is too small; nothing has been copied into it.
        return FALSE;
    }
    for (DWORD k = 0; k < count; ++k)
        pData[k] = static_cast<BYTE>(16 * (text[2 * k + 1] - L'A') + (text[2 * k] - L'A'));
    return TRUE;
}

// Stores the class by name, with an empty text for null. On loading, a missing or empty name
// selects pDefaultClass and still counts as success, even if that default is null, whereas a name
// that FromName cannot find gives null and FALSE.
BOOL CKitPropExchange::ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass)
{
    if (!m_bLoading) {
        CString name(pClass != nullptr ? pClass->m_lpszClassName : "");
        CString defaultName(pDefaultClass != nullptr ? pDefaultClass->m_lpszClassName : "");
        return ExchangeProp(pszPropName, KIT_PROP_TEXT, &name, &defaultName);
    }
    CString name;
    if (!ExchangeProp(pszPropName, KIT_PROP_TEXT, &name, nullptr) || name.IsEmpty()) {
        pClass = pDefaultClass;
        return TRUE;
    }
    pClass = CRuntimeClass::FromName(static_cast<LPCWSTR>(name));
    return pClass != nullptr;
}

// Exchanges just the class of the object, not its contents. Storing needs a non-null pObject.
// Loading creates a new object, which belongs to the caller and may be set even when the result is
// FALSE because it is of the wrong kind.
BOOL CKitPropExchange::ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime)
{
    if (!m_bLoading) {
        CRuntimeClass* pClass = pObject->GetRuntimeClass();
        return ExchangeRuntimeClass(L"Class", pClass, pObjectRuntime);
    }
    CRuntimeClass* pClass = nullptr;
    if (!ExchangeRuntimeClass(L"Class", pClass, pObjectRuntime) || pClass == nullptr)
        return FALSE;
    pObject = pClass->CreateObject();
    return pObject != nullptr && pObject->IsKindOf(pObjectRuntime);
}

// Wraps a named blob in a memory archive so that serializing code can use a store that knows only
// properties. Loading reads the blob now and returns null if there is none; storing starts empty,
// and the data reaches the store in ReleaseArchive.
CArchive* CKitPropExchange::GetArchive(LPCWSTR pszPropName)
{
    if (m_bLoading) {
        BYTE* pData = nullptr;
        DWORD nBytes = 0;
        if (!ExchangeBlob(pszPropName, pData, nBytes) || pData == nullptr || nBytes == 0) {
            free(pData);
            return nullptr;
        }
        CMemFile* pFile = new CMemFile(pData, nBytes);
        return new CArchive(pFile, CArchive::load, 4096);
    }
    CMemFile* pFile = new CMemFile(1024);
    return new CArchive(pFile, CArchive::store, 4096);
}

// Ends what GetArchive began and destroys the archive, so the pointer must not be used afterwards.
// When storing, this is the step that writes the blob.
void CKitPropExchange::ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive)
{
    if (pArchive == nullptr)
        return;
    CMemFile* pFile = dynamic_cast<CMemFile*>(pArchive->GetFile());
    BYTE* pData = nullptr;
    if (pFile != nullptr) {
        if (m_bLoading) {
            pData = pFile->Detach();
        } else {
            // The archive may still hold up to its 4096 buffered bytes; without the flush, the
            // length and the blob would miss them.
            pArchive->Flush();
            DWORD nBytes = static_cast<DWORD>(pFile->GetLength());
            pData = pFile->Detach();
            ExchangeBlob(pszPropName, pData, nBytes);
        }
    }
    // Abort cuts the archive off from its file without writing again. That matters because the
    // file's buffer is already detached, and the file is deleted before the archive.
    pArchive->Abort();
    free(pData);
    delete pFile;
    delete pArchive;
}

void CKitPropExchange::WriteCount(DWORD dwCount)
{
    int count = static_cast<int>(dwCount), zero = 0;
    ExchangeProp(L"Count", KIT_PROP_I4, &count, &zero);
}

// Both variables start at 0, so a store that leaves the value untouched yields an empty
// collection.
DWORD CKitPropExchange::ReadCount()
{
    int count = 0, zero = 0;
    ExchangeProp(L"Count", KIT_PROP_I4, &count, &zero);
    return static_cast<DWORD>(count);
}

void CKitPropExchange::Write(LPCWSTR pszPropName, const void* lpBuf, UINT nCount)
{
    // The cast is needed because ExchangeBlob serves both directions. Call this when storing only:
    // in loading mode the blob would be written into lpBuf.
    BYTE* pData = static_cast<BYTE*>(const_cast<void*>(lpBuf));
    DWORD nBytes = nCount;
    ExchangeBlob(pszPropName, pData, nBytes);
}

UINT CKitPropExchange::Read(LPCWSTR pszPropName, void* lpBuf, UINT nCount)
{
    // For loading only, and lpBuf must not be null: ExchangeBlob would take null as a request to
    // allocate, and the new buffer would be lost.
    BYTE* pData = static_cast<BYTE*>(lpBuf);
    DWORD nBytes = nCount;
    return ExchangeBlob(pszPropName, pData, nBytes) ? nBytes : 0;
}

CKitPropExchangeEnumerator* CKitPropExchange::GetEnumerator(LPCWSTR pszSection)
{
    // The caller owns the enumerator. It keeps a plain pointer to this exchange, which must
    // outlive it.
    return new CKitPropExchangeEnumerator(this, pszSection);
}

void CKitPropExchange::ExchangeSchema()
{
    // Offered as the default for a store without a schema entry. It differs from the 38 that the
    // constructor sets, which is what a new exchange stores.
    int defaultSchema = 32;
    ExchangeProp(L"Schema", KIT_PROP_I4, &m_nSchema, &defaultSchema);
}

// ---------------------------------------------------------------------------
// CKitPropExchangeArchive: every value in call order, names ignored

CKitPropExchangeArchive::CKitPropExchangeArchive(CArchive& ar) : m_pArchive(&ar)
{
    // The archive decides the direction, so the two cannot disagree.
    m_bLoading = ar.IsLoading();
}

// Neither the name nor the default is used: a value is always written, even when it equals its
// default. pValue must point to exactly the type that nType names, because it is cast without a
// check.
BOOL CKitPropExchangeArchive::ExchangeProp(LPCWSTR, int nType, void* pValue, const void*)
{
    if (!OnBeforeExchange())
        return FALSE;
    CArchive& ar = *m_pArchive;
    switch (nType) {
    case KIT_PROP_I2:
        m_bLoading ? ar >> *static_cast<short*>(pValue) : ar << *static_cast<short*>(pValue);
        break;
    case KIT_PROP_I4:
        m_bLoading ? ar >> *static_cast<int*>(pValue) : ar << *static_cast<int*>(pValue);
        break;
    case KIT_PROP_R4:
        m_bLoading ? ar >> *static_cast<float*>(pValue) : ar << *static_cast<float*>(pValue);
        break;
    case KIT_PROP_R8:
        m_bLoading ? ar >> *static_cast<double*>(pValue) : ar << *static_cast<double*>(pValue);
        break;
    case KIT_PROP_CY: {
        CY* cy = static_cast<CY*>(pValue);
        if (m_bLoading)
            ar >> cy->Lo >> cy->Hi;
        else
            ar << cy->Lo << cy->Hi;
        break;
    }
    case KIT_PROP_DATE: {
        // A date value: its status (0, valid) and the DATE number.
        DATE* date = static_cast<DATE*>(pValue);
        // Stored as 0. On loading it is read to keep the position right and then dropped.
        LONG status = 0;
        if (m_bLoading)
            ar >> status >> *date;
        else
            ar << status << *date;
        break;
    }
    case KIT_PROP_BOOL:
        m_bLoading ? ar >> *static_cast<BOOL*>(pValue) : ar << *static_cast<BOOL*>(pValue);
        break;
    case KIT_PROP_VARIANT: {
        // A variant: its type word, then the value of the simple types.
        VARIANT* var = static_cast<VARIANT*>(pValue);
        if (m_bLoading) {
            // The variant must be initialised before the call: VariantClear goes by its old type
            // to release what it holds, such as a string, and so has to run before vt is
            // overwritten.
            WORD vt = 0;
            ar >> vt;
            ::VariantClear(var);
            var->vt = vt;
            switch (vt) {
            case VT_UI1: ar >> var->bVal; break;
            case VT_I2: ar >> var->iVal; break;
            case VT_I4: ar >> var->lVal; break;
            case VT_R4: ar >> var->fltVal; break;
            case VT_R8: ar >> var->dblVal; break;
            case VT_BOOL: ar >> var->boolVal; break;
            case VT_BSTR: {
                CString text;
                ar >> text;
                var->bstrVal = ::SysAllocString(text);
                break;
            }
            // For other types just the type word is in the archive, so nothing more is read. A
            // VT_DATE variant, for example, is stored as the word 7 without its value and loads as
            // VT_EMPTY, with the position still right for the next item.
            default: var->vt = VT_EMPTY; break;
            }
        } else {
            ar << static_cast<WORD>(var->vt);
            switch (var->vt) {
            case VT_UI1: ar << var->bVal; break;
            case VT_I2: ar << var->iVal; break;
            case VT_I4: ar << var->lVal; break;
            case VT_R4: ar << var->fltVal; break;
            case VT_R8: ar << var->dblVal; break;
            case VT_BOOL: ar << var->boolVal; break;
            case VT_BSTR: ar << CString(var->bstrVal); break;
            default: break;
            }
        }
        break;
    }
    case KIT_PROP_UI1:
        m_bLoading ? ar >> *static_cast<BYTE*>(pValue) : ar << *static_cast<BYTE*>(pValue);
        break;
    case KIT_PROP_TEXT:
        m_bLoading ? ar >> *static_cast<CString*>(pValue) : ar << *static_cast<CString*>(pValue);
        break;
    case KIT_PROP_RECT:
        // Copied as raw memory, 16 bytes for a RECT, so the layout of the structure is part of the
        // archive format.
        if (m_bLoading)
            ar.Read(pValue, sizeof(RECT));
        else
            ar.Write(pValue, sizeof(RECT));
        break;
    case KIT_PROP_SIZE:
        if (m_bLoading)
            ar.Read(pValue, sizeof(SIZE));
        else
            ar.Write(pValue, sizeof(SIZE));
        break;
    default:
        // An unknown type moves no bytes and still reports TRUE.
        break;
    }
    return TRUE;
}

// Writes a count and then the raw bytes, without the letter coding of the base class. The rules
// for pData and nBytes are those of the base class, except that an empty blob loaded with a null
// pData also yields a buffer to free.
BOOL CKitPropExchangeArchive::ExchangeBlob(LPCWSTR, BYTE*& pData, DWORD& nBytes)
{
    if (!OnBeforeExchange())
        return FALSE;
    if (!m_bLoading) {
        WriteCount(nBytes);
        m_pArchive->Write(pData, nBytes);
        return TRUE;
    }
    DWORD count = ReadCount();
    if (pData == nullptr) {
        // malloc(0) may return null, which would look like a failed allocation, so an empty blob
        // asks for one byte.
        pData = static_cast<BYTE*>(malloc(count != 0 ? count : 1));
        if (pData == nullptr)
            return FALSE;
        nBytes = count;
    } else if (nBytes < count) {
        // The count has been read but the bytes have not, so later reads from this archive would
        // start at the wrong place.
        return FALSE;
    }
    return m_pArchive->Read(pData, count) == count;
}

// Uses the archive's own class records in place of a name. When loading, pDefaultClass is the
// class the archive is asked for, not a fallback, and the schema stored with the class replaces
// m_nSchema.
BOOL CKitPropExchangeArchive::ExchangeRuntimeClass(LPCWSTR, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass)
{
    if (!OnBeforeExchange())
        return FALSE;
    if (m_bLoading) {
        UINT schema = 0;
        pClass = m_pArchive->ReadClass(pDefaultClass, &schema);
        if (pClass != nullptr)
            m_nSchema = static_cast<int>(schema);
        return pClass != nullptr;
    }
    m_pArchive->WriteClass(pClass);
    return TRUE;
}

BOOL CKitPropExchangeArchive::ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime)
{
    if (!CKitPropExchange::ExchangeObjectInstance(pObject, pObjectRuntime))
        return FALSE;
    // Enters the object in the archive's table so that later references to it resolve. The table
    // is numbered in order, so loading and storing must both do this at the same point.
    m_pArchive->MapObject(pObject);
    return TRUE;
}

CArchive* CKitPropExchangeArchive::GetArchive(LPCWSTR)
{
    // Nested content goes straight into the same stream with no length in front. The archive is
    // not the caller's to delete, which is why ReleaseArchive does nothing here.
    return m_pArchive;
}

void CKitPropExchangeArchive::ReleaseArchive(LPCWSTR, CArchive*)
{
}

CKitPropExchange* CKitPropExchangeArchive::GetSection(LPCWSTR)
{
    // A section leaves no trace in the archive; it is a second exchange on the same stream, and
    // the caller deletes it.
    CKitPropExchangeArchive* pSection = new CKitPropExchangeArchive(*m_pArchive);
    // A new exchange starts with schema 38; without this, a section of older data would be read as
    // if it were current.
    pSection->InheritFrom(this);
    return pSection;
}

void CKitPropExchangeArchive::WriteCount(DWORD dwCount)
{
    if (OnBeforeExchange())
        m_pArchive->WriteCount(dwCount);
}

DWORD CKitPropExchangeArchive::ReadCount()
{
    // A refused exchange reads as 0, so callers see an empty collection.
    return OnBeforeExchange() ? static_cast<DWORD>(m_pArchive->ReadCount()) : 0;
}

void CKitPropExchangeArchive::Write(LPCWSTR, const void* lpBuf, UINT nCount)
{
    if (OnBeforeExchange())
        m_pArchive->Write(lpBuf, nCount);
}

UINT CKitPropExchangeArchive::Read(LPCWSTR, void* lpBuf, UINT nCount)
{
    return OnBeforeExchange() ? m_pArchive->Read(lpBuf, nCount) : 0;
}

void CKitPropExchangeArchive::ExchangeSchema()
{
    if (!OnBeforeExchange())
        return;
    if (!m_bLoading) {
        *m_pArchive << kSchemaMarker << static_cast<DWORD>(m_nSchema);
        return;
    }
    DWORD next = 0;
    // Peeking leaves the position alone. If the marker is absent, those four bytes belong to the
    // next value and stay unread; if present, the marker is read again below to step over it.
    if (m_pArchive->PeekDWORD(next) && next == kSchemaMarker) {
        DWORD schema = 0;
        *m_pArchive >> next >> schema;
        m_nSchema = static_cast<int>(schema);
    } else {
        // Data written before the marker existed.
        m_nSchema = 17;
    }
}

// ---------------------------------------------------------------------------
// CKitPropExchangeEnumerator

CKitPropExchangeEnumerator::CKitPropExchangeEnumerator(CKitPropExchange* pContainer, LPCWSTR pszSection)
    : m_pContainer(pContainer), m_strSectionName(pszSection), m_nCount(0)
{
}

// Exchanges the item count and returns the first position, or null for an empty collection. When
// loading, the count from the store replaces dwCount.
POSITION CKitPropExchangeEnumerator::GetPosition(DWORD dwCount, BOOL bCompactMode)
{
    m_nCount = dwCount;
    if (m_pContainer == nullptr)
        return nullptr;
    // Under an archive the two modes differ in bytes: a plain int here, the archive's own count
    // form in compact mode. Loading must therefore use the mode that storing used.
    if (!bCompactMode) {
        int count = static_cast<int>(m_nCount), zero = 0;
        m_pContainer->ExchangeProp(L"Count", KIT_PROP_I4, &count, &zero);
        m_nCount = static_cast<DWORD>(count);
    } else if (m_pContainer->IsLoading()) {
        m_nCount = m_pContainer->ReadCount();
    } else {
        m_pContainer->WriteCount(m_nCount);
    }
    // Positions are numbers from 1 cast to a pointer, which keeps null free to mean the end. A
    // count of 3 runs through 1, 2, 3 and then null.
    return m_nCount != 0 ? reinterpret_cast<POSITION>(1) : nullptr;
}

// Opens the section for pos and moves pos on. Names count from 0, so with the section name "Item"
// position 1 opens "Item0". pos must not be null, and with an archive the caller has to delete the
// returned section.
CKitPropExchange* CKitPropExchangeEnumerator::GetNext(POSITION& pos)
{
    UINT_PTR position = reinterpret_cast<UINT_PTR>(pos);
    CString name;
    name.Format(L"%s%i", static_cast<LPCWSTR>(m_strSectionName), static_cast<int>(position - 1));
    CKitPropExchange* pSection = m_pContainer->GetSection(name);
    position += 1;
    pos = position > m_nCount ? nullptr : reinterpret_cast<POSITION>(position);
    return pSection;
}

// ---------------------------------------------------------------------------
// Free functions

BOOL AFXAPI ExchangeBoolProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, BOOL& bValue, BOOL bDefault)
{
    // Without an exchange the value is left alone and bDefault is not applied; the caller must set
    // its own default. The functions below treat a null pPX the same way.
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_BOOL, &bValue, &bDefault);
}

BOOL AFXAPI ExchangeIntProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, int& nValue, int nDefault)
{
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_I4, &nValue, &nDefault);
}

BOOL AFXAPI ExchangeIntValue(CKitPropExchange* pPX, LPCWSTR pszPropName, int& nValue)
{
    // Passing null says there is no default, unlike ExchangeIntProperty, which offers one to the
    // store.
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_I4, &nValue, nullptr);
}

BOOL AFXAPI ExchangeRectProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, RECT& rcValue, int nLeft, int nTop,
    int nRight, int nBottom)
{
    RECT rcDefault = {nLeft, nTop, nRight, nBottom};
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_RECT, &rcValue, &rcDefault);
}

BOOL AFXAPI ExchangeSizeProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, int cx, int cy)
{
    SIZE szDefault = {cx, cy};
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_SIZE, &szValue, &szDefault);
}

BOOL AFXAPI ExchangeTextProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, CString& strValue, LPCWSTR lpszDefault)
{
    CString strDefault(lpszDefault);
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_TEXT, &strValue, &strDefault);
}

BOOL AFXAPI ExchangeTextValue(CKitPropExchange* pPX, LPCWSTR pszPropName, CString& strValue)
{
    return pPX == nullptr ? FALSE : pPX->ExchangeProp(pszPropName, KIT_PROP_TEXT, &strValue, nullptr);
}

BOOL AFXAPI ExchangeClassProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, CRuntimeClass*& pClass,
    CRuntimeClass* pDefaultClass)
{
    return pPX == nullptr ? FALSE : pPX->ExchangeRuntimeClass(pszPropName, pClass, pDefaultClass);
}

BOOL AFXAPI ExchangeBlobProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, BYTE*& pData, DWORD& nBytes)
{
    // When loading into a null pData, the buffer comes from malloc and the caller must release it
    // with free.
    return pPX == nullptr ? FALSE : pPX->ExchangeBlob(pszPropName, pData, nBytes);
}

BOOL AFXAPI ExchangeSerializedObject(CKitPropExchange* pPX, LPCWSTR pszPropName, CObject* pObject)
{
    if (pPX == nullptr)
        return FALSE;
    CArchive* pArchive = pPX->GetArchive(pszPropName);
    // A named store without this blob ends here when loading, and pObject keeps its present state.
    if (pArchive == nullptr)
        return FALSE;
    BOOL ok = TRUE;
    try {
        pObject->Serialize(*pArchive);
    } catch (CArchiveException* e) {
        e->Delete();
        ok = FALSE;
    }
    // Runs after a caught archive exception too, so the archive is still released. When storing to
    // a named store, this call also writes out what was serialized up to then.
    pPX->ReleaseArchive(pszPropName, pArchive);
    return ok;
}
