// Property exchange: the archive form of every value type, schema markers,
// blocks, counts, sections and enumerators, and the named-store encodings
// (blocks as letters, class names) through a small in-memory store.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

// Reads the whole file from the start and leaves the position at the end, so a caller must rewind
// before loading from it. An archive writing to the file must be closed first, because it buffers.
std::vector<BYTE> Contents(CMemFile& file)
{
    ULONGLONG length = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(length));
    return bytes;
}

// A named store keeping texts and integers by name, for the base encodings.
class NamedStore : public CKitPropExchange {
public:
    explicit NamedStore(bool loading) { m_bLoading = loading; }
    // Handles only texts and KIT_PROP_I4 integers; other types leave the value untouched and still
    // return TRUE.
    BOOL ExchangeProp(LPCWSTR name, int type, void* value, const void* def) override
    {
        if (type == KIT_PROP_TEXT) {
            CString& text = *static_cast<CString*>(value);
            if (m_bLoading) {
                auto it = texts.find(name);
                if (it == texts.end()) {
                    if (def != nullptr)
                        text = *static_cast<const CString*>(def);
                    // A missing text returns FALSE even when the default was copied, so callers
                    // can tell absent from stored.
                    return FALSE;
                }
                text = it->second;
            } else {
                texts[name] = text;
            }
        } else if (type == KIT_PROP_I4) {
            int& n = *static_cast<int*>(value);
            if (m_bLoading) {
                auto it = ints.find(name);
                // A missing integer takes the default, or keeps its value if there is none. Unlike
                // a missing text, it still ends in TRUE.
                n = it != ints.end() ? it->second : (def != nullptr ? *static_cast<const int*>(def) : n);
            } else {
                ints[name] = n;
            }
        }
        return TRUE;
    }
    // Each section is a new store with empty maps; values put in it do not appear in the parent,
    // which records only the section's name. The caller takes over the returned object.
    CKitPropExchange* GetSection(LPCWSTR name) override
    {
        sections.push_back(name);
        NamedStore* child = new NamedStore(m_bLoading);
        child->InheritFrom(this);
        return child;
    }
    std::map<CString, CString> texts;
    std::map<CString, int> ints;
    std::vector<CString> sections;
};

} // namespace

TEST(PropExchange, BlockAsLettersRoundTrips)
{
    NamedStore store(false);
    BYTE bytes[] = {0x41, 0x53};
    BYTE* data = bytes;
    DWORD count = 2;
    EXPECT_TRUE(store.ExchangeBlob(L"Data", data, count));
    // Each byte becomes two letters, low half first, counted from 'A'. 0x41 gives 1 = 'B' and 4 =
    // 'E'; 0x53 gives 3 = 'D' and 5 = 'F'.
    EXPECT_STREQ(store.texts[L"Data"], L"BEDF");

    NamedStore reader(true);
    reader.texts = store.texts;
    // A null pointer on loading asks the exchange to allocate the block, which the caller then
    // releases with free.
    BYTE* loaded = nullptr;
    DWORD loadedCount = 0;
    ASSERT_TRUE(reader.ExchangeBlob(L"Data", loaded, loadedCount));
    ASSERT_EQ(loadedCount, 2u);
    EXPECT_EQ(loaded[0], 0x41);
    EXPECT_EQ(loaded[1], 0x53);
    free(loaded);

    BYTE small[1];
    // A non-null pointer means the caller's own buffer, with the count as its capacity. Two stored
    // bytes do not fit in one, so the load fails.
    BYTE* smallPtr = small;
    DWORD smallCount = 1;
    EXPECT_FALSE(reader.ExchangeBlob(L"Data", smallPtr, smallCount));  // buffer too small
    // Three letters make one and a half bytes, so the text is rejected.
    reader.texts[L"Odd"] = L"BED";
    EXPECT_FALSE(reader.ExchangeBlob(L"Odd", loaded = nullptr, loadedCount));
    loaded = nullptr;
    // A missing block is not an error: the result is TRUE with a count of zero, although the store
    // itself returns FALSE for the missing text.
    EXPECT_TRUE(reader.ExchangeBlob(L"Missing", loaded, loadedCount));
    EXPECT_EQ(loadedCount, 0u);
}

TEST(PropExchange, ClassNamesAndEnumeratedSections)
{
    NamedStore store(false);
    CRuntimeClass* pClass = RUNTIME_CLASS(CKitPropExchangeArchive);
    // The class travels as its name in a text property, so it can be stored wherever texts can.
    EXPECT_TRUE(ExchangeClassProperty(&store, L"Class", pClass, nullptr));
    EXPECT_STREQ(store.texts[L"Class"], L"CKitPropExchangeArchive");
    NamedStore reader(true);
    reader.texts = store.texts;
    CRuntimeClass* pRead = nullptr;
    EXPECT_TRUE(ExchangeClassProperty(&reader, L"Class", pRead, nullptr));
    // Loading turns the name back into the class's one CRuntimeClass object, so comparing pointers
    // is enough.
    EXPECT_EQ(pRead, RUNTIME_CLASS(CKitPropExchangeArchive));
    // An absent name gives the default class and succeeds, while a name that matches no class, as
    // below, fails.
    EXPECT_TRUE(ExchangeClassProperty(&reader, L"Absent", pRead, RUNTIME_CLASS(CKitPropExchange)));
    EXPECT_EQ(pRead, RUNTIME_CLASS(CKitPropExchange));
    reader.texts[L"Bad"] = L"NoSuchClass";
    EXPECT_FALSE(ExchangeClassProperty(&reader, L"Bad", pRead, nullptr));

    CKitPropExchangeEnumeratorPtr enumerator(store.GetEnumerator(L"IconSet"));
    // With FALSE the count reaches the store as a KIT_PROP_I4 named "Count". The sections are then
    // named by prefix and zero-based index, IconSet0 to IconSet2.
    POSITION pos = enumerator->GetPosition(3, FALSE);
    int steps = 0;
    // The step limit ends the loop even if GetNext never sets the position to null.
    while (pos != nullptr && steps < 10) {
        CKitPropExchangeSection section(enumerator->GetNext(pos));
        EXPECT_TRUE(section->IsChild());
        ++steps;
    }
    ASSERT_EQ(store.sections.size(), 3u);
    EXPECT_STREQ(store.sections[0], L"IconSet0");
    EXPECT_STREQ(store.sections[2], L"IconSet2");
    EXPECT_EQ(store.ints[L"Count"], 3);
}

TEST(PropExchange, ArchiveSchemaMarker)
{
    {
        CMemFile file;
        // These bytes do not start with the schema marker, so the schema becomes 17 and the four
        // bytes stay available to the next read.
        BYTE old[] = {0x01, 0x02, 0x03, 0x04};
        file.Write(old, 4);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        px.ExchangeSchema();
        EXPECT_EQ(px.GetSchema(), 17);
        DWORD next = 0;
        ar >> next;  // nothing was consumed
        EXPECT_EQ(next, 0x04030201u);
    }
    {
        CMemFile file;
        // Four marker bytes, then the schema as a little-endian DWORD: 0x26 = 38.
        BYTE marked[] = {0xBF, 0xAD, 0xF0, 0x0F, 0x26, 0x00, 0x00, 0x00};
        file.Write(marked, 8);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        // Starting from 0 shows that 38 comes from the stream and not from the object's initial
        // value.
        px.SetSchema(0);
        px.ExchangeSchema();
        EXPECT_EQ(px.GetSchema(), 38);
    }
    CMemFile file;
    {
        // The inner scope destroys the archive, which flushes its buffer into the file before
        // Contents reads it.
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        px.ExchangeSchema();
    }
    EXPECT_EQ(Contents(file), (std::vector<BYTE>{0xBF, 0xAD, 0xF0, 0x0F, 0x26, 0, 0, 0}));
}

TEST(PropExchange, ArchiveValuesInCallOrder)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        // The archive stores values by position, without names. Leaving out a default would shift
        // all later values, so saving and loading must make the same calls in the same order.
        EXPECT_FALSE(px.IsSkipDefaultsAllowed());
        EXPECT_TRUE(px.IsBinaryStream());
        short s = -2;
        int i = 0x01020304;
        BOOL b = TRUE;
        BYTE by = 0xAB;
        CString text(L"Hi");
        RECT rc = {1, 2, 3, 4};
        SIZE sz = {5, 6};
        CY cy;
        cy.int64 = 0x1122334455667788LL;
        float f = 1.0f;
        px.ExchangeProp(L"a", KIT_PROP_I2, &s);
        ExchangeIntProperty(&px, L"b", i, 0);
        ExchangeBoolProperty(&px, L"c", b, FALSE);
        px.ExchangeProp(L"d", KIT_PROP_UI1, &by);
        ExchangeTextProperty(&px, L"e", text, L"");
        ExchangeRectProperty(&px, L"f", rc, 0, 0, 0, 0);
        ExchangeSizeProperty(&px, L"g", sz, 0, 0);
        px.ExchangeProp(L"h", KIT_PROP_CY, &cy);
        px.ExchangeProp(L"i", KIT_PROP_R4, &f);
        EXPECT_TRUE(px.ExchangeProp(L"j", 99, &i));  // unknown type: nothing
        BYTE blob[] = {9, 8, 7};
        BYTE* data = blob;
        DWORD n = 3;
        ExchangeBlobProperty(&px, L"k", data, n);
    }
    // Integers are little-endian: the short -2 is FE FF and a BOOL takes four bytes. The text has
    // the prefix FF FE FF, its length 2 and then UTF-16 characters. The unknown type 99 adds
    // nothing between the float and the block, which is a two-byte count followed by its bytes.
    const std::vector<BYTE> expected = {0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 1, 0, 0, 0, 0xAB,
        0xFF, 0xFE, 0xFF, 2, 'H', 0, 'i', 0,
        1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,
        5, 0, 0, 0, 6, 0, 0, 0,
        0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
        0, 0, 0x80, 0x3F,
        3, 0, 9, 8, 7};
    EXPECT_EQ(Contents(file), expected);

    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CKitPropExchangeArchive px(ar);
    short s = 0;
    int i = 0;
    BOOL b = FALSE;
    BYTE by = 0;
    CString text;
    RECT rc = {};
    SIZE sz = {};
    CY cy = {};
    float f = 0;
    px.ExchangeProp(L"a", KIT_PROP_I2, &s);
    // The Value form has no default but reads the same four bytes that ExchangeIntProperty wrote.
    ExchangeIntValue(&px, L"b", i);
    ExchangeBoolProperty(&px, L"c", b, FALSE);
    px.ExchangeProp(L"d", KIT_PROP_UI1, &by);
    ExchangeTextValue(&px, L"e", text);
    ExchangeRectProperty(&px, L"f", rc, 0, 0, 0, 0);
    ExchangeSizeProperty(&px, L"g", sz, 0, 0);
    px.ExchangeProp(L"h", KIT_PROP_CY, &cy);
    px.ExchangeProp(L"i", KIT_PROP_R4, &f);
    BYTE* data = nullptr;
    DWORD n = 0;
    // The assertion stops the test before data is dereferenced if the block was not read.
    ASSERT_TRUE(ExchangeBlobProperty(&px, L"k", data, n));
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(b, TRUE);
    EXPECT_EQ(by, 0xAB);
    EXPECT_STREQ(text, L"Hi");
    EXPECT_EQ(rc.bottom, 4);
    EXPECT_EQ(sz.cy, 6);
    EXPECT_EQ(cy.int64, 0x1122334455667788LL);
    EXPECT_EQ(f, 1.0f);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(data[2], 7);
    free(data);
}

TEST(PropExchange, NullExchangeLeavesValuesAlone)
{
    int value = 7;
    // Without an exchange the default is not applied either: value stays 7 and does not become 1.
    EXPECT_FALSE(ExchangeIntProperty(nullptr, L"x", value, 1));
    EXPECT_EQ(value, 7);
    CString text(L"keep");
    EXPECT_FALSE(ExchangeTextProperty(nullptr, L"x", text, L""));
    EXPECT_STREQ(text, L"keep");
}

TEST(PropExchange, CompactEnumeratorAndSectionsOnAnArchive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        // A schema other than the 38 a new exchange writes shows that sections take theirs from
        // the parent.
        px.SetSchema(30);
        CKitPropExchangeEnumeratorPtr empty(px.GetEnumerator(L"Item"));
        EXPECT_EQ(empty->GetPosition(0), nullptr);  // writes a zero count
        CKitPropExchangeEnumeratorPtr items(px.GetEnumerator(L"Item"));
        POSITION pos = items->GetPosition(2);
        int value = 40;
        while (pos != nullptr) {
            CKitPropExchangeSection section(items->GetNext(pos));
            EXPECT_EQ(section->GetSchema(), 30);
            ExchangeIntValue(section, L"v", value);
            ++value;
        }
    }
    // The empty list is the count 0, 0; the second list is the count 2, 0 followed by 40 and 41 as
    // four-byte integers. Sections add no bytes of their own.
    EXPECT_EQ(Contents(file), (std::vector<BYTE>{0, 0, 2, 0, 40, 0, 0, 0, 41, 0, 0, 0}));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CKitPropExchangeArchive px(ar);
    // The empty list has to be read too, since its two-byte count comes before the second list.
    CKitPropExchangeEnumeratorPtr empty(px.GetEnumerator(L"Item"));
    EXPECT_EQ(empty->GetPosition(), nullptr);
    CKitPropExchangeEnumeratorPtr items(px.GetEnumerator(L"Item"));
    // On loading the count comes from the stream, so none is passed in.
    POSITION pos = items->GetPosition();
    EXPECT_EQ(items->GetCount(), 2u);
    std::vector<int> read;
    while (pos != nullptr) {
        CKitPropExchangeSection section(items->GetNext(pos));
        int v = 0;
        ExchangeIntValue(section, L"v", v);
        read.push_back(v);
    }
    EXPECT_EQ(read, (std::vector<int>{40, 41}));
}

TEST(ResourceManager, LanguageRows)
{
    // The manager is one shared instance, so the language set here outlasts the test unless it is
    // put back, as done near the end.
    CKitResourceManager* rm = CKitResourceManager::Instance();
    // An unknown language falls back to 1033, whereas FindLanguageInfo returns null for an id
    // without a row.
    rm->SetResourcesLangID(9999);
    EXPECT_EQ(rm->GetResourcesLangID(), 1033);
    rm->SetResourcesLangID(2052);
    EXPECT_EQ(rm->GetResourcesLangID(), 2052);
    EXPECT_EQ(rm->GetLanguageInfo()->nCodePage, 936u);
    EXPECT_EQ(rm->MessageBoxStyle(MB_OK) & MB_RTLREADING, 0u);
    rm->SetResourcesLangID(1037);  // Hebrew reads right to left
    EXPECT_EQ(rm->MessageBoxStyle(MB_OK) & MB_RTLREADING, static_cast<UINT>(MB_RTLREADING));
    rm->SetResourcesLangID(1025);
    // The reading flag is combined with the requested style, so the test masks it out before
    // comparing.
    EXPECT_NE(rm->MessageBoxStyle(MB_YESNO) & MB_RTLREADING, 0u);
    EXPECT_EQ(CKitResourceManager::FindLanguageInfo(1058)->nFontCharSet, 204);
    EXPECT_EQ(CKitResourceManager::FindLanguageInfo(4), nullptr);
    rm->SetResourcesLangID(1033);
    CResourceW2A narrow(L"abc");
    EXPECT_STREQ(narrow, "abc");
}
