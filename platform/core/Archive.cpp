// Archive.cpp: CArchive — buffering over the file, the stored forms of
// strings and counts, and the object and class maps.
#include "platform/core/Archive.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

namespace {

// Tags of the object stream.
const WORD wNullTag = 0;
// The first WORD of a stored object decides its form: 0 is the null object, 0x0001 to 0x7FFE an
// object index, 0x7FFF announces a DWORD tag, 0x8001 to 0xFFFE a class index with the top bit set,
// and 0xFFFF a class described in full.
const WORD wNewClassTag = 0xFFFF;
const WORD wClassTag = 0x8000;
const WORD wBigObjectTag = 0x7FFF;
const DWORD dwBigClassTag = 0x80000000;
// The largest index a tag can carry (the class flag takes the top bit).
const DWORD nMaxMapCount = 0x3FFFFFFE;

const UINT nMinBufSize = 16;  // holds the largest value and a peek
const UINT nStringChunk = 4096;  // characters read per step

// The length is passed explicitly, so embedded nulls are converted too and n counts no terminator.
// Empty input returns early because the API treats a zero length as an error.
std::wstring NarrowToWide(const std::string& narrow)
{
    if (narrow.empty())
        return {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                                  nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(),
                          n);
    return wide;
}

// Characters the system's ANSI code page can't hold come out as its default character, so this
// direction may lose text.
std::string WideToNarrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                  0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n,
                          nullptr, nullptr);
    return narrow;
}

} // namespace

// Index 0 of the load array is preset to null and counted as an object, which lets a null tag
// resolve like any other index. The store side therefore starts counting at 1, and both sides
// number alike.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_nObjectSchema(static_cast<UINT>(-1)), m_pDocument(nullptr), m_pFile(pFile),
      m_nMode(nMode), m_nMapCount(1), m_loadArray{nullptr}, m_loadIsClass{false}
{
    ASSERT(pFile != nullptr);
    if (pFile != nullptr)
        m_strFileName = pFile->GetFilePath();
    // A caller's buffer is used only when it holds at least nMinBufSize bytes. It stays the
    // caller's and must outlive the archive's use of it; otherwise the archive makes its own.
    if (lpBuf != nullptr && nBufSize >= static_cast<int>(nMinBufSize)) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
        m_nBufSize = static_cast<UINT>(nBufSize);
    } else {
        m_nBufSize = std::max(static_cast<UINT>(std::max(nBufSize, 0)), nMinBufSize);
        m_ownBuffer.resize(m_nBufSize);
        m_lpBufStart = m_ownBuffer.data();
    }
    m_lpBufCur = m_lpBufStart;
    // When loading, m_lpBufMax marks the end of the bytes read so far, so the buffer starts empty.
    // When storing it marks the end of the space and stays fixed.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    // A destructor must not throw; who needs to know of a failed final
    // write calls Close itself.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
        // Close clears the file pointer only after a successful flush, so it is cleared here when
        // the flush threw.
        m_pFile = nullptr;
    }
}

// Uses the path copied at construction, so the exception can name the file without asking m_pFile.
void CArchive::ThrowArchive(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::CheckStoring() const
{
    ASSERT(m_pFile != nullptr);
    if (IsLoading())
        ThrowArchive(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    ASSERT(m_pFile != nullptr);
    if (IsStoring())
        ThrowArchive(CArchiveException::writeOnly);
}

// Hands out the schema once: the value is reset to -1, so a second call from the same Serialize
// gets -1. Keep the result in a local variable.
UINT CArchive::GetObjectSchema()
{
    UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

// Tries to have nBytesWanted unread bytes in one piece at m_lpBufCur and returns how many there
// are. The result is smaller at the end of the file or when more than the buffer size is wanted;
// it doesn't throw for that itself. With a 16-byte buffer, 3 bytes left and 4 wanted, the 3 move
// to the front and up to 13 more are read behind them.
UINT CArchive::FillAvailable(UINT nBytesWanted)
{
    UINT available = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (available >= nBytesWanted)
        return available;
    if (m_lpBufCur != m_lpBufStart) {
        std::memmove(m_lpBufStart, m_lpBufCur, available);
        m_lpBufCur = m_lpBufStart;
        m_lpBufMax = m_lpBufStart + available;
    }
    // One file read may deliver less than asked, so it repeats until enough is there or a read
    // returns 0.
    while (available < nBytesWanted && available < m_nBufSize) {
        UINT nRead = m_pFile->Read(m_lpBufMax, m_nBufSize - available);
        if (nRead == 0)
            break;
        available += nRead;
        m_lpBufMax += nRead;
    }
    return available;
}

// The argument counts on top of the unread bytes: with 3 unread and 1 more needed, 4 must be
// available. The sum must fit into the buffer, as the bytes have to lie in one piece.
void CArchive::FillBuffer(UINT nAdditionalBytesNeeded)
{
    CheckLoading();
    UINT nNeeded = static_cast<UINT>(m_lpBufMax - m_lpBufCur) + nAdditionalBytesNeeded;
    ASSERT(nNeeded <= m_nBufSize);
    if (FillAvailable(nNeeded) < nNeeded)
        ThrowArchive(CArchiveException::endOfFile);
}

// Leaves m_lpBufCur where it is in the data, so the same four bytes are read again by the next
// extraction. FALSE means fewer than four bytes remain, and dwValue is untouched.
BOOL CArchive::PeekDWORD(DWORD& dwValue)
{
    CheckLoading();
    if (FillAvailable(sizeof(DWORD)) < sizeof(DWORD))
        return FALSE;
    std::memcpy(&dwValue, m_lpBufCur, sizeof(DWORD));
    return TRUE;
}

// Returns fewer than nMax bytes only when the file has no more to give. With a 16-byte buffer
// holding 5 unread bytes, a request for 40 first tops the buffer up to 16 and copies those, then
// reads the remaining 24 straight from the file.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT total = 0;
    while (total < nMax) {
        UINT remaining = nMax - total;
        if (m_lpBufCur == m_lpBufMax && remaining >= m_nBufSize) {
            // Large reads bypass the buffer.
            UINT nRead = m_pFile->Read(out + total, remaining);
            if (nRead == 0)
                break;
            total += nRead;
            continue;
        }
        UINT available = FillAvailable(std::min(remaining, m_nBufSize));
        if (available == 0)
            break;
        UINT n = std::min(remaining, available);
        std::memcpy(out + total, m_lpBufCur, n);
        m_lpBufCur += n;
        total += n;
    }
    return total;
}

void CArchive::ReadExactly(void* lpBuf, UINT nBytes)
{
    if (Read(lpBuf, nBytes) != nBytes)
        ThrowArchive(CArchiveException::endOfFile);
}

// With a 16-byte buffer holding 10 bytes, writing 30 copies 6 to fill it, flushes, and sends the
// remaining 24 directly.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_lpBufCur == m_lpBufMax)
            Flush();
        // The direct write needs an empty buffer; otherwise these bytes would reach the file ahead
        // of older ones still waiting.
        if (m_lpBufCur == m_lpBufStart && nMax >= m_nBufSize) {
            // Large writes bypass the buffer.
            m_pFile->Write(in, nMax);
            return;
        }
        UINT n = std::min(nMax, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
        std::memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
        in += n;
        nMax -= n;
    }
}

// Storing writes out what has gathered. Loading moves the file position back over the bytes read
// ahead but not consumed, so the file stands where the archive's reader stands.
void CArchive::Flush()
{
    ASSERT(m_pFile != nullptr);
    if (IsLoading()) {
        if (m_lpBufMax != m_lpBufCur)
            m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    } else {
        if (m_lpBufCur != m_lpBufStart)
            m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
        m_lpBufCur = m_lpBufStart;
    }
}

// Detaches the archive from the file but doesn't close the CFile. If Flush throws, m_pFile stays
// set.
void CArchive::Close()
{
    ASSERT(m_pFile != nullptr);
    Flush();
    m_pFile = nullptr;
}

// Drops buffered bytes without writing them or moving the file position, and so has no file
// operation that could fail.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// ---- text lines ----

void CArchive::WriteString(LPCTSTR lpsz)
{
    ASSERT(lpsz != nullptr);
    // Neither a length nor a terminator is stored. For ReadString to find the end of the line, the
    // text itself must carry the line break.
    Write(lpsz, static_cast<UINT>(wcslen(lpsz) * sizeof(wchar_t)));
}

BOOL CArchive::ReadChar(wchar_t& ch)
{
    return Read(&ch, sizeof(ch)) == sizeof(ch);
}

// Ends at "\n" or "\r\n", which are consumed but not returned; a lone "\r" stays in the text. An
// empty line gives TRUE with empty text, while FALSE means no character was read. A line longer
// than nMax is continued by the next call.
BOOL CArchive::ReadLine(std::wstring& line, size_t nMax)
{
    CheckLoading();
    line.clear();
    BOOL any = FALSE;
    wchar_t ch;
    while (line.size() < nMax && ReadChar(ch)) {
        any = TRUE;
        if (ch == L'\n')
            break;
        if (ch == L'\r') {
            wchar_t next;
            // Looks at the next character without consuming it, so after a lone "\r" it is still
            // there for the next pass.
            if (FillAvailable(sizeof(next)) >= sizeof(next)) {
                std::memcpy(&next, m_lpBufCur, sizeof(next));
                if (next == L'\n') {
                    m_lpBufCur += sizeof(next);
                    break;
                }
            }
        }
        line.push_back(ch);
    }
    return any;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    ASSERT(lpsz != nullptr && nMax > 0);
    std::wstring line;
    // One place is kept for the terminator, which is written even when the end of the file gives a
    // null result.
    BOOL any = ReadLine(line, nMax - 1);
    std::copy(line.begin(), line.end(), lpsz);
    lpsz[line.size()] = L'\0';
    return any ? lpsz : nullptr;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::wstring line;
    BOOL any = ReadLine(line, line.max_size());
    rString = CString(line.data(), static_cast<int>(line.size()));
    return any;
}

// ---- strings ----

void CArchive::WriteStringLength(ULONGLONG nLength, bool bUnicode)
{
    // The marker is an escaped length: 0xFF says that a WORD follows, and 0xFFFE is a value that
    // no length is written with. A Unicode string of 300 characters thus starts with FF, FFFE, FF
    // and the WORD 300; one of 5 with FF, FFFE and the byte 5.
    if (bUnicode) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFE);
    }
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
        return;
    }
    *this << static_cast<BYTE>(0xFF);
    // The limit is 0xFFFE and not 0xFFFF, because a WORD of 0xFFFE would be read back as the
    // Unicode marker. Such lengths take the DWORD form.
    if (nLength < 0xFFFE) {
        *this << static_cast<WORD>(nLength);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (nLength < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(nLength);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF);
    *this << static_cast<ULONGLONG>(nLength);
}

// Undoes WriteStringLength: each form's highest value means that the next wider form follows. The
// result counts characters, not bytes.
ULONGLONG CArchive::ReadStringLength(bool& bUnicode)
{
    bUnicode = false;
    BYTE bLength;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    *this >> wLength;
    if (wLength == 0xFFFE) {
        // The Unicode marker; the length follows in the same forms.
        bUnicode = true;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    *this >> dwLength;
    if (dwLength < 0xFFFFFFFF)
        return dwLength;
    ULONGLONG qwLength;
    *this >> qwLength;
    return qwLength;
}

// The stored form is given by bUnicode, the wanted one by the target that isn't null; text is
// converted when they differ. Pass just one target, as both extraction operators do, because the
// moves give up the source string.
void CArchive::ReadStringBody(ULONGLONG nLength, bool bUnicode, std::wstring* pWide,
                              std::string* pNarrow)
{
    // Read in steps, so a damaged length runs into the end of the archive
    // instead of allocating whatever it claims.
    std::wstring wide;
    std::string narrow;
    while (nLength > 0) {
        UINT nChunk = static_cast<UINT>(std::min<ULONGLONG>(nLength, nStringChunk));
        if (bUnicode) {
            size_t oldSize = wide.size();
            wide.resize(oldSize + nChunk);
            ReadExactly(wide.data() + oldSize, nChunk * sizeof(wchar_t));
        } else {
            size_t oldSize = narrow.size();
            narrow.resize(oldSize + nChunk);
            ReadExactly(narrow.data() + oldSize, nChunk);
        }
        nLength -= nChunk;
    }
    if (pWide != nullptr)
        *pWide = bUnicode ? std::move(wide) : NarrowToWide(narrow);
    if (pNarrow != nullptr)
        *pNarrow = bUnicode ? WideToNarrow(wide) : std::move(narrow);
}

CArchive& CArchive::operator<<(const CString& str)
{
    CheckStoring();
    // The stored length is in characters, while Write takes bytes, hence the factor below. Wide
    // strings are stored with the Unicode marker even when they are short.
    UINT nLength = static_cast<UINT>(str.GetLength());
    WriteStringLength(nLength, true);
    Write(static_cast<LPCWSTR>(str), nLength * sizeof(wchar_t));
    return *this;
}

CArchive& CArchive::operator<<(const CStringA& str)
{
    CheckStoring();
    UINT nLength = static_cast<UINT>(str.GetLength());
    WriteStringLength(nLength, false);
    Write(static_cast<LPCSTR>(str), nLength);
    return *this;
}

// Goes through CString, so the stored form is the same and can be read back into either string
// class.
CArchive& CArchive::operator<<(LPCWSTR lpsz)
{
    return *this << CString(lpsz);
}

CArchive& CArchive::operator<<(LPCSTR lpsz)
{
    return *this << CStringA(lpsz);
}

CArchive& CArchive::operator>>(CString& str)
{
    CheckLoading();
    bool bUnicode;
    ULONGLONG nLength = ReadStringLength(bUnicode);
    std::wstring wide;
    ReadStringBody(nLength, bUnicode, &wide, nullptr);
    str = CString(wide.data(), static_cast<int>(wide.size()));
    return *this;
}

CArchive& CArchive::operator>>(CStringA& str)
{
    CheckLoading();
    bool bUnicode;
    ULONGLONG nLength = ReadStringLength(bUnicode);
    std::string narrow;
    ReadStringBody(nLength, bUnicode, nullptr, &narrow);
    str = CStringA(narrow.data(), static_cast<int>(narrow.size()));
    return *this;
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    ReadValue(by);
    // Any nonzero byte counts as true.
    b = by != 0;
    return *this;
}

// ---- counts ----

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF);
    *this << static_cast<ULONGLONG>(dwCount);
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFF)
        return dwCount;
    ULONGLONG qwCount;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

// ---- objects and classes ----

void CArchive::WriteMapIndex(DWORD nIndex, bool bClass)
{
    // The largest short index is 0x7FFE, which as a class gives 0xFFFE, so a class index can't be
    // mistaken for wNewClassTag.
    if (nIndex < wBigObjectTag) {
        *this << static_cast<WORD>(bClass ? (wClassTag | nIndex) : nIndex);
    } else {
        *this << wBigObjectTag;
        *this << (bClass ? (dwBigClassTag | nIndex) : nIndex);
    }
}

// Gives an object an index without storing it, so that later references to it resolve. Loading
// must call this at the same point of the stream as storing did, or the indexes that follow no
// longer match.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb != nullptr && m_storeMap.find(pOb) == m_storeMap.end()) {
            if (m_nMapCount > nMaxMapCount)
                ThrowArchive(CArchiveException::badIndex);
            m_storeMap[pOb] = m_nMapCount++;
        }
    } else {
        m_loadArray.push_back(pOb);
        m_loadIsClass.push_back(false);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    ASSERT(pClassRef != nullptr);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();  // the class is not serialisable
    // Objects and classes share one map, keyed by address, and one running index. The loading side
    // appends both to one array in the same order.
    auto found = m_storeMap.find(pClassRef);
    if (found != m_storeMap.end()) {
        WriteMapIndex(found->second, true);
        return;
    }
    if (m_nMapCount > nMaxMapCount)
        ThrowArchive(CArchiveException::badIndex);
    WORD nLength = static_cast<WORD>(strlen(pClassRef->m_lpszClassName));
    *this << wNewClassTag;
    *this << static_cast<WORD>(pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    *this << nLength;
    Write(pClassRef->m_lpszClassName, nLength);
    m_storeMap[pClassRef] = m_nMapCount++;
}

// In a fresh archive the first object stores its class in full (index 1) and gets index 2. Storing
// it again writes only 0x0002, and another object of the class writes 0x8001 and gets index 3.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    auto found = m_storeMap.find(pOb);
    if (found != m_storeMap.end()) {
        WriteMapIndex(found->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_nMapCount > nMaxMapCount)
        ThrowArchive(CArchiveException::badIndex);
    // Mapped before its contents, so the object may refer to itself.
    m_storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Reads one tag and returns the class it names. When the tag stands for an object or null instead,
// the result is null and *pObTag holds the object's index; a caller that passes no pObTag gets an
// exception.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    CheckLoading();
    if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();

    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    // Both widths are brought to the DWORD form, with the class flag in the top bit: the WORD
    // 0x8005 becomes 0x80000005.
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
    if (pObTag != nullptr)
        *pObTag = obTag;

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        WORD wSchema;
        WORD nLength;
        *this >> wSchema >> nLength;
        std::string name(nLength, '\0');
        ReadExactly(name.data(), nLength);
        pClassRef = CRuntimeClass::FromName(name.c_str());
        // Unknown here, or a class that cannot be stored: not ours to read.
        if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
            ThrowArchive(CArchiveException::badClass);
        nSchema = wSchema;
        // A stored schema that differs from the program's is accepted only for a versionable
        // class, whose Serialize can ask GetObjectSchema which one it is reading.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema &&
            !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            ThrowArchive(CArchiveException::badSchema);
        // Later references to the class carry only its index, so the schema is remembered here for
        // them.
        m_schemaMap[pClassRef] = nSchema;
        if (m_loadArray.size() > nMaxMapCount)
            ThrowArchive(CArchiveException::badIndex);
        m_loadArray.push_back(pClassRef);
        m_loadIsClass.push_back(true);
    } else {
        if (!(obTag & dwBigClassTag)) {
            // An object tag where a class was expected.
            if (pObTag == nullptr)
                ThrowArchive(CArchiveException::badIndex);
            return nullptr;
        }
        DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index comes from the stream. The array holds untyped pointers, so the cast below
        // depends on m_loadIsClass confirming that the entry is a class.
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadIsClass[nClassIndex])
            ThrowArchive(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(const_cast<void*>(m_loadArray[nClassIndex]));
        nSchema = m_schemaMap[pClassRef];
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        ThrowArchive(CArchiveException::badClass);
    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    return pClassRef;
}

// May return the same pointer for several reads, since repeated references resolve to the one
// loaded object. An owner must not delete it once per read.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (pClassRef == nullptr) {
        // An object met before (or the null object).
        if (obTag >= m_loadArray.size() || m_loadIsClass[obTag])
            ThrowArchive(CArchiveException::badIndex);
        auto* pOb = static_cast<CObject*>(const_cast<void*>(m_loadArray[obTag]));
        // ReadClass checks the requested class only when it finds a class tag, so an object met
        // before is checked here.
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            ThrowArchive(CArchiveException::badClass);
        return pOb;
    }
    // Serialize may read further objects and so come back here; the limit keeps deeply nested
    // input from using up the stack.
    if (m_nLoadDepth >= kMaxLoadDepth)
        ThrowArchive(CArchiveException::genericException);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowMemoryException();
    // Mapped before its contents, as when it was stored.
    m_loadArray.push_back(pOb);
    m_loadIsClass.push_back(false);
    // Reading a nested object replaces the current schema. The outer value is put back afterwards,
    // so an outer Serialize can still ask for its own after reading a member object.
    UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nLoadDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The depth is lowered on this path too, so a caller that catches the exception doesn't
        // find the count too high.
        --m_nLoadDepth;
        throw;
    }
    --m_nLoadDepth;
    m_nObjectSchema = nSchemaSave;
    return pOb;
}

// Stores or checks a class without an object. When loading, the schema is left for
// GetObjectSchema, and an object tag at this place throws.
void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef, nullptr, nullptr);
}

CArchive& CArchive::operator<<(const CObject* pOb)
{
    WriteObject(pOb);
    return *this;
}

CArchive& CArchive::operator>>(CObject*& pOb)
{
    // No class is requested, so an object of any known serialisable class is accepted; the caller
    // must check the type itself.
    pOb = ReadObject(nullptr);
    return *this;
}
