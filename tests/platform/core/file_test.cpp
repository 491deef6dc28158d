// Tests of CFile (open modes and failures, reading, writing, seeking), CMemFile
// (growth, attached buffers, Detach) and CStdioFile (narrow and UTF-16 lines
// with "\r\n" translation).
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/support/test_paths.h"

namespace {

using Bytes = std::vector<BYTE>;

// A file in a fresh folder (which empties the test's folder: call once).
std::wstring PathIn(const std::wstring& name)
{
    return testsupport::FreshTestFolder() + name;
}

// Sizes the vector from the file length and expects one Read to fill it; a short read is recorded
// as a test failure. An open failure comes out of the constructor as a thrown CFileException.
Bytes ReadAll(const std::wstring& path)
{
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    EXPECT_EQ(file.Read(bytes.data(), static_cast<UINT>(bytes.size())), bytes.size());
    return bytes;
}

// Replaces earlier contents, since modeCreate without modeNoTruncate empties the file. The file
// closes at the end of the function, so callers can reopen the path at once.
void WriteAll(const std::wstring& path, const Bytes& bytes)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Runs f and answers the cause of the CFileException it throws (-1: none).
template <class F>
int FileExceptionCause(F f)
{
    try {
        f();
    } catch (CFileException* e) {
        // The cause is copied first because Delete may free the exception. Exceptions of other
        // types are not caught here and reach the caller.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

// ---- CFile ----

TEST(CFileTest, WritesReadsSeeksAndSizes)
{
    std::wstring path = PathIn(L"data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetFilePath(), CString(path.c_str()));
    EXPECT_EQ(file.GetFileName(), L"data.bin");
    EXPECT_EQ(file.GetFileTitle(), L"data");

    const char text[] = "0123456789";
    file.Write(text, 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);

    // Four back from a length of 10 gives position 6. Seek returns the new position counted from
    // the start.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    // Zeroed and larger than the four bytes that remain, so the text is terminated for the string
    // comparison below.
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u) << "a read stops at the end";
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);

    file.SeekToBegin();
    EXPECT_EQ(file.Seek(3, CFile::current), 3u);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    // Compares with an explicit length because Read adds no terminator and the buffer still holds
    // the tail of the earlier "6789".
    EXPECT_EQ(std::string(buffer, 2), "34");

    // Shrinking to 4 leaves "0123", and growing to 6 adds two bytes that must read as zero. The
    // read of the closed file at the end confirms both steps.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    file.SetLength(6);
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.SeekToEnd(), 6u);
    file.Flush();
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(ReadAll(path), (Bytes{'0', '1', '2', '3', 0, 0}));
}

TEST(CFileTest, CreateTruncatesUnlessNoTruncate)
{
    std::wstring path = PathIn(L"keep.bin");
    WriteAll(path, {1, 2, 3});
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 3u);
        EXPECT_EQ(file.GetPosition(), 0u);
        BYTE b = 9;
        // The file opens at position 0 with its contents kept, so this replaces the first byte and
        // leaves 2 and 3 alone.
        file.Write(&b, 1);
    }
    EXPECT_EQ(ReadAll(path), (Bytes{9, 2, 3}));
    { CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite); }
    EXPECT_TRUE(ReadAll(path).empty());
}

TEST(CFileTest, OpenFailuresReportTheirCause)
{
    // The folder is fetched once and kept, because a second call would empty it and remove the
    // files made so far.
    std::wstring folder = testsupport::FreshTestFolder();
    std::wstring locked = folder + L"locked.bin";
    WriteAll(locked, {1});
    // Must stay open through the whole loop: its exclusive mode is what makes the row for the
    // locked file fail, even though that row itself denies nothing to others.
    CFile holder(locked.c_str(), CFile::modeRead | CFile::shareExclusive);

    struct Case {
        std::wstring path;
        UINT flags;
        int cause;
    };
    // A missing file in an existing folder gives fileNotFound, while a missing parent folder gives
    // badPath even with modeCreate. The last row tries to create a file where the folder itself
    // stands.
    const Case cases[] = {
        {folder + L"missing.bin", CFile::modeRead, CFileException::fileNotFound},
        {folder + L"no\\such\\folder.bin", CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath},
        {locked, CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation},
        {folder, CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        // The message stream is narrow, so the wide path is converted before it is added to the
        // failure trace.
        SCOPED_TRACE(testing::Message() << CStringA(c.path.c_str()).GetString());
        CFile file;
        // With an exception object passed in, Open reports through it and returns false instead of
        // throwing, so there is nothing to Delete.
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_GT(error.m_lOsError, 0);
        EXPECT_EQ(error.m_strFileName, CString(c.path.c_str()));
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        // The opening constructor throws the same cause.
        EXPECT_EQ(FileExceptionCause([&] { CFile thrown(c.path.c_str(), c.flags); }), c.cause);
    }
}

TEST(CFileTest, ShareModesDecideWhatOthersMayOpen)
{
    std::wstring path = PathIn(L"shared.bin");
    WriteAll(path, {1, 2});
    // Sharing is checked both ways. The reader gets in because this handle denies writing alone
    // and the reader tolerates an existing writer. The second writer is refused although its own
    // mode denies nothing.
    CFile writer(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite);
    CFile reader;
    EXPECT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
    CFile secondWriter;
    CFileException error;
    EXPECT_FALSE(secondWriter.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}

TEST(CFileTest, FailedOperationsThrow)
{
    std::wstring folder = testsupport::FreshTestFolder();
    std::wstring path = folder + L"ops.bin";
    std::wstring renamed = folder + L"renamed.bin";
    WriteAll(path, {1, 2, 3});
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_EQ(FileExceptionCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    // The file was opened with modeRead, so the refusal comes from the access mode and not from
    // the file's attributes.
    EXPECT_EQ(FileExceptionCause([&] { file.Write("x", 1); }), CFileException::accessDenied);
    // Closed before the rename so that the test's own open handle cannot get in its way.
    file.Close();

    CFile::Rename(path.c_str(), renamed.c_str());
    CFileStatus status;
    // A missing file is an ordinary false answer here, whereas Remove and Rename throw for it.
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
    ASSERT_TRUE(CFile::GetStatus(renamed.c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    EXPECT_STREQ(status.m_szFullName, renamed.c_str());
    CFile::Remove(renamed.c_str());
    EXPECT_EQ(FileExceptionCause([&] { CFile::Remove(renamed.c_str()); }),
              CFileException::fileNotFound);
    // At this point neither name exists: the first was renamed away and the second removed. The
    // missing source is what gets reported.
    EXPECT_EQ(FileExceptionCause([&] { CFile::Rename(path.c_str(), renamed.c_str()); }),
              CFileException::fileNotFound);
}

// ---- CMemFile ----

class CMemFileProbe : public CMemFile {
public:
    using CMemFile::CMemFile;
    // Exposes the allocated size, which differs from GetLength: the first is capacity, the second
    // the bytes written so far.
    SIZE_T BufferSize() const { return m_nBufferSize; }
};

TEST(CMemFileTest, GrowsInStepsAndDetachHandsOverTheBuffer)
{
    // The argument is the growth step. Ten bytes need one step of 16; forty need three, so the
    // capacity becomes 48 while the length stays 40.
    CMemFileProbe file(16);
    Bytes data(40);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i + 1);
    file.Write(data.data(), 10);
    EXPECT_EQ(file.BufferSize(), 16u);
    file.Write(data.data() + 10, 30);
    EXPECT_EQ(file.BufferSize(), 48u) << "the next multiple of the growth step";
    EXPECT_EQ(file.GetLength(), 40u);

    file.SeekToBegin();
    Bytes back(50);
    EXPECT_EQ(file.Read(back.data(), 50), 40u);
    // Read was offered 50 bytes and delivered 40, so the unused tail is dropped before the vectors
    // are compared.
    back.resize(40);
    EXPECT_EQ(back, data);

    // After Detach the file is empty and no longer owns the memory. The caller must release it
    // with free, not delete.
    BYTE* buffer = file.Detach();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Bytes(buffer, buffer + 40), data);
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(buffer);  // Detach made it ours
}

TEST(CMemFileTest, SeekingBeyondTheEndAndResizing)
{
    CMemFile file;
    file.Write("ab", 2);
    // From position 2, three further on is 5. The write of one byte there makes the length 6 and
    // leaves bytes 2 to 4 as the gap.
    EXPECT_EQ(file.Seek(3, CFile::current), 5u);
    EXPECT_EQ(file.GetLength(), 2u) << "seeking alone does not lengthen";
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 6u);
    file.SeekToBegin();
    char buffer[6];
    ASSERT_EQ(file.Read(buffer, 6), 6u);
    // Both strings are built with a length because the zeros inside would otherwise end them after
    // "ab".
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0z", 6)) << "the gap reads as zeros";

    file.SetLength(1);
    EXPECT_EQ(file.GetPosition(), 1u) << "the position follows a shorter length";
    // The position is 1 after the shortening, so going back two would give -1. A position before
    // the start is refused with badSeek.
    EXPECT_EQ(FileExceptionCause([&] { file.Seek(-2, CFile::current); }), CFileException::badSeek);
}

TEST(CMemFileTest, AttachedFixedBufferIsTheContentsAndCannotGrow)
{
    BYTE buffer[4] = {'w', 'x', 'y', 'z'};
    {
        // No growth step is given, so the array counts as existing contents: the length is 4 from
        // the start and the capacity is fixed.
        CMemFile file(buffer, sizeof(buffer));
        EXPECT_EQ(file.GetLength(), 4u);
        char first[2];
        ASSERT_EQ(file.Read(first, 2), 2u);
        EXPECT_EQ(first[1], 'x');
        // Two bytes were read, so this replaces index 2 and moves to position 3. The next write of
        // two bytes would need a size of 5, beyond the fixed 4, and throws.
        file.Write("Y", 1);
        bool threw = false;
        try {
            file.Write("12", 2);
        } catch (CMemoryException* e) {
            e->Delete();
            threw = true;
        }
        EXPECT_TRUE(threw);
    }  // the buffer is the caller's: not freed here
    // The file is gone by now, and the change shows in the caller's array because the file worked
    // on that memory directly and not on a copy.
    EXPECT_EQ(buffer[2], 'Y');
}

TEST(CMemFileTest, AttachedGrowingBufferStartsEmpty)
{
    // Comes from malloc because a growing file may reallocate the block it was given, and the test
    // finally frees the result with free.
    auto* buffer = static_cast<BYTE*>(std::malloc(4));
    CMemFile file;
    // The third argument is the growth step. Being nonzero, it makes the block spare capacity and
    // not contents, hence the length of 0.
    file.Attach(buffer, 4, 8);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Ten bytes do not fit the original four, so the first pointer may be stale after the write.
    // From here the test uses and frees just the pointer that Detach returns.
    BYTE* grown = file.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grown), 10), "0123456789");
    std::free(grown);
}

// ---- CStdioFile ----

struct TextCase {
    const char* name;
    // Flags added to both the writing and the reading open. With 0 the file behaves as text, the
    // same as typeText; typeBinary leaves "\n" untranslated, and typeUnicode stores two bytes for
    // each of the characters used here.
    UINT type;
    std::wstring written;
    // The exact bytes expected on disk. Wide text is little-endian, so U+4E2D appears as 2D 4E,
    // and no byte order mark is written in front.
    Bytes stored;
    // What ReadString should return, without line ends. A final "\n" adds no empty line, an empty
    // line in the middle counts, and a last line without an end is still returned, like the "x" in
    // NarrowText.
    std::vector<std::wstring> lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of a raw
// dump of the struct.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class CStdioFileLines : public testing::TestWithParam<TextCase> {};

TEST_P(CStdioFileLines, WritesTheBytesAndReadsTheLinesBack)
{
    const TextCase& c = GetParam();
    std::wstring path = PathIn(L"text.txt");
    {
        // The enclosing block closes the file before its bytes are read back, so buffered text has
        // reached the disk by then.
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | c.type);
        file.WriteString(c.written.c_str());
    }
    EXPECT_EQ(ReadAll(path), c.stored);

    CStdioFile file(path.c_str(), CFile::modeRead | c.type);
    CString line;
    for (const std::wstring& expected : c.lines) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, CString(expected.c_str()));
    }
    // The end of the file gives false and also clears the string, so the last line does not linger
    // in it.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

// "超时跳出" is B3 AC CA B1 CC F8 B3 F6 in code page 936, the ANSI code page
// of the test processes.
INSTANTIATE_TEST_SUITE_P(
    Modes, CStdioFileLines,
    testing::Values(
        TextCase{"NarrowText", 0, L"超时\n跳出\n\nx",
                 {0xB3, 0xAC, 0xCA, 0xB1, '\r', '\n', 0xCC, 0xF8, 0xB3, 0xF6, '\r', '\n', '\r',
                  '\n', 'x'},
                 {L"超时", L"跳出", L"", L"x"}},
        TextCase{"NarrowLoneCarriageReturnStays", CFile::typeText, L"a\rb\n",
                 {'a', '\r', 'b', '\r', '\n'}, {L"a\rb"}},
        TextCase{"NarrowBinary", CFile::typeBinary, L"a\nb", {'a', '\n', 'b'}, {L"a", L"b"}},
        TextCase{"WideText", CFile::typeUnicode, L"中\nA\n",
                 {0x2D, 0x4E, '\r', 0, '\n', 0, 'A', 0, '\r', 0, '\n', 0}, {L"中", L"A"}},
        TextCase{"WideBinary", CFile::typeUnicode | CFile::typeBinary, L"x\ny",
                 {'x', 0, '\n', 0, 'y', 0}, {L"x", L"y"}}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(CStdioFileTest, ReadsCarriageReturnLineFeedAsOneLineEnd)
{
    std::wstring path = PathIn(L"crlf.txt");
    WriteAll(path, {'a', '\r', '\n', 'b', '\r', '\n'});
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    wchar_t buffer[16];
    // This form and the CString form share one reading position: the first takes "a" with its line
    // end, the second continues with "b" and drops the end.
    ASSERT_NE(file.ReadString(buffer, 16), nullptr);
    EXPECT_STREQ(buffer, L"a\n") << "the buffer form keeps the line end";
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, L"b");
    // At the end of the file the buffer form answers with a null pointer, where the CString form
    // returns false.
    EXPECT_EQ(file.ReadString(buffer, 16), nullptr);
}

TEST(CStdioFileTest, BufferFormStopsAtItsSize)
{
    std::wstring path = PathIn(L"long.txt");
    WriteAll(path, {0xB3, 0xAC, 0xCA, 0xB1, 'x', 'y', '\n'});
    CStdioFile file(path.c_str(), CFile::modeRead);
    wchar_t buffer[4];
    // The size counts wide characters with the terminator, not bytes. Three characters fit, which
    // take five bytes of the file because the first two are double-byte. The rest of the line
    // waits for the next call.
    ASSERT_NE(file.ReadString(buffer, 4), nullptr);
    EXPECT_STREQ(buffer, L"超时x");
    ASSERT_NE(file.ReadString(buffer, 4), nullptr);
    EXPECT_STREQ(buffer, L"y\n");
}

TEST(CStdioFileTest, WideReadingSkipsAByteOrderMark)
{
    std::wstring path = PathIn(L"bom.txt");
    // The first two bytes are the UTF-16 little-endian mark. If it were kept, the line would begin
    // with U+FEFF and differ from "ok".
    WriteAll(path, {0xFF, 0xFE, 'o', 0, 'k', 0, '\r', 0, '\n', 0});
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeUnicode);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, L"ok");
    EXPECT_FALSE(file.ReadString(line));
}

TEST(CStdioFileTest, RawBytesPositionAndLengthPassThrough)
{
    std::wstring folder = testsupport::FreshTestFolder();
    std::wstring path = folder + L"raw.txt";
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("line\n", 5);  // raw: no translation
    // Adds three bytes, since "\n" becomes "\r\n" here, to the five raw ones above: 8 in all. Raw
    // and translated writes share one position, so they land in the order of the calls.
    file.WriteString(L"x\n");
    EXPECT_EQ(file.GetLength(), 8u);
    EXPECT_EQ(file.GetPosition(), 8u);
    file.SeekToBegin();
    char head[4];
    EXPECT_EQ(file.Read(head, 4), 4u);
    EXPECT_EQ(std::string(head, 4), "line");
    file.Close();
    EXPECT_EQ(ReadAll(path), (Bytes{'l', 'i', 'n', 'e', '\n', 'x', '\r', '\n'}));

    CStdioFile missing;
    CFileException error;
    // Opening reports failure in the same way as CFile: false, with the cause in the object passed
    // in.
    EXPECT_FALSE(missing.Open((folder + L"none.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

} // namespace
