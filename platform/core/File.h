// File.h: CFile (a Win32 file handle), CStdioFile (text lines over a C
// runtime stream, narrow or UTF-16) and CMemFile (a file in memory).
//
// Errors are reported the class library's way: Open answers FALSE and fills
// an optional CFileException; every other operation throws a CFileException*
// (CMemFile throws CMemoryException* when a fixed buffer is full).
#pragma once
#include <windows.h>

#include <cstdio>

#include "platform/core/CString.h"
#include "platform/core/Object.h"

class CFileException;

// What GetStatus reports. Times are the file system's FILETIMEs (UTC).
struct CFileStatus {
    FILETIME m_ctime;    // creation
    FILETIME m_mtime;    // last write
    FILETIME m_atime;    // last access
    ULONGLONG m_size;    // bytes
    BYTE m_attribute;    // CFile::Attribute bits
    TCHAR m_szFullName[MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        typeUnicode = 0x00400,  // CStdioFile only
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,     // CStdioFile only
        typeBinary = 0x08000,   // CStdioFile only
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;

    CFile();
    // Wraps a handle the caller keeps owning (not closed on delete).
    explicit CFile(HANDLE hFile);
    // Opens or throws the CFileException that Open would have filled.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    operator HANDLE() const { return m_hFile; }

    // modeCreate truncates unless modeNoTruncate; without modeCreate the file
    // must exist. The share flags decide what other openers may do.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual UINT Read(void* lpBuf, UINT nCount);  // bytes read, 0 at the end
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);  // answers the new position
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);  // leaves the position at dwNewLen
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors; for clean-up after a failure.
    virtual void Abort();

    virtual CString GetFileName() const;   // "name.ext"
    virtual CString GetFileTitle() const;  // "name"
    virtual CString GetFilePath() const;   // the full path
    virtual void SetFilePath(LPCTSTR lpszNewName);

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL PASCAL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void PASCAL Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void PASCAL Remove(LPCTSTR lpszFileName);

    HANDLE m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;  // the full path of the open file

protected:
    // Throws the CFileException for the calling thread's last Win32 error.
    [[noreturn]] void ThrowLastError() const;
};

// Text lines over a C runtime stream opened in binary mode; the text mode and
// character set are done here, so they do not depend on the runtime's locale:
// - typeText (the default; typeBinary turns it off): "\n" is written as
//   "\r\n" and "\r\n" is read as "\n";
// - typeUnicode: characters are stored as UTF-16 units (a byte-order mark at
//   the start is skipped when reading); without it, as narrow text in the
//   ANSI code page, converted to and from the wide CString.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Wraps an open stream (narrow text); the stream stays the caller's.
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // One line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);
    // At most nMax - 1 characters, stopping after a "\n", which is kept;
    // null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    virtual void WriteString(LPCTSTR lpsz);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream;

private:
    // The next character, or WEOF at the end; "\r\n" arrives as "\n" in text mode.
    wint_t GetChar();
    int GetByte();
    int GetUnit();
    void PutBytes(const void* lpBuf, size_t nCount);
    void CloseStream(BOOL bReportErrors);

    BOOL m_bText;
    BOOL m_bUnicode;
};

// A file in memory: an own buffer that grows in steps of nGrowBytes, or a
// caller's buffer (Attach). Detach hands the buffer (allocated with malloc)
// to the caller, who frees it with free().
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // See Attach.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // nGrowBytes == 0: the buffer's bytes are the file's contents, of fixed
    // size (writing beyond it throws CMemoryException). nGrowBytes > 0: the
    // file starts empty and the buffer, which must come from malloc, grows
    // with realloc. The buffer stays the caller's unless it grows.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Answers the buffer and leaves the file empty and closed.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

protected:
    virtual BYTE* Alloc(SIZE_T nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, SIZE_T nBytes);
    virtual void Free(BYTE* lpMem);
    virtual void GrowFile(SIZE_T dwNewLen);

    SIZE_T m_nGrowBytes;
    SIZE_T m_nPosition;
    SIZE_T m_nBufferSize;
    SIZE_T m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;  // the buffer is ours to free
};
