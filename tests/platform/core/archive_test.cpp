// Tests of CArchive: the stored bytes of values, strings, counts, classes and
// objects (golden bytes), reading them back, and the errors of damaged or
// short archives.
#include "platform/core/Archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Array.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"

// Serialisable classes of the tests (global: the stored class name is the
// plain class name).
class CFoo : public CObject {
    DECLARE_SERIAL(CFoo)
public:
    int m_nValue = 0;
    UINT m_nLoadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_nValue;
        } else {
            // GetObjectSchema hands the number out once and then answers -1, as a later test
            // checks, so it is kept in the member instead of being asked again.
            m_nLoadedSchema = ar.GetObjectSchema();
            ar >> m_nValue;
        }
    }
};
IMPLEMENT_SERIAL(CFoo, CObject, 3)

class CFooChild : public CFoo {
    DECLARE_SERIAL(CFooChild)
};
IMPLEMENT_SERIAL(CFooChild, CFoo, 3)

class CBar : public CObject {
    DECLARE_SERIAL(CBar)
public:
    UINT m_nLoadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        // Nothing is written when storing, so a CBar takes no bytes beyond its class record or
        // reference. Two of them in a row therefore leave 01 80 directly behind the name.
        if (ar.IsLoading())
            m_nLoadedSchema = ar.GetObjectSchema();
    }
};
// The flag is combined with the number but does not reach the stream: the record holds 02 00. It
// makes loading accept an older stored schema such as 1, which Serialize can then tell apart by
// its number.
IMPLEMENT_SERIAL(CBar, CObject, VERSIONABLE_SCHEMA | 2)

// A node that refers to another object of the archive.
class CNode : public CObject {
    DECLARE_SERIAL(CNode)
public:
    // Not owned: CNode has no destructor that deletes it, so a test that loads a chain must free
    // each node itself. It may point back at its own node.
    CObject* m_pNext = nullptr;
    void Serialize(CArchive& ar) override
    {
        // Storing or loading a node not met before runs its Serialize inside this call, so a chain
        // of n nodes nests n calls deep. The depth limit tested below acts on this nesting.
        if (ar.IsStoring())
            ar << m_pNext;
        else
            ar >> m_pNext;
    }
};
IMPLEMENT_SERIAL(CNode, CObject, 1)

namespace {

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write, int nBufSize = 4096)
{
    CMemFile file;
    {
        // The inner block ends the archive's life before the file is measured, so all buffered
        // bytes have arrived by then. The file is declared outside because the archive works on it
        // until its end.
        CArchive ar(&file, CArchive::store, nBufSize);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, so without the seek the read would deliver nothing and
    // the vector would stay all zero.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs read over an archive loading the bytes.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read, int nBufSize = 4096)
{
    // bytes is this function's own copy: the file gets a writable pointer without touching the
    // caller's data, and the buffer outlives file and archive, which are destroyed first.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, nBufSize);
    read(ar);
}

// The cause of the CArchiveException that read throws on the bytes (-1: none).
int ArchiveCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        Load(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is copied out first, since the object may not be used after Delete.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Utf16(const std::wstring& text)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
    return Bytes(p, p + text.size() * 2);
}

// ---- values ----

TEST(ArchiveValues, StoreLittleEndianAndReadBack)
{
    Bytes bytes = Store([](CArchive& ar) {
        // The casts choose the overload and with it the width in the stream. Together the fourteen
        // values take 53 bytes, with no padding and no type tags between them.
        ar << BYTE(0x81) << WORD(0x1234) << short(-2) << int(-3) << LONG(0x01020304)
           << DWORD(0xA1B2C3D4) << LONGLONG(-5) << ULONGLONG(0x1122334455667788ull) << 1.5f
           << 2.0 << true << 'c' << L'中' << UINT(7);
    });
    // Low byte first throughout: 0x1234 gives 34 12, and -2 as a short gives FE FF. 1.5f is
    // 0x3FC00000 and so 00 00 C0 3F, 2.0 ends in 40, and the character U+4E2D gives 2D 4E.
    EXPECT_EQ(bytes, (Bytes{0x81, 0x34, 0x12, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                            0x02, 0x01, 0xD4, 0xC3, 0xB2, 0xA1, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0xFF, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                            0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01, 'c',
                            0x2D, 0x4E, 7, 0, 0, 0}));
    Load(bytes, [](CArchive& ar) {
        BYTE by; WORD w; short s; int i; LONG l; DWORD dw; LONGLONG ll; ULONGLONG ull;
        float f; double d; bool b; char c; wchar_t wc; UINT u;
        ar >> by >> w >> s >> i >> l >> dw >> ll >> ull >> f >> d >> b >> c >> wc >> u;
        EXPECT_EQ(by, 0x81);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(i, -3);
        EXPECT_EQ(l, 0x01020304);
        EXPECT_EQ(dw, 0xA1B2C3D4);
        EXPECT_EQ(ll, -5);
        EXPECT_EQ(ull, 0x1122334455667788ull);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, 2.0);
        EXPECT_TRUE(b);
        EXPECT_EQ(c, 'c');
        EXPECT_EQ(wc, L'中');
        EXPECT_EQ(u, 7u);
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
}

// A tiny buffer makes every value cross buffer boundaries, both ways.
TEST(ArchiveValues, SmallBuffersAndLargeBlocksRoundTrip)
{
    Bytes block(5000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);
    Bytes bytes = Store([&](CArchive& ar) {
        // Each step stores five bytes. The int of i = 3 covers bytes 15 to 18 and so lies across
        // the 16-byte mark of the small buffer.
        for (int i = 0; i < 100; ++i)
            ar << i << BYTE(i);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << CString(L"tail");
    }, 16);
    // The last 12 are the string: three marker bytes, one length byte and four UTF-16 units of two
    // bytes. The total is 5512.
    EXPECT_EQ(bytes.size(), 100u * 5 + 5000 + 12);
    Load(bytes, [&](CArchive& ar) {
        for (int i = 0; i < 100; ++i) {
            int value; BYTE by;
            ar >> value >> by;
            ASSERT_EQ(value, i);
            ASSERT_EQ(by, BYTE(i));
        }
        Bytes back(block.size());
        EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
        EXPECT_EQ(back, block);
        CString tail;
        ar >> tail;
        EXPECT_EQ(tail, L"tail");
    }, 16);
}

TEST(ArchiveValues, ReadingPastTheEndIsEndOfFile)
{
    Bytes twoBytes{1, 2};
    EXPECT_EQ(ArchiveCause(twoBytes, [](CArchive& ar) { int i; ar >> i; }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause({}, [](CArchive& ar) { BYTE b; ar >> b; }),
              CArchiveException::endOfFile);
    // A string whose length claims more than there is, even a huge length.
    EXPECT_EQ(ArchiveCause({0xFF, 0xFE, 0xFF, 0x03, 'a', 0}, [](CArchive& ar) { CString s; ar >> s; }),
              CArchiveException::endOfFile);
    // After the marker FF FE FF the length escapes twice, FF and then FF FF, to the DWORD
    // 0x7FFFFFFE. About two thousand million units are claimed and one byte follows; the result
    // must be endOfFile and not a failed allocation.
    EXPECT_EQ(ArchiveCause({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a'},
                           [](CArchive& ar) { CString s; ar >> s; }),
              CArchiveException::endOfFile);
    // Raw reads answer what arrived and do not throw.
    Load(twoBytes, [](CArchive& ar) {
        BYTE buffer[4];
        EXPECT_EQ(ar.Read(buffer, 4), 2u);
        EXPECT_EQ(ar.Read(buffer, 4), 0u);
    });
}

TEST(ArchiveValues, WrongDirectionThrows)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        try {
            int i;
            ar >> i;
            ADD_FAILURE() << "reading from a storing archive";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
            e->Delete();
        }
    }
    EXPECT_EQ(ArchiveCause({0, 0, 0, 0}, [](CArchive& ar) { ar << 1; }), CArchiveException::readOnly);
}

TEST(ArchiveValues, PeekLeavesTheNextDwordInPlace)
{
    Load({0xBF, 0xAD, 0xF0, 0x0F, 0x26, 0, 0, 0, 9}, [](CArchive& ar) {
        DWORD peeked = 0;
        ASSERT_TRUE(ar.PeekDWORD(peeked));
        EXPECT_EQ(peeked, 0x0FF0ADBFu);
        DWORD marker, schema;
        ar >> marker >> schema;
        EXPECT_EQ(marker, 0x0FF0ADBFu);
        EXPECT_EQ(schema, 38u);
        EXPECT_FALSE(ar.PeekDWORD(peeked)) << "one byte left";
        BYTE last;
        ar >> last;
        EXPECT_EQ(last, 9);
    });
}

TEST(ArchiveValues, FlushOnLoadGivesReadAheadBackToTheFile)
{
    Bytes bytes{1, 2, 3, 4, 5, 6, 7, 8};
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        WORD w;
        ar >> w;
        // On a loading archive Close moves the file back over what was buffered but not used. The
        // archive may have fetched all eight bytes for a two-byte WORD, and the next reader of the
        // file has to start at byte 2.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(ArchiveValues, ClosingWritesTheBufferAndNoFlushOnDeleteDropsIt)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(1);
    }  // the destructor closes
    EXPECT_EQ(file.GetLength(), 4u);
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << DWORD(2);
    }
    EXPECT_EQ(file.GetLength(), 4u);
}

// ---- strings ----

struct StringCase {
    int length;
    Bytes prefix;
};

TEST(ArchiveStrings, WideStringsStoreMarkerLengthAndUnits)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString(L"ab"); }),
              (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x61, 0x00, 0x62, 0x00}));
    // A pointer converts to bool by a standard conversion, so without an overload for text this
    // line could store a single byte 01.
    EXPECT_EQ(Store([](CArchive& ar) { ar << L"ab"; }),
              (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x61, 0x00, 0x62, 0x00}))
        << "a text pointer stores as a string";

    // The cases sit on the edges of the length forms. A byte FF announces a WORD, so 254 is the
    // last one-byte length. A WORD FFFF announces a DWORD, and FF with the WORD FFFE is the marker
    // itself, so 0xFFFD is the last length in WORD form. 70000 is 0x11170, stored as 70 11 01 00.
    const StringCase cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::wstring text(static_cast<size_t>(c.length), L'x');
        for (size_t i = 0; i < text.size(); i += 7)
            text[i] = L'超';
        Bytes bytes = Store([&](CArchive& ar) { ar << CString(text.c_str(), c.length); });
        EXPECT_EQ(bytes, Concat({c.prefix, Utf16(text)}));
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back.GetLength(), c.length);
            EXPECT_TRUE(back == CString(text.c_str(), c.length));
        });
    }
}

TEST(ArchiveStrings, NarrowFormReadsIntoEitherString)
{
    // "超时" in code page 936, the ANSI code page of the test processes.
    Bytes narrow{0x04, 0xB3, 0xAC, 0xCA, 0xB1};
    // The length counts bytes: two characters of two bytes each give 04. No marker precedes it,
    // which is how the reader can tell the narrow form from the wide one.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CStringA("\xB3\xAC\xCA\xB1"); }), narrow);
    Load(narrow, [](CArchive& ar) {
        CString wide;
        ar >> wide;
        EXPECT_EQ(wide, L"超时");
    });
    Load(narrow, [](CArchive& ar) {
        CStringA same;
        ar >> same;
        EXPECT_EQ(same, "\xB3\xAC\xCA\xB1");
    });
    // The Unicode form read into a narrow string converts to the code page.
    Load(Store([](CArchive& ar) { ar << CString(L"超时"); }), [](CArchive& ar) {
        CStringA converted;
        ar >> converted;
        EXPECT_EQ(converted, "\xB3\xAC\xCA\xB1");
    });
    // The narrow long forms: FF + WORD, FF FF FF + DWORD.
    std::string text300(300, 'n');
    Bytes bytes = Store([&](CArchive& ar) { ar << CStringA(text300.c_str()); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{0xFF, 0x2C, 0x01}));
    Load(bytes, [&](CArchive& ar) {
        CString wide;
        ar >> wide;
        EXPECT_EQ(wide.GetLength(), 300);
    });
}

TEST(ArchiveStrings, TextLinesDropTheirLineEnds)
{
    // WriteString stores bare text without marker or length, so the line ends are all that
    // separates the parts when they are read back.
    Bytes bytes = Store([](CArchive& ar) {
        ar.WriteString(L"first\r\n");
        ar.WriteString(L"第二\n");
        ar.WriteString(L"a\rb\r\n");
        ar.WriteString(L"last");
    });
    EXPECT_EQ(bytes, Utf16(L"first\r\n第二\na\rb\r\nlast"));
    Load(bytes, [](CArchive& ar) {
        CString line;
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, L"first");
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, L"第二");
        wchar_t buffer[3];
        // A buffer of three holds two units and the terminator. What was cut off, b and its line
        // end, stays in the archive for the next read.
        ASSERT_NE(ar.ReadString(buffer, 3), nullptr);
        EXPECT_STREQ(buffer, L"a\r") << "cut at the buffer size";
        ASSERT_TRUE(ar.ReadString(line));
        EXPECT_EQ(line, L"b");
        ASSERT_TRUE(ar.ReadString(line));
        // A last line without a line end still counts as a line. The following calls find nothing
        // at all and report FALSE or null.
        EXPECT_EQ(line, L"last");
        EXPECT_FALSE(ar.ReadString(line));
        EXPECT_EQ(ar.ReadString(buffer, 3), nullptr);
    });
}

// ---- counts ----

TEST(ArchiveCounts, WordOrEscapedDword)
{
    struct Case {
        DWORD_PTR count;
        Bytes stored;
    };
    // FFFF is the escape, so the count 0xFFFF itself already needs the long form and 0xFFFE is the
    // largest that fits into two bytes.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes, c.stored);
        Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

// ---- classes and objects ----

Bytes NewFooClass()
{
    // The tag FF FF announces a new class. Schema 3 and the name length 4 follow as WORDs, then
    // the name without a terminator.
    return {0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00, 'C', 'F', 'o', 'o'};
}

TEST(ArchiveObjects, ClassRecordOnceThenReferences)
{
    CFoo first, second;
    first.m_nValue = 0x11;
    second.m_nValue = 0x22;
    Bytes bytes = Store([&](CArchive& ar) {
        // Classes and objects draw their indexes from one sequence, with 0 kept for null: class
        // CFoo gets 1, first 2 and second 3. The third item is a repeat and stores its index
        // without a body.
        ar << &first << &second << &first;
        ar << static_cast<CObject*>(nullptr);
    });
    // The top bit of a tag marks a class reference: 0x8000 + 1 is stored as 01 80, while 02 00
    // without that bit means object 2.
    EXPECT_EQ(bytes, Concat({NewFooClass(), {0x11, 0, 0, 0},   // class 1, object 2
                             {0x01, 0x80}, {0x22, 0, 0, 0},    // class 1 again, object 3
                             {0x02, 0x00},                     // object 2 again
                             {0x00, 0x00}}));                  // null

    Load(bytes, [](CArchive& ar) {
        CFoo* a = nullptr;
        CFoo* b = nullptr;
        CObject* c = nullptr;
        CFoo sentinel;
        CObject* d = &sentinel;
        ar >> a >> b >> c >> d;
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->GetRuntimeClass(), RUNTIME_CLASS(CFoo));
        EXPECT_EQ(b->GetRuntimeClass(), RUNTIME_CLASS(CFoo));
        EXPECT_EQ(a->m_nValue, 0x11);
        EXPECT_EQ(b->m_nValue, 0x22);
        EXPECT_EQ(a->m_nLoadedSchema, 3u);
        EXPECT_EQ(b->m_nLoadedSchema, 3u);
        EXPECT_EQ(c, a) << "an object met again is the same object";
        EXPECT_EQ(d, nullptr);
        // The loaded objects belong to the caller. c is the same object as a, so two deletes free
        // everything once.
        delete a;
        delete b;
    });
}

TEST(ArchiveObjects, ObjectsMayReferToThemselves)
{
    CNode node;
    node.m_pNext = &node;
    // The node must be entered under its index before its Serialize runs, in both directions.
    // Otherwise storing would enter the node again without end, and loading would meet a reference
    // to object 2 that is not there yet.
    Bytes bytes = Store([&](CArchive& ar) { ar << &node; });
    Load(bytes, [](CArchive& ar) {
        CNode* loaded = nullptr;
        ar >> loaded;
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->m_pNext, loaded);
        delete loaded;
    });
}

TEST(ArchiveObjects, ReadClassChecksTheBaseAndReportsTheSchema)
{
    Bytes bytes = Store([](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(CFooChild));
        ar.WriteClass(RUNTIME_CLASS(CFooChild));
    });
    EXPECT_EQ(bytes, Concat({{0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00, 'C', 'F', 'o', 'o', 'C', 'h',
                              'i', 'l', 'd'},
                             {0x01, 0x80}}));
    Load(bytes, [](CArchive& ar) {
        UINT schema = 0;
        DWORD tag = 0;
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CFoo), &schema, &tag), RUNTIME_CLASS(CFooChild));
        EXPECT_EQ(schema, 3u);
        // The new-class tag FFFF in its wide form: the class bit moves from bit 15 to bit 31 and
        // the lower fifteen bits, 7FFF, keep their place.
        EXPECT_EQ(tag, 0x80007FFFu);
        ar.SerializeClass(RUNTIME_CLASS(CFoo));
        EXPECT_EQ(ar.GetObjectSchema(), 3u);
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1)) << "asked once";
    });
}

TEST(ArchiveObjects, BadClassesAndSchemasAreRefused)
{
    // Fourteen bytes: ten of class record and four of value. Several cases below reuse, extend or
    // cut this stream; the cut at eight bytes falls inside the class name.
    Bytes foo = Store([](CArchive& ar) {
        CFoo object;
        ar << &object;
    });
    // Stored class not derived from the requested one.
    EXPECT_EQ(ArchiveCause(foo, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CBar)); }),
              CArchiveException::badClass);
    EXPECT_EQ(ArchiveCause(foo, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CFooChild)); }),
              CArchiveException::badClass);
    // A class name nobody registered.
    Bytes unknown{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'C', 'Q', 'u', 'x', 0, 0, 0, 0};
    EXPECT_EQ(ArchiveCause(unknown, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badClass);
    // Another schema of a class that is not versionable.
    Bytes schema4 = Concat({{0xFF, 0xFF, 0x04, 0x00, 0x04, 0x00, 'C', 'F', 'o', 'o'}, {0, 0, 0, 0}});
    EXPECT_EQ(ArchiveCause(schema4, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badSchema);
    // References to indexes that are not there or are of the wrong kind.
    EXPECT_EQ(ArchiveCause({0x05, 0x00}, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badIndex);
    EXPECT_EQ(ArchiveCause({0x01, 0x80}, [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::badIndex);
    EXPECT_EQ(ArchiveCause(Concat({foo, {0x01, 0x00}}), [](CArchive& ar) {
                  // Deleted at once, because the next read throws and leaves the lambda.
                  delete ar.ReadObject(nullptr);
                  ar.ReadObject(nullptr);  // index 1 is the class, not an object
              }),
              CArchiveException::badIndex);
    // A cut-off object stream.
    EXPECT_EQ(ArchiveCause(Bytes(foo.begin(), foo.begin() + 8),
                           [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::endOfFile);
}

TEST(ArchiveObjects, VersionableClassesReadOlderSchemas)
{
    Bytes stored{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00, 'C', 'B', 'a', 'r', 0x01, 0x80};
    EXPECT_EQ(Store([](CArchive& ar) {
                  CBar one, two;
                  ar << &one << &two;
              }),
              (Bytes{0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00, 'C', 'B', 'a', 'r', 0x01, 0x80}));
    Load(stored, [](CArchive& ar) {
        CBar* a = nullptr;
        CBar* b = nullptr;
        ar >> a >> b;
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_nLoadedSchema, 1u);
        EXPECT_EQ(b->m_nLoadedSchema, 1u) << "a class met again keeps its stored schema";
        delete a;
        delete b;
    });
}

// A chain of CNode objects, each holding the next, as the archive stores it.
Bytes NodeChain(int depth)
{
    // The class record makes the first node and gives the class index 1. As a node's body is the
    // next node's tag, the chain is flat: depth 3 gives eleven bytes, then 01 80, 01 80 and 00 00.
    Bytes bytes{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'N', 'o', 'd', 'e'};
    for (int i = 1; i < depth; ++i)
        bytes.insert(bytes.end(), {0x01, 0x80});  // the class again: a new node
    bytes.insert(bytes.end(), {0x00, 0x00});      // the last node's null
    return bytes;
}

// Walks the chain in a loop, so its length costs no stack. Each element must be a CNode, as the
// cast does not check, and the chain must not run in a circle.
void DeleteChain(CObject* node)
{
    while (node != nullptr) {
        CObject* next = static_cast<CNode*>(node)->m_pNext;
        delete node;
        node = next;
    }
}

// Damaged or hostile streams end in the archive's own exception: nesting is
// bounded before it exhausts the stack, and a stored count never allocates
// more than the stream goes on to deliver.
TEST(ArchiveHostile, DeepNestingAndHugeCountsAreRefused)
{
    Load(NodeChain(CArchive::kMaxLoadDepth), [](CArchive& ar) {
        CObject* head = ar.ReadObject(nullptr);
        ASSERT_NE(head, nullptr);
        DeleteChain(head);
    });
    for (int depth : {CArchive::kMaxLoadDepth + 1, 7000}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(ArchiveCause(NodeChain(depth), [](CArchive& ar) { ar.ReadObject(nullptr); }),
                  CArchiveException::genericException);
    }
    // The depth is counted again from zero after a refusal.
    Bytes chain = NodeChain(3);
    Load(chain, [](CArchive& ar) { DeleteChain(ar.ReadObject(nullptr)); });

    struct Case {
        Bytes bytes;
        size_t loaded;  // elements read when the stream is whole; else ~0
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, ~size_t(0)},             // 4 G elements, no data
        {{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 1, 0, 0, 0}, ~size_t(0)},  // 256 M, one element
        {{0x02, 0x00, 7, 0, 0, 0, 9, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        CDWordArray array;
        int cause = ArchiveCause(c.bytes, [&array](CArchive& ar) { array.Serialize(ar); });
        if (c.loaded == ~size_t(0)) {
            EXPECT_EQ(cause, CArchiveException::endOfFile);
            // A failed load may leave elements behind, but at most 2048 of them, 8 KB of DWORDs,
            // against the 256 M claimed.
            EXPECT_LE(array.GetSize(), 2048);
        } else {
            EXPECT_EQ(cause, -1);
            ASSERT_EQ(static_cast<size_t>(array.GetSize()), c.loaded);
            EXPECT_EQ(array[1], 9u);
        }
    }
}

// From index 0x7FFF on, references are the escape 0x7FFF plus a DWORD.
TEST(ArchiveObjects, LargeIndexesUseTheEscapedForm)
{
    std::vector<CFoo> fillers(0x7FFD);
    CFoo first, second;
    CBar bar1, bar2;
    Bytes bytes = Store([&](CArchive& ar) {
        // MapObject takes an index without storing a byte, so 0x7FFD objects move the sequence
        // forward and the stream still starts with the first class record.
        for (CFoo& filler : fillers)
            ar.MapObject(&filler);  // indexes 1 .. 0x7FFD
        ar << &first;   // class 0x7FFE, object 0x7FFF
        ar << &second;  // class reference 0xFFFE, object 0x8000
        ar << &first;   // object reference 0x7FFF: escaped
        ar << &bar1;    // class 0x8001, object 0x8002
        ar << &bar2;    // class reference 0x8001: escaped
    });
    // Two WORD values are taken: 7FFF is the escape and FFFF the new-class tag. So index 0x7FFF
    // needs a DWORD for an object, FF 7F 00 00. For class 0x8001 the DWORD carries the class bit
    // in bit 31: 0x80008001 is stored as 01 80 00 80.
    Bytes expected = Concat({NewFooClass(), {0, 0, 0, 0},
                             {0xFE, 0xFF}, {0, 0, 0, 0},
                             {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},
                             {0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00, 'C', 'B', 'a', 'r'},
                             {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}});
    EXPECT_EQ(bytes, expected);
    Load(bytes, [&](CArchive& ar) {
        // The loader needs the same 0x7FFD entries, or the indexes in the stream would name other
        // objects or none.
        for (size_t i = 0; i < fillers.size(); ++i)
            ar.MapObject(&fillers[i]);
        CObject* objects[5];
        for (CObject*& object : objects)
            ar >> object;
        EXPECT_EQ(objects[2], objects[0]);
        EXPECT_EQ(objects[4]->GetRuntimeClass(), RUNTIME_CLASS(CBar));
        // objects[2] is left out because it is the same object as objects[0].
        delete objects[0];
        delete objects[1];
        delete objects[3];
        delete objects[4];
    });
}

} // namespace
