// Archive.h: CArchive, the class library's binary archive — buffered
// little-endian values, strings, counts, and objects with their classes —
// over a CFile.
//
// Stored forms (byte-exact, files written by other builds rely on them):
// - CString: FF FE FF, then the length in characters as one byte (< 0xFF), or
//   FF + WORD (< 0xFFFE), or FF FF FF + DWORD; then the UTF-16 units. The
//   narrow form (CStringA) is the same length prefix without FF FE FF, then
//   the bytes in the ANSI code page. Either form reads into either string.
// - Counts: WORD, or FF FF + DWORD when the count is 0xFFFF or more.
// - Objects: WORD 0 is the null object. A class first met is FF FF, schema
//   WORD, name length WORD, the ASCII name; it takes the next index of the
//   archive's map (index 0 is the null object). A class met again is the WORD
//   0x8000 | index, an object met again the WORD index; from index 0x7FFF on,
//   the WORD 0x7FFF is followed by the DWORD index (with 0x80000000 set for a
//   class). A new object is its class, then whatever its Serialize writes,
//   and it takes the index after its class.
//
// Errors throw CArchiveException* (endOfFile when a value is cut short,
// badClass, badSchema, badIndex for a bad object stream, genericException
// for objects nested deeper than kMaxLoadDepth, readOnly/writeOnly
// for the wrong direction) or the CFileException* of the file.
#pragma once
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Object.h"

class CDocument;
class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // nMode: store or load, plus bNoFlushOnDelete (the destructor then drops
    // unwritten bytes instead of closing). lpBuf: a caller's buffer of
    // nBufSize bytes, else the archive allocates one.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    // Loading: TRUE when no read-ahead bytes are left in the buffer.
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }

    // The schema stored with the object being read (or the class last read
    // by SerializeClass); (UINT)-1 once asked, or when there is none.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes: Read answers how many arrived (fewer at the end, no throw).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffer to the file. Loading: gives unread
    // read-ahead bytes back to the file (seeks back over them).
    void Flush();
    // Flushes and detaches from the file (which stays open).
    void Close();
    // Detaches from the file without writing anything more.
    void Abort();

    // Loading: makes nAdditionalBytesNeeded more bytes than the buffer holds
    // available, or throws the end-of-file CArchiveException.
    void FillBuffer(UINT nAdditionalBytesNeeded);
    // Loading: the next DWORD, not consumed; FALSE when fewer than four bytes
    // are left.
    BOOL PeekDWORD(DWORD& dwValue);

    // Text lines of UTF-16 characters (no length prefix, no terminator).
    void WriteString(LPCTSTR lpsz);
    // At most nMax - 1 characters of one line, line end removed; null at the end.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // One line, line end ("\r\n" or "\n") removed; FALSE at the end.
    BOOL ReadString(CString& rString);

    void WriteCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCount();

    void WriteObject(const CObject* pOb);
    // pClassRefRequested: the class the object must be derived from (or null).
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class record (new or a reference). The class must be derived
    // from pClassRefRequested when given. *pSchema gets the stored schema
    // (without pSchema it goes to the object schema); *pObTag gets the raw
    // tag, and a tag that names an object instead of a class answers null
    // (an error when pObTag is null).
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Enters an object in the archive's map (next index) without writing or
    // reading it, so later references to it stay consistent.
    void MapObject(const CObject* pOb);

    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(short w) { return WriteValue(w); }
    CArchive& operator<<(int i) { return WriteValue(i); }
    CArchive& operator<<(UINT u) { return WriteValue(u); }
    CArchive& operator<<(LONG l) { return WriteValue(l); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(LONGLONG dwdw) { return WriteValue(dwdw); }
    CArchive& operator<<(ULONGLONG dwdw) { return WriteValue(dwdw); }
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    CArchive& operator<<(bool b) { return WriteValue(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(char ch) { return WriteValue(ch); }
    CArchive& operator<<(wchar_t ch) { return WriteValue(ch); }
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(const CStringA& str);
    // Text pointers store as strings (not as the bool a pointer would become).
    CArchive& operator<<(LPCWSTR lpsz);
    CArchive& operator<<(LPCSTR lpsz);
    CArchive& operator<<(const CObject* pOb);

    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(short& w) { return ReadValue(w); }
    CArchive& operator>>(int& i) { return ReadValue(i); }
    CArchive& operator>>(UINT& u) { return ReadValue(u); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(LONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(ULONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(char& ch) { return ReadValue(ch); }
    CArchive& operator>>(wchar_t& ch) { return ReadValue(ch); }
    CArchive& operator>>(CString& str);
    CArchive& operator>>(CStringA& str);
    CArchive& operator>>(CObject*& pOb);

    UINT m_nObjectSchema;
    CString m_strFileName;  // the file's path, for exceptions
    CDocument* m_pDocument;

private:
    template <class T>
    CArchive& WriteValue(T value)
    {
        CheckStoring();
        if (m_lpBufCur + sizeof(T) > m_lpBufMax)
            Flush();
        std::memcpy(m_lpBufCur, &value, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& value)
    {
        CheckLoading();
        if (m_lpBufCur + sizeof(T) > m_lpBufMax)
            FillBuffer(static_cast<UINT>(sizeof(T) - (m_lpBufMax - m_lpBufCur)));
        std::memcpy(&value, m_lpBufCur, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }

    void CheckStoring() const;
    void CheckLoading() const;
    // Reads exactly nBytes or throws the end-of-file exception.
    void ReadExactly(void* lpBuf, UINT nBytes);
    // Read-ahead without throwing: answers the bytes now in the buffer.
    UINT FillAvailable(UINT nBytesWanted);
    // Length prefix of a stored string; bUnicode tells which form follows.
    void WriteStringLength(ULONGLONG nLength, bool bUnicode);
    ULONGLONG ReadStringLength(bool& bUnicode);
    void ReadStringBody(ULONGLONG nLength, bool bUnicode, std::wstring* pWide, std::string* pNarrow);
    // One UTF-16 unit of a text line; FALSE at the end.
    BOOL ReadChar(wchar_t& ch);
    BOOL ReadLine(std::wstring& line, size_t nMax);
    void WriteMapIndex(DWORD nIndex, bool bClass);
    void ThrowArchive(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_ownBuffer;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    UINT m_nBufSize;

    // Object and class maps: storing keys both objects and classes by
    // address; loading keeps them by index (entry 0 is the null object).
    DWORD m_nMapCount;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<const void*> m_loadArray;
    std::vector<bool> m_loadIsClass;  // beside m_loadArray
    // Stored schema of versionable classes read so far.
    std::map<const CRuntimeClass*, UINT> m_schemaMap;
    // Objects being read inside one another: a stream nesting deeper than
    // kMaxLoadDepth is refused before the recursion exhausts the stack.
    int m_nLoadDepth = 0;

public:
    static constexpr int kMaxLoadDepth = 256;
};
