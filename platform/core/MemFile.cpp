// MemFile.cpp: CMemFile, a file kept in one malloc'd buffer.
#include <cstdlib>
#include <cstring>

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0),
      m_lpBuffer(nullptr), m_bAutoDelete(TRUE)
{
}

// Delegating first gives Attach the null buffer it asserts, with all sizes at zero.
CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
    : CMemFile(0)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    ASSERT(m_lpBuffer == nullptr);
    if (m_lpBuffer != nullptr)
        Close();
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    // Without a growth step the buffer counts as existing content: 100 bytes attached with step 0
    // read as a 100-byte file. With step 64 the file starts empty and the 100 bytes are only
    // capacity.
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

// Ownership passes to the caller, who must release the buffer. The object is left as an empty
// file, so a later Close has nothing to free.
BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = 0;
    m_nBufferSize = 0;
    m_nPosition = 0;
    return lpBuffer;
}

BYTE* CMemFile::Alloc(SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

void CMemFile::Free(BYTE* lpMem)
{
    std::free(lpMem);
}

void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A caller's buffer attached without a growth step has a fixed size.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    SIZE_T nNewBufferSize = m_nBufferSize;
    // Adds whole steps to the present size: 100 bytes with step 64 and 200 needed goes to 164,
    // then 228.
    while (nNewBufferSize < dwNewLen)
        nNewBufferSize += m_nGrowBytes;
    // A buffer attached with a growth step also reaches Realloc, so it must come from malloc. The
    // result is held apart because a failed realloc leaves the old block, and thus the file,
    // intact.
    BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(nNewBufferSize) : Realloc(m_lpBuffer, nNewBufferSize);
    if (lpNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = nNewBufferSize;
    // A grown buffer is a new allocation: the caller's old pointer is gone,
    // so freeing it on Close is ours now (Detach still hands it over).
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Seek can leave the position beyond the end; testing this first keeps the unsigned
    // subtraction below from wrapping.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    SIZE_T nRead = m_nFileSize - m_nPosition;
    if (nRead > nCount)
        nRead = nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return static_cast<UINT>(nRead);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    SIZE_T nEnd = m_nPosition + nCount;
    // Growth comes before the gap is cleared and the data copied, as both write into the enlarged
    // buffer.
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    // After a seek beyond the end the gap reads as zeros, not as old memory.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(nFrom == begin || nFrom == current || nFrom == end);
    LONGLONG base = nFrom == begin ? 0
                    : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                       : static_cast<LONGLONG>(m_nFileSize);
    LONGLONG newPosition = base + lOff;
    // Only a negative result is refused. A position beyond the end is accepted without changing
    // the length; the next non-empty Write extends the file.
    if (newPosition < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = static_cast<SIZE_T>(newPosition);
    return m_nPosition;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    SIZE_T nNewLen = static_cast<SIZE_T>(dwNewLen);
    if (nNewLen > m_nBufferSize)
        GrowFile(nNewLen);
    // Shrinking keeps the buffer and its old bytes, so lengthening again must clear them.
    if (nNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, nNewLen - m_nFileSize);
    if (nNewLen < m_nPosition)
        m_nPosition = nNewLen;
    m_nFileSize = nNewLen;
}

void CMemFile::Flush()
{
}

void CMemFile::Close()
{
    // A buffer still owned by the caller is merely forgotten. Resetting the members lets the
    // destructor call Close again after an explicit one.
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    m_nFileSize = 0;
    m_nPosition = 0;
}

void CMemFile::Abort()
{
    Close();
}
