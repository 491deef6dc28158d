// Exceptions.cpp: the exception classes' messages, the Win32 error to file
// cause table, and the AfxThrow… functions.
#include "platform/core/Exceptions.h"

#include <string>

// Raises errors as exception objects and later turns those objects into readable text. A Win32
// error passes through ThrowOsError, which looks up its cause and stores both values in a
// CFileException. When a handler calls GetErrorMessage, the file and archive classes use the cause
// as an index into a message array, fill in the file name and let CopyMessage fit the text to the
// handler's buffer. Simple exceptions skip the lookup and hand over a fixed literal.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// "%1" in a message stands for the file; a file without a name is "an
// unnamed file", so the sentence still reads.
std::wstring WithFileName(const wchar_t* pattern, const CString& fileName)
{
    std::wstring text = pattern;
    std::wstring name = fileName.IsEmpty() ? std::wstring(L"an unnamed file")
                                           : std::wstring(static_cast<LPCTSTR>(fileName));
    // Only the first %1 is replaced. A pattern without one, such as "No error occurred.", comes
    // back unchanged.
    size_t at = text.find(L"%1");
    if (at != std::wstring::npos)
        text.replace(at, 2, name);
    // A placeholder at the very start makes the substitute open the sentence: with no file name,
    // "%1 was not found." becomes "An unnamed file was not found." Further inside the sentence the
    // lower case stays.
    if (!text.empty() && text[0] == L'a' && at == 0)
        text[0] = L'A';
    return text;
}

} // namespace

void CException::Delete()
{
    // After this the pointer may be dangling, so a handler must read the cause or message before
    // calling Delete().
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text, so it clears both outputs and returns FALSE; a caller that ignores
// the result still sees an empty string, not old buffer contents.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        *lpszError = L'\0';
    return FALSE;
}

BOOL CException::CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    // Done before the buffer check, so the help context is set even when the call returns FALSE.
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // With a size of 0 there is no room even for the terminator. Otherwise the size counts the
    // terminator: 10 cuts "Out of memory." to "Out of me".
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    ::lstrcpynW(lpszError, text, int(nMaxError));
    // A shortened text also counts as success; the caller is not told of the cut.
    return TRUE;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Nothing is allocated on this path, so an out-of-memory exception can still report itself
    // when the heap is exhausted.
    return CopyMessage(GetSimpleMessage(), lpszError, nMaxError, pnHelpContext);
}

// The literals have static storage, so the returned pointers stay valid after the exception is
// deleted.
LPCTSTR CMemoryException::GetSimpleMessage() const { return L"Out of memory."; }
LPCTSTR CNotSupportedException::GetSimpleMessage() const
{
    return L"The operation is not supported.";
}
LPCTSTR CInvalidArgException::GetSimpleMessage() const
{
    return L"An invalid argument was encountered.";
}

// ---- CFileException --------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

// Several errors share one cause, so the mapping cannot be reversed; the exact code survives only
// in m_lOsError.
int AFXAPI CFileException::OsErrorToException(LONG lOsError)
{
    struct Entry { LONG error; int cause; };
    static const Entry table[] = {
        {ERROR_FILE_NOT_FOUND, fileNotFound},
        {ERROR_PATH_NOT_FOUND, badPath},
        {ERROR_TOO_MANY_OPEN_FILES, tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, accessDenied},
        {ERROR_INVALID_HANDLE, fileNotFound},
        {ERROR_BAD_FORMAT, invalidFile},
        {ERROR_INVALID_ACCESS, accessDenied},
        {ERROR_INVALID_DRIVE, badPath},
        {ERROR_CURRENT_DIRECTORY, removeCurrentDir},
        {ERROR_NOT_SAME_DEVICE, badPath},
        {ERROR_NO_MORE_FILES, fileNotFound},
        {ERROR_WRITE_PROTECT, accessDenied},
        {ERROR_BAD_UNIT, hardIO},
        {ERROR_NOT_READY, hardIO},
        {ERROR_BAD_COMMAND, hardIO},
        {ERROR_CRC, hardIO},
        {ERROR_BAD_LENGTH, badSeek},
        {ERROR_SEEK, badSeek},
        {ERROR_NOT_DOS_DISK, invalidFile},
        {ERROR_SECTOR_NOT_FOUND, badSeek},
        {ERROR_WRITE_FAULT, accessDenied},
        {ERROR_READ_FAULT, badSeek},
        {ERROR_SHARING_VIOLATION, sharingViolation},
        {ERROR_LOCK_VIOLATION, lockViolation},
        {ERROR_WRONG_DISK, badPath},
        {ERROR_SHARING_BUFFER_EXCEEDED, tooManyOpenFiles},
        {ERROR_HANDLE_EOF, endOfFile},
        {ERROR_HANDLE_DISK_FULL, diskFull},
        {ERROR_BAD_NETPATH, badPath},
        {ERROR_NETWORK_BUSY, accessDenied},
        {ERROR_DEV_NOT_EXIST, badPath},
        {ERROR_NETWORK_ACCESS_DENIED, accessDenied},
        {ERROR_BAD_NET_NAME, badPath},
        {ERROR_FILE_EXISTS, accessDenied},
        {ERROR_CANNOT_MAKE, accessDenied},
        {ERROR_DRIVE_LOCKED, lockViolation},
        {ERROR_DISK_FULL, diskFull},
        {ERROR_NO_MORE_SEARCH_HANDLES, tooManyOpenFiles},
        {ERROR_INVALID_NAME, badPath},
        {ERROR_NEGATIVE_SEEK, badSeek},
        {ERROR_SEEK_ON_DEVICE, badSeek},
        {ERROR_DIR_NOT_EMPTY, removeCurrentDir},
        {ERROR_BAD_PATHNAME, badPath},
        {ERROR_LOCK_FAILED, lockViolation},
        {ERROR_BUSY, accessDenied},
        {ERROR_ALREADY_EXISTS, accessDenied},
        {ERROR_FILENAME_EXCED_RANGE, badPath},
        {ERROR_DIRECTORY, badPath},
        {ERROR_OPERATION_ABORTED, hardIO},
        {ERROR_IO_INCOMPLETE, hardIO},
        {ERROR_IO_PENDING, hardIO},
    };
    // Zero means success and has no row in the table; without this test it would come out as
    // genericException.
    if (lOsError == 0)
        return none;
    for (const Entry& e : table) {
        if (e.error == lOsError)
            return e.cause;
    }
    // Any code missing from the table lands here, including the default -1.
    return genericException;
}

// Throws even for error 0, with cause none, so call it only once a failure is known.
void AFXAPI CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must match the enum in the class: fileNotFound is 2 and
    // picks "%1 was not found." A new cause needs its message at the same position.
    static const wchar_t* const messages[] = {
        L"No error occurred.",
        L"An unexpected error occurred while accessing %1.",
        L"%1 was not found.",
        L"%1 contains an incorrect path.",
        L"%1 could not be opened because there are too many open files.",
        L"Access to %1 was denied.",
        L"An incorrect file handle was associated with %1.",
        L"%1 could not be removed because it is the current directory.",
        L"%1 could not be created because the directory is full.",
        L"Seek failed on %1.",
        L"A hardware I/O error was reported while accessing %1.",
        L"A sharing violation occurred while accessing %1.",
        L"A locking violation occurred while accessing %1.",
        L"The disk is full while accessing %1.",
        L"An attempt was made to access %1 past its end.",
    };
    // m_cause is a public int and may hold any number; one outside the enum would read past the
    // array. If a cause is added after endOfFile, this upper bound must move with it.
    int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    std::wstring text = WithFileName(messages[cause], m_strFileName);
    return CopyMessage(text.c_str(), lpszError, nMaxError, pnHelpContext);
}

// ---- CArchiveException -----------------------------------------------------

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Same indexing rule as for file errors, but with this class's own enum: endOfFile is 3 here
    // and 14 in CFileException, so causes of the two classes must not be mixed.
    static const wchar_t* const messages[] = {
        L"No error occurred.",
        L"An unexpected error occurred while reading %1.",
        L"Tried to write to %1 while reading it.",
        L"An attempt was made to read %1 past its end.",
        L"Tried to read from %1 while writing it.",
        L"%1 has an invalid format.",
        L"%1 contains an unexpected object.",
        L"%1 contains an incorrect schema.",
        L"The archive buffer of %1 is full.",
    };
    // Out-of-range causes fall back to the general message; bufferFull must remain the last
    // enumerator for this test to hold.
    int cause = (m_cause >= none && m_cause <= bufferFull) ? m_cause : genericException;
    std::wstring text = WithFileName(messages[cause], m_strFileName);
    return CopyMessage(text.c_str(), lpszError, nMaxError, pnHelpContext);
}

// ---- throwing --------------------------------------------------------------

void AFXAPI AfxThrowMemoryException()
{
    // Allocating the exception could fail too: throw one static instance,
    // which Delete() leaves alone.
    static CMemoryException outOfMemory(FALSE);
    // Every call throws this same object, so a change a handler makes to it would still be there
    // at the next throw.
    throw static_cast<CMemoryException*>(&outOfMemory);
}

void AFXAPI AfxThrowNotSupportedException()
{
    // Built with the default m_bAutoDelete of TRUE, so the handler's Delete() frees it.
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

// The cause must come from CArchiveException's enum; SerializeElements passes endOfFile when an
// archive runs short.
void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
