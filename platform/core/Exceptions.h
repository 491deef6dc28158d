// Exceptions.h: the class library's exceptions — CException and its simple,
// file and archive kinds — and the AfxThrow… functions that raise them.
//
// They are thrown by pointer and caught as CException* (or the derived
// pointer); whoever catches one releases it with Delete(), never with delete,
// because a static instance (the out-of-memory one) must survive its catch.
// Only the class library and libraries throw; the program's own code answers
// with return values.
#pragma once
#include "platform/core/CString.h"
#include "platform/core/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Deletes the exception when it was allocated to be thrown (m_bAutoDelete).
    void Delete();

    // Copies the text of the error into lpszError (always terminated, cut at
    // nMaxError - 1 characters); FALSE when the exception has no text.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
        PUINT pnHelpContext = nullptr) const;

    BOOL m_bAutoDelete;

protected:
    // Shared by the GetErrorMessage overrides.
    static BOOL CopyMessage(LPCTSTR text, LPTSTR lpszError, UINT nMaxError,
        PUINT pnHelpContext);
};

// An exception with one fixed message per class.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
        PUINT pnHelpContext = nullptr) const override;

protected:
    virtual LPCTSTR GetSimpleMessage() const = 0;
};

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
    LPCTSTR GetSimpleMessage() const override;
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
    LPCTSTR GetSimpleMessage() const override;
};

class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
    LPCTSTR GetSimpleMessage() const override;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1,
        LPCTSTR lpszArchiveName = nullptr);

    void Clear() { m_cause = none; m_lOsError = 0; m_strFileName.Empty(); }

    // The cause that stands for a Win32 error code (GetLastError).
    static int AFXAPI OsErrorToException(LONG lOsError);
    [[noreturn]] static void AFXAPI ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
        PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;  // the Win32 error, -1 when there is none
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
        PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1,
    LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause,
    LPCTSTR lpszArchiveName = nullptr);
