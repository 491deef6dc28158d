// StdioFile.cpp: CStdioFile, text lines over a C runtime stream. The stream is
// binary; line ends and the character set are translated here.
#include <io.h>

#include <cwchar>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

// Reads and writes text lines through a C runtime stream laid over the handle that CFile opens.
// Reading goes up from bytes or UTF-16 units through GetChar, which folds CR LF into one newline,
// to the two ReadString forms; WriteString does the reverse and hands its bytes to PutBytes. Read
// and Write use the same stream but translate nothing. After a successful Open the stream owns the
// handle, so closing goes through CloseStream, and operations that reach the handle directly flush
// the stream first.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile()
    : m_pStream(nullptr), m_bText(TRUE), m_bUnicode(FALSE)
{
}

CStdioFile::CStdioFile(FILE* pOpenStream)
    : CFile(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(pOpenStream)))),
      m_pStream(pOpenStream), m_bText(TRUE), m_bUnicode(FALSE)
{
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
    : CStdioFile()
{
    // The delegated constructor has already completed, so if the throw below happens the
    // destructor still runs; it finds a null m_pStream and closes nothing.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // Errors are not reported here, because an exception must not leave a destructor.
    if (m_pStream != nullptr && m_bCloseOnDelete)
        CloseStream(FALSE);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    ASSERT(m_pStream == nullptr);
    // The text, binary and Unicode flags are dealt with in this class, so they are removed before
    // the base opens the file.
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary | typeUnicode), pError))
        return FALSE;

    UINT access = nOpenFlags & 3;
    // fdopen never truncates or creates; CreateFile already did what the
    // flags asked. Without _O_TEXT the descriptor is binary.
    const char* mode = access == modeRead ? "rb" : access == modeWrite ? "wb" : "r+b";
    // From here on the descriptor owns the handle, and after _fdopen the stream owns the
    // descriptor. Whichever layer was reached last is the one to close on failure; closing two
    // would release the same handle twice.
    int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(m_hFile), 0);
    FILE* stream = fd == -1 ? nullptr : ::_fdopen(fd, mode);
    if (stream == nullptr) {
        if (fd != -1)
            ::_close(fd);  // also closes the handle
        else
            ::CloseHandle(m_hFile);
        if (pError != nullptr) {
            pError->m_cause = CFileException::tooManyOpenFiles;
            pError->m_lOsError = -1;
            pError->m_strFileName = lpszFileName;
        }
        // The handle is already closed, so the object must forget it and return to its unopened
        // state.
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
        m_strFileName.Empty();
        return FALSE;
    }
    m_pStream = stream;
    // Text is the default: translation is switched off only by typeBinary, with or without
    // typeUnicode.
    m_bText = !(nOpenFlags & typeBinary);
    m_bUnicode = (nOpenFlags & typeUnicode) != 0;
    return TRUE;
}

int CStdioFile::GetByte()
{
    return std::getc(m_pStream);
}

// One UTF-16 unit, or EOF (a lone trailing byte counts as the end).
int CStdioFile::GetUnit()
{
    int low = std::getc(m_pStream);
    if (low == EOF)
        return EOF;
    int high = std::getc(m_pStream);
    if (high == EOF)
        return EOF;
    // Low byte first: the bytes FF FE give 0xFEFF. Real units lie between 0 and 0xFFFF, so they
    // never equal the negative EOF.
    return low | (high << 8);
}

// Returns one UTF-16 unit in a Unicode file, but one raw byte in a narrow one; joining double-byte
// characters is left to the callers. In text mode CR LF comes back as a single newline, while a CR
// followed by anything else is returned as it is.
wint_t CStdioFile::GetChar()
{
    if (m_bUnicode) {
        int unit = GetUnit();
        // Position 2 after the read means this was the first unit of the file; the same value
        // further on is passed through as text.
        if (unit == 0xFEFF && _ftelli64(m_pStream) == 2)
            unit = GetUnit();  // byte-order mark
        if (unit == EOF)
            return WEOF;
        if (unit == L'\r' && m_bText) {
            int next = GetUnit();
            if (next == L'\n')
                return L'\n';
            if (next != EOF)
                _fseeki64(m_pStream, -2, SEEK_CUR);
        }
        return static_cast<wint_t>(unit);
    }
    int ch = GetByte();
    if (ch == EOF)
        return WEOF;
    if (ch == '\r' && m_bText) {
        int next = GetByte();
        if (next == '\n')
            return L'\n';
        if (next != EOF)
            std::ungetc(next, m_pStream);
    }
    return static_cast<wint_t>(ch);
}

// Reads up to the next newline and drops it. The result tells whether anything was read, not
// whether the line has text: an empty line gives TRUE with an empty string, a last line without a
// newline gives TRUE, and FALSE comes only at the end.
BOOL CStdioFile::ReadString(CString& rString)
{
    ASSERT(m_pStream != nullptr);
    // The line's UTF-16 units, or its bytes in a narrow file: those convert
    // in one go, so double-byte characters convert whole ("\n" is never a
    // trail byte).
    std::wstring units;
    wint_t ch;
    bool any = false;
    while ((ch = GetChar()) != WEOF) {
        any = true;
        if (ch == L'\n')
            break;
        units.push_back(static_cast<wchar_t>(ch));
    }
    // GetChar answers WEOF for a read error as well as for the end, so the two are told apart
    // here.
    if (std::ferror(m_pStream))
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(_doserrno), m_strFileName);
    if (m_bUnicode) {
        rString = CString(units.data(), static_cast<int>(units.size()));
    } else {
        // In a narrow file each unit holds one byte value, so narrowing them restores the original
        // bytes.
        std::string bytes(units.begin(), units.end());
        rString = CString(bytes.data(), static_cast<int>(bytes.size()));
    }
    return any;
}

// Unlike the CString form this keeps the newline, and it stops when the buffer is full, leaving
// the rest for the next call. With nMax 4, "abcdef" and a newline come back as "abc", "def" and
// the newline alone. Null means nothing was stored, which is also the result for nMax 1.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    ASSERT(m_pStream != nullptr);
    ASSERT(lpsz != nullptr && nMax > 0);
    UINT n = 0;
    while (n + 1 < nMax) {
        wint_t ch = GetChar();
        if (ch == WEOF)
            break;
        if (m_bUnicode) {
            lpsz[n++] = static_cast<wchar_t>(ch);
        } else {
            // One character: a lead byte and its trail, or a single byte.
            char mb[2] = {static_cast<char>(ch), 0};
            int nBytes = 1;
            if (::IsDBCSLeadByte(static_cast<BYTE>(ch))) {
                // The trail byte is fetched with GetByte, bypassing the line-end translation in
                // GetChar.
                int trail = GetByte();
                if (trail != EOF)
                    mb[nBytes++] = static_cast<char>(trail);
            }
            wchar_t wide[2];
            // A character of a double-byte code page is one UTF-16 unit.
            if (::MultiByteToWideChar(CP_ACP, 0, mb, nBytes, wide, 2) > 0)
                lpsz[n++] = wide[0];
        }
        if (ch == L'\n')
            break;
    }
    lpsz[n] = L'\0';
    if (std::ferror(m_pStream))
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(_doserrno), m_strFileName);
    return n == 0 ? nullptr : lpsz;
}

void CStdioFile::PutBytes(const void* lpBuf, size_t nCount)
{
    // The stream buffers its output, so a full disk may show up here, or not until Flush or Close.
    if (nCount != 0 && std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), m_strFileName);
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    ASSERT(m_pStream != nullptr);
    ASSERT(lpsz != nullptr);
    if (m_bUnicode) {
        std::wstring text;
        for (LPCTSTR p = lpsz; *p != L'\0'; ++p) {
            // A CR is added before every newline, even if the text already has one there, so
            // callers pass bare newlines. "a\nb" becomes four units, eight bytes.
            if (*p == L'\n' && m_bText)
                text.push_back(L'\r');
            text.push_back(*p);
        }
        PutBytes(text.data(), text.size() * sizeof(wchar_t));
        return;
    }
    int nLength = static_cast<int>(std::wcslen(lpsz));
    if (nLength == 0)
        return;
    // The first call only measures; the second fills a buffer of exactly that size. Characters the
    // ANSI code page lacks are replaced by its default character.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLength, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLength, narrow.data(), nBytes, nullptr, nullptr);
    std::string text;
    text.reserve(narrow.size());
    // Expanding newlines byte by byte after the conversion works because a newline value is never
    // the trail byte of a double-byte character.
    for (char ch : narrow) {
        if (ch == '\n' && m_bText)
            text.push_back('\r');
        text.push_back(ch);
    }
    PutBytes(text.data(), text.size());
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    ASSERT(m_pStream != nullptr);
    if (nCount == 0)
        return 0;
    size_t nRead = std::fread(lpBuf, 1, nCount, m_pStream);
    // Bytes read before an error are still returned; the exception is raised when none arrived.
    // The flag is cleared first so that it does not mark later reads as failed.
    if (nRead == 0 && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::genericException, static_cast<LONG>(_doserrno), m_strFileName);
    }
    return static_cast<UINT>(nRead);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    ASSERT(m_pStream != nullptr);
    PutBytes(lpBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(m_pStream != nullptr);
    ASSERT(nFrom == begin || nFrom == current || nFrom == end);
    int origin = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (_fseeki64(m_pStream, lOff, origin) != 0)
        AfxThrowFileException(CFileException::badSeek, static_cast<LONG>(_doserrno), m_strFileName);
    return static_cast<ULONGLONG>(_ftelli64(m_pStream));
}

ULONGLONG CStdioFile::GetPosition() const
{
    ASSERT(m_pStream != nullptr);
    // Asks the stream, not the handle: read-ahead and unwritten output make the handle's own
    // position differ from the caller's.
    long long position = _ftelli64(m_pStream);
    if (position < 0)
        AfxThrowFileException(CFileException::invalidFile, static_cast<LONG>(_doserrno), m_strFileName);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CStdioFile::GetLength() const
{
    ASSERT(m_pStream != nullptr);
    // Written bytes may still sit in the stream's buffer.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    ASSERT(m_pStream != nullptr);
    // Buffered output must reach the file before its length changes, or a later flush could write
    // it beyond the new end. The stream is left positioned at the new length.
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    std::fflush(m_pStream);
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), m_strFileName);
}

// Common end of Close, Abort and the destructor. The members are reset before any throw, so the
// object counts as closed even when the last write fails, and a second call does nothing.
void CStdioFile::CloseStream(BOOL bReportErrors)
{
    int result = 0;
    if (m_pStream != nullptr)
        result = std::fclose(m_pStream);  // closes the handle too
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Copied because the member is emptied before the exception needs the name.
    CString name = m_strFileName;
    m_strFileName.Empty();
    if (result != 0 && bReportErrors)
        AfxThrowFileException(CFileException::diskFull, static_cast<LONG>(_doserrno), name);
}

void CStdioFile::Close()
{
    CloseStream(TRUE);
}

void CStdioFile::Abort()
{
    // fclose still writes out what is buffered; Abort differs from Close in that a failure is not
    // reported.
    CloseStream(FALSE);
}
