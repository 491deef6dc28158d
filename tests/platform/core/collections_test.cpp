// Tests of the collections: CMap's observable iteration order, CArray with
// packed records and strings, CList positions, and their archive forms.
#include "platform/core/Collections.h"

#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- archive helpers -------------------------------------------------------

template <class Write>
std::vector<BYTE> Store(Write write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

template <class Read>
void Load(std::vector<BYTE> bytes, Read read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

template <class MAP, class KEY, class VALUE>
std::vector<KEY> KeysInOrder(const MAP& map)
{
    std::vector<KEY> keys;
    // Null for an empty map, so the loop does not run. GetNextAssoc fills key and value and moves
    // pos on, to null after the last pair, so afterwards pos no longer stands for the pair just
    // read.
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        KEY key;
        VALUE value;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

using UIntMap = CMap<UINT, UINT, int, int>;
std::vector<UINT> Keys(const UIntMap& map) { return KeysInOrder<UIntMap, UINT, int>(map); }

std::vector<std::wstring> Keys(const CMapStringToString& map)
{
    std::vector<std::wstring> keys;
    for (const CString& key : KeysInOrder<CMapStringToString, CString, CString>(map))
        keys.push_back(key.GetString());
    return keys;
}

} // namespace

// ---- CMap ------------------------------------------------------------------

TEST(Map, IntegerKeysIterateByBucketThenNewestFirst)
{
    UIntMap map;
    // Must come before the first key, as a map that holds pairs refuses a new table.
    map.InitHashTable(17);
    // (key >> 4) % 17: 0x10 -> 1, 0x120 -> 1, 0x20 -> 2, 0x230 -> 1.
    for (UINT key : {0x10u, 0x120u, 0x20u, 0x230u})
        map[key] = int(key);
    // A new pair goes to the front of its bucket. Bucket 1 received 0x10, 0x120 and 0x230 in that
    // order and so gives them back reversed; bucket 2 with 0x20 follows.
    EXPECT_EQ(Keys(map), (std::vector<UINT>{0x230, 0x120, 0x10, 0x20}));

    // Removing a key and adding it again puts it at the head of its bucket.
    EXPECT_TRUE(map.RemoveKey(0x10));
    EXPECT_FALSE(map.RemoveKey(0x10));
    map.SetAt(0x10, 1);
    EXPECT_EQ(Keys(map), (std::vector<UINT>{0x10, 0x230, 0x120, 0x20}));

    // Replacing a value keeps the place.
    map[0x120] = 5;
    // operator[] found the key and handed out a reference to its value; the pair was not linked
    // anew, unlike after a removal.
    EXPECT_EQ(Keys(map), (std::vector<UINT>{0x10, 0x230, 0x120, 0x20}));
    EXPECT_EQ(map.GetCount(), 4);
}

TEST(Map, DefaultTableHas17BucketsAndOtherSizesReorder)
{
    UIntMap standard;
    EXPECT_EQ(standard.GetHashTableSize(), 17u);
    // 0x110 >> 4 = 17 -> bucket 0 of 17, but bucket 3 of 7.
    UIntMap small;
    small.InitHashTable(7);
    for (UIntMap* map : {&standard, &small}) {
        // 0x20 >> 4 is 2 and 0x40 >> 4 is 4 in both tables. Just 0x110 moves: 17 is 0 modulo 17
        // and 3 modulo 7, so it comes first in one map and second in the other.
        for (UINT key : {0x20u, 0x110u, 0x40u})
            map->SetAt(key, 0);
    }
    EXPECT_EQ(Keys(standard), (std::vector<UINT>{0x110, 0x20, 0x40}));
    EXPECT_EQ(Keys(small), (std::vector<UINT>{0x20, 0x110, 0x40}));

    // Only an empty map takes a new table.
    EXPECT_THROW(small.InitHashTable(31), CInvalidArgException*);
}

TEST(Map, StringKeysHashTimes33)
{
    // h = h * 33 + ch, bucket h % 17: "ab" 1, "中" (0x4E2D) 4, "q" 11,
    // "a" and "r" 12, "b" 13, "ba" 16.
    CMapStringToString map;
    for (const wchar_t* key : {L"b", L"a", L"ba", L"q", L"\u4E2D", L"ab", L"r"})
        map.SetAt(key, CString(key) + L"!");
    // The order follows the buckets 1, 4, 11, 12, 13 and 16, not the order of adding. Within
    // bucket 12 r stands before a because it was added later.
    EXPECT_EQ(Keys(map), (std::vector<std::wstring>{
                             L"ab", L"\u4E2D", L"q", L"r", L"a", L"b", L"ba"}));
    // 97 * 33 + 98 is 3299, which is 17 * 194 + 1, hence bucket 1. Pointer and CString have to
    // give the same hash, or a key stored as one could not be found through the other.
    EXPECT_EQ(HashKey<LPCWSTR>(L"ab"), 97u * 33 + 98);
    EXPECT_EQ(HashKey<const CString&>(CString(L"ab")), 97u * 33 + 98);
    // Narrow text adds its chars as signed values: GBK "\xB3\xAC".
    EXPECT_EQ(HashKey<LPCSTR>("\xB3\xAC"), UINT(-0x4D) * 33 + UINT(-0x54));

    CString value;
    EXPECT_TRUE(map.Lookup(L"\u4E2D", value));
    EXPECT_EQ(value, CString(L"\u4E2D!"));
    EXPECT_FALSE(map.Lookup(L"A", value));  // exact, case-sensitive

    CMapStringToPtr pointers;
    int target = 0;
    pointers[L"x"] = &target;
    void* found = nullptr;
    EXPECT_TRUE(pointers.Lookup(L"x", found));
    EXPECT_EQ(found, &target);
}

TEST(Map, LookupRemoveAndEmptying)
{
    CMapPtrToPtr map(2);  // tiny blocks: several allocations and reuse
    int objects[40];
    // Each key is paired with the address one int further on, so each value is distinct and can be
    // worked out from its key. The last one points past the array and is compared, never read.
    for (int& o : objects)
        map[&o] = &o + 1;
    EXPECT_EQ(map.GetCount(), 40);
    for (int i = 0; i < 40; i += 2)
        EXPECT_TRUE(map.RemoveKey(&objects[i]));
    for (int i = 0; i < 40; ++i) {
        void* value = nullptr;
        // The even indexes were removed, so a hit is right for odd i alone. Removed pairs must not
        // stay reachable, nor may a removal break the chain of the pairs that remain.
        EXPECT_EQ(map.Lookup(&objects[i], value), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_EQ(value, &objects[i] + 1);
        }
    }
    const auto* pair = map.PLookup(&objects[1]);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->key, &objects[1]);
    EXPECT_EQ(map.PLookup(&objects[0]), nullptr);

    // Walking by pairs visits each once.
    int visited = 0;
    for (auto* p = map.PGetFirstAssoc(); p != nullptr; p = map.PGetNextAssoc(p))
        ++visited;
    EXPECT_EQ(visited, 20);

    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_EQ(map.PGetFirstAssoc(), nullptr);
    map[&objects[3]] = nullptr;  // usable again after RemoveAll
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(Map, StoresCountThenPairsInIterationOrder)
{
    UIntMap map;
    map[0x10] = 1;
    map[0x120] = 2;
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
    // Both keys lie in bucket 1, so the newer 0x120 is stored first. The WORD count and two pairs
    // of four-byte key and value make 18 bytes.
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x02, 0x00, 0x20, 0x01, 0, 0, 0x02, 0, 0, 0,
                                        0x10, 0, 0, 0, 0x01, 0, 0, 0}));

    CMapStringToString names;
    names[L"\u5899"] = L"wall";
    names[L"screen"] = L"\u5C4F";
    std::vector<BYTE> stored = Store([&](CArchive& ar) { names.Serialize(ar); });
    CMapStringToString loaded;
    Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    // The order can be compared because the two keys fall in different buckets of the 17, 3 and
    // 13. Within one bucket it would depend on the order of adding.
    EXPECT_EQ(Keys(loaded), Keys(names));
    EXPECT_EQ(loaded[L"screen"], CString(L"\u5C4F"));
}

// ---- CArray ----------------------------------------------------------------

#pragma pack(push, 1)
template <size_t N>
struct PackedRecord {
    BYTE tag;
    DWORD id;  // unaligned on purpose
    // One byte of tag, four of id and N - 5 here make N bytes. N must be above 5, as an array
    // cannot have zero elements.
    BYTE body[N - 5];
};
#pragma pack(pop)
// Fails if the packing is lost: with the usual alignment id would move to offset 4 and the size
// would become 1048.
static_assert(sizeof(PackedRecord<1045>) == 1045);

namespace {

template <class RECORD>
RECORD MakeRecord(int seed)
{
    RECORD r;
    BYTE* bytes = reinterpret_cast<BYTE*>(&r);
    // 7 * 256 ends in a zero byte, so without the i >> 8 term the pattern would repeat after 256
    // bytes and a piece copied from the wrong place could pass. For seed 1, byte 0 is 131 and byte
    // 256 is 132.
    for (size_t i = 0; i < sizeof r; ++i)
        bytes[i] = BYTE(seed * 131 + i * 7 + (i >> 8));
    return r;
}

template <class RECORD>
bool SameBytes(const RECORD& a, const RECORD& b)
{
    // Comparing raw memory works because the packed records have no padding bytes, whose content
    // would be unspecified.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every element of the array equals MakeRecord(seeds[i]), byte for byte.
template <class RECORD>
::testing::AssertionResult Holds(const CArray<RECORD, const RECORD&>& array,
    const std::vector<int>& seeds)
{
    if (array.GetSize() != INT_PTR(seeds.size()))
        return ::testing::AssertionFailure() << "size " << array.GetSize();
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (!SameBytes(array[INT_PTR(i)], MakeRecord<RECORD>(seeds[i])))
            return ::testing::AssertionFailure() << "element " << i;
    }
    return ::testing::AssertionSuccess();
}

template <class RECORD>
class PackedArray : public ::testing::Test {};
using RecordSizes = ::testing::Types<PackedRecord<1045>, PackedRecord<304>,
    PackedRecord<76>, PackedRecord<12>>;
TYPED_TEST_SUITE(PackedArray, RecordSizes);

} // namespace

TYPED_TEST(PackedArray, KeepsEveryByteThroughEditsAndCopies)
{
    using Record = TypeParam;
    CArray<Record, const Record&> array;
    std::vector<int> seeds;
    for (int i = 0; i < 20; ++i) {  // several reallocations
        array.Add(MakeRecord<Record>(i));
        seeds.push_back(i);
    }
    ASSERT_TRUE(Holds(array, seeds));

    array.InsertAt(0, MakeRecord<Record>(100));
    array.InsertAt(7, MakeRecord<Record>(101), 3);
    // seeds goes through the same edits in the same order. Index 7 counts from after the 100 was
    // put in front, so the three 101 land between 5 and 6.
    seeds.insert(seeds.begin(), 100);
    seeds.insert(seeds.begin() + 7, 3, 101);
    ASSERT_TRUE(Holds(array, seeds));

    // Indexes 5 to 8 hold 4, 5, 101 and 101, so one 101 stays. Together with the first and last
    // elements six go, and 18 of 24 remain.
    array.RemoveAt(5, 4);
    array.RemoveAt(0);
    array.RemoveAt(array.GetUpperBound());
    seeds.erase(seeds.begin() + 5, seeds.begin() + 9);
    seeds.erase(seeds.begin());
    seeds.pop_back();
    ASSERT_TRUE(Holds(array, seeds));

    CArray<Record, const Record&> copy;
    copy.Copy(array);
    ASSERT_TRUE(Holds(copy, seeds));
    copy.Append(array);
    std::vector<int> twice = seeds;
    twice.insert(twice.end(), seeds.begin(), seeds.end());
    ASSERT_TRUE(Holds(copy, twice));

    CArray<Record, const Record&> inserted;
    inserted.Add(MakeRecord<Record>(7));
    inserted.InsertAt(0, &array);
    std::vector<int> expected = seeds;
    expected.push_back(7);
    ASSERT_TRUE(Holds(inserted, expected));

    array.FreeExtra();
    ASSERT_TRUE(Holds(array, seeds));
    // The elements are contiguous: GetData is the packed file image.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(array.GetData() + 1),
        reinterpret_cast<const BYTE*>(array.GetData()) + sizeof(Record));

    // Serialised as a count and the raw records.
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { array.Serialize(ar); });
    // Two bytes of count, then 18 records without gaps: 218 bytes for the 12-byte record.
    ASSERT_EQ(bytes.size(), 2 + seeds.size() * sizeof(Record));
    EXPECT_EQ(bytes[0], seeds.size());
    EXPECT_EQ(std::memcmp(bytes.data() + 2, array.GetData(), bytes.size() - 2), 0);
    CArray<Record, const Record&> loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(Holds(loaded, seeds));
}

TEST(Array, GrowingZeroesNewRecordsAndInsertPastTheEndGrows)
{
    CArray<PackedRecord<12>, const PackedRecord<12>&> array;
    array.SetSize(3);
    // Index 6 lies past the end at 3, so elements 3 to 5 are made as well and the size becomes 7.
    array.InsertAt(6, MakeRecord<PackedRecord<12>>(1));
    ASSERT_EQ(array.GetSize(), 7);
    const PackedRecord<12> zero = {};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(SameBytes(array[i], zero)) << i;
    EXPECT_TRUE(SameBytes(array[6], MakeRecord<PackedRecord<12>>(1)));

    CDWordArray numbers;
    // The 100 is the growth step: it affects the memory reserved, not the size, which goes from 2
    // to 6 below.
    numbers.SetSize(2, 100);
    numbers.SetAtGrow(5, 9);
    EXPECT_EQ(numbers.GetSize(), 6);
    EXPECT_EQ(numbers[4], 0u);
    EXPECT_EQ(numbers[5], 9u);
}

TEST(Array, StringsSurviveMovesAndSelfReferences)
{
    CStringArray strings;
    // Short ones live inside the string object, long ones outside: both
    // must survive the block moving.
    std::vector<std::wstring> expected;
    for (int i = 0; i < 30; ++i) {
        std::wstring text = i % 2 ? std::wstring(40, wchar_t(L'a' + i % 26)) : std::to_wstring(i);
        strings.Add(text.c_str());
        expected.push_back(text);
    }
    // Adding an element of the array itself while the block grows.
    for (int i = 0; i < 10; ++i) {
        // The argument lives in the block that Add may have to replace, so its text must be taken
        // over before the old block is freed.
        strings.Add(strings[i]);
        expected.push_back(expected[size_t(i)]);
    }
    strings.InsertAt(3, L"\u6C47\u603B", 2);
    expected.insert(expected.begin() + 3, 2, L"\u6C47\u603B");
    strings.RemoveAt(10, 5);
    expected.erase(expected.begin() + 10, expected.begin() + 15);
    // The value wanted is the one at index 1 before the shift. Once the elements have moved up,
    // that place holds the former first string.
    strings.InsertAt(0, strings[1]);
    expected.insert(expected.begin(), expected[1]);

    ASSERT_EQ(strings.GetSize(), INT_PTR(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::wstring(strings[INT_PTR(i)].GetString()), expected[i]) << i;

    CStringArray loaded;
    Load(Store([&](CArchive& ar) { strings.Serialize(ar); }),
        [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), strings.GetSize());
    for (INT_PTR i = 0; i < strings.GetSize(); ++i)
        EXPECT_EQ(loaded[i], strings[i]);
}

TEST(Array, BadIndexesThrowInvalidArgument)
{
    CUIntArray array;
    array.Add(1);
    array.Add(2);
    EXPECT_THROW(array.GetAt(2), CInvalidArgException*);
    EXPECT_THROW(array[-1], CInvalidArgException*);
    EXPECT_THROW(array.SetAt(5, 0), CInvalidArgException*);
    // The start is valid but 1 + 2 passes the size of 2. The call must fail without removing
    // anything, which the size and the element checked below confirm.
    EXPECT_THROW(array.RemoveAt(1, 2), CInvalidArgException*);
    EXPECT_THROW(array.RemoveAt(-1), CInvalidArgException*);
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array[1], 2u);
}

TEST(Array, ShortArchiveIsEndOfFile)
{
    // A count of 3 DWORDs with only one present.
    std::vector<BYTE> bytes = {0x03, 0x00, 1, 0, 0, 0};
    CDWordArray array;
    try {
        Load(bytes, [&](CArchive& ar) { array.Serialize(ar); });
        ADD_FAILURE() << "nothing thrown";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

// ---- CList -----------------------------------------------------------------

namespace {

std::vector<int> Forward(const CList<int, int>& list)
{
    std::vector<int> items;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        items.push_back(list.GetNext(pos));
    return items;
}

// Follows the links in the other direction, so a node linked wrongly on just one side is noticed
// when both walks are compared.
std::vector<int> Backward(const CList<int, int>& list)
{
    std::vector<int> items;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        items.push_back(list.GetPrev(pos));
    return items;
}

} // namespace

TEST(List, PositionsInsertFindAndRemove)
{
    CList<int, int> list(3);
    // A position stays usable while other nodes are added around it: this one is used below after
    // two more insertions.
    POSITION two = list.AddTail(2);
    list.AddTail(4);
    list.AddHead(1);
    list.InsertAfter(two, 3);
    list.InsertBefore(nullptr, 0);  // null: at the head
    POSITION last = list.InsertAfter(nullptr, 5);  // null: at the tail
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Backward(list), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(list.GetAt(last), 5);

    EXPECT_EQ(list.Find(3), list.FindIndex(3));
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    list.SetAt(list.FindIndex(4), 2);
    POSITION first2 = list.Find(2);
    // The search starts behind first2. Starting at it would return the same 2 again, and a loop
    // over all matches would not end.
    EXPECT_EQ(list.Find(2, first2), list.FindIndex(4));  // search after a position
    EXPECT_EQ(list.Find(9), nullptr);

    // Removing while walking: take the position before GetNext moves it.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION current = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(list.GetHead(), 3);
    EXPECT_EQ(list.GetTail(), 3);
    EXPECT_EQ(list.RemoveTail(), 3);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_THROW(list.RemoveHead(), CInvalidArgException*);
    EXPECT_THROW(list.GetTail(), CInvalidArgException*);

    // Usable again after its blocks were freed; many nodes reuse freed ones.
    std::vector<int> expected;
    // Each round leaves five elements behind, so the removals of the next round start with those
    // leftovers, and 15 remain at the end.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 25; ++i) {
            list.AddTail(round * 100 + i);
            expected.push_back(round * 100 + i);
        }
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(list.RemoveHead(), expected[size_t(i)]);
        expected.erase(expected.begin(), expected.begin() + 20);
    }
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), std::vector<int>(expected.rbegin(), expected.rend()));
}

TEST(List, StringListCopiesAndStores)
{
    CStringList names;
    names.AddTail(L"\u4E3B\u5C4F");
    names.AddTail(CString(std::wstring(300, L'x').c_str()));
    CStringList more;
    more.AddTail(L"a");
    more.AddTail(L"b");
    names.AddHead(&more);  // keeps more's order at the front
    names.AddTail(&more);
    EXPECT_NE(names.Find(L"\u4E3B\u5C4F"), nullptr);
    // b stands at indexes 1 and 5; Find without a start gives the first.
    EXPECT_EQ(names.Find(L"b"), names.FindIndex(1));
    EXPECT_EQ(names.GetCount(), 6);

    CStringList loaded;
    Load(Store([&](CArchive& ar) { names.Serialize(ar); }),
        [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), names.GetCount());
    POSITION a = names.GetHeadPosition();
    POSITION b = loaded.GetHeadPosition();
    // Just a is tested: both lists have the same count, as asserted above, so b lasts as long.
    while (a != nullptr)
        EXPECT_EQ(names.GetNext(a), loaded.GetNext(b));
}
