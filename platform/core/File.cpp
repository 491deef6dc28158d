// File.cpp: CFile over the Win32 file calls; CStdioFile and CMemFile are in
// StdioFile.cpp and MemFile.cpp.
#include "platform/core/File.h"

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

// Wraps one Win32 file handle. Opening turns the flag bits into CreateFileW arguments and stores
// the handle, the full path and a mark that the destructor must close it; the other member
// operations then work on that handle. A failed open is reported by the return value, while later
// failures are thrown together with the error code and the stored name. Close and Abort both reset
// handle, mark and name, so the object can be opened again.
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// "C:\dir\name.ext" -> index of "name.ext".
int FileNameStart(const CString& path)
{
    // i stands one past the character examined, so it is already the index where the name starts.
    // In "C:\a.txt" the backslash has index 2 and 3 is returned; a path that ends in a separator
    // gives its own length, hence an empty name.
    for (int i = path.GetLength(); i > 0; --i) {
        wchar_t ch = path[i - 1];
        if (ch == L'\\' || ch == L'/' || ch == L':')
            return i;
    }
    // Without a separator the whole string is the name.
    return 0;
}

} // namespace

CFile::CFile()
    : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE hFile)
    : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

// Delegating to CFile() completes the object first, so when the body throws the destructor still
// runs; it finds no handle and does nothing.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
    : CFile()
{
    CFileException error;
    // During construction this resolves to CFile::Open, even when a derived class overrides it.
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // A handle that was only wrapped has m_bCloseOnDelete FALSE and stays open for its owner.
    if (m_hFile != hFileNull && m_bCloseOnDelete) {
        // A destructor must not throw: a caller who cares about errors of the
        // final close calls Close itself.
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // The handle is overwritten further down, so an open file must be closed before the object is
    // used again.
    ASSERT(m_hFile == hFileNull);
    if (pError != nullptr)
        pError->Clear();

    // The full path when it can be had; the name as given otherwise.
    wchar_t fullPath[MAX_PATH];
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed, so n >= MAX_PATH means fullPath was not filled.
    DWORD n = ::GetFullPathNameW(lpszFileName, MAX_PATH, fullPath, nullptr);
    m_strFileName = (n > 0 && n < MAX_PATH) ? fullPath : lpszFileName;

    DWORD access = 0;
    // The low two bits hold the access mode; the value 3 names none.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: ASSERT(FALSE); access = GENERIC_READ; break;
    }
    DWORD share = 0;
    // The flags say what is denied, Win32 wants what is allowed: shareDenyWrite therefore becomes
    // FILE_SHARE_READ, and 0 shuts out every other opener.
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: ASSERT(FALSE); break;
    }
    DWORD creation = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate: the pair opens an existing file with
    // its contents or creates a new one.
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    // Only the inheritance setting matters here; the null descriptor asks for default security.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE hFile = ::CreateFileW(lpszFileName, access, share, &sa, creation,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Fetched at once, before another call can replace the thread's error code.
        DWORD error = ::GetLastError();
        if (pError != nullptr) {
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            pError->m_strFileName = lpszFileName;
        }
        // A failed open leaves the object closed and nameless; the exception keeps the name as the
        // caller gave it.
        m_strFileName.Empty();
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    // Has to be called straight after the failing Win32 call, whose error code it picks up.
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != hFileNull);
    if (nCount == 0)
        return 0;
    DWORD nRead = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr))
        ThrowLastError();
    // Fewer bytes than requested is not an error, so callers must look at the count.
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    ASSERT(m_hFile != hFileNull);
    if (nCount == 0)
        return;
    DWORD nWritten = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr))
        ThrowLastError();
    // The call succeeded but stored only part of the data, so there is no Win32 error to pass on.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(m_hFile != hFileNull);
    ASSERT(nFrom == begin || nFrom == current || nFrom == end);
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    LARGE_INTEGER position;
    // begin, current and end have the values of FILE_BEGIN, FILE_CURRENT and FILE_END, so nFrom is
    // passed unchanged.
    if (!::SetFilePointerEx(m_hFile, distance, &position, nFrom))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    ASSERT(m_hFile != hFileNull);
    LARGE_INTEGER distance = {};
    LARGE_INTEGER position;
    // Moving by zero from the current position reports it without changing it.
    if (!::SetFilePointerEx(m_hFile, distance, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    ASSERT(m_hFile != hFileNull);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    ASSERT(m_hFile != hFileNull);
    // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!::FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close()
{
    BOOL bError = FALSE;
    DWORD error = 0;
    if (m_hFile != hFileNull) {
        bError = !::CloseHandle(m_hFile);
        error = ::GetLastError();
    }
    // The state is reset before anything is thrown, so after a failed close the destructor does
    // not try the same handle again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Copied because the member is emptied before the exception needs the name.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (bError)
        CFileException::ThrowOsError(static_cast<LONG>(error), name);
}

// Like Close, this also closes a handle that was only wrapped: m_bCloseOnDelete matters to the
// destructor alone.
void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    return m_strFileName.Mid(FileNameStart(m_strFileName));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

// Changes only the stored text used for names and error reports; nothing is renamed on disk.
void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    ZeroMemory(&rStatus, sizeof(rStatus));
    lstrcpynW(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    // A closed file answers FALSE with the times, size and attributes left at zero.
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_ctime = info.ftCreationTime;
    rStatus.m_mtime = info.ftLastWriteTime;
    rStatus.m_atime = info.ftLastAccessTime;
    // The size arrives in two 32-bit halves; a high part of 1 and a low part of 5 make 4294967301.
    rStatus.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The low byte is enough for the values of CFile::Attribute, which end at 0x20; higher Win32
    // attribute bits are dropped.
    rStatus.m_attribute = static_cast<BYTE>(info.dwFileAttributes);
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    ZeroMemory(&rStatus, sizeof(rStatus));
    DWORD n = ::GetFullPathNameW(lpszFileName, MAX_PATH, rStatus.m_szFullName, nullptr);
    if (n == 0 || n >= MAX_PATH)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Asks by name, so the file need not be opened.
    if (!::GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    rStatus.m_ctime = data.ftCreationTime;
    rStatus.m_mtime = data.ftLastWriteTime;
    rStatus.m_atime = data.ftLastAccessTime;
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes);
    return TRUE;
}

void PASCAL CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!::MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszOldName);
}

void PASCAL CFile::Remove(LPCTSTR lpszFileName)
{
    if (!::DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
}
